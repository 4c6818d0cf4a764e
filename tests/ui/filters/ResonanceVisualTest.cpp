/*
 * Tests a glow of three rings driven by a resonance value: gradient colours, repaint decisions,
 * ring geometry and rendered alpha. The visual reads a double in the rig through a pointer, so a
 * test writes the value and then calls update, which brings the gradients up to date and returns
 * whether a repaint is due.
 */
#include "ui/controls/PixelChecks.h"
#include "ui/filters/ResonanceVisual.h"
#include "ui/shell/SettingsTestSupport.h"

#include <limits>

namespace
{
struct GlowRig
{
    GlowRig() { glow.setBounds (0, 0, 42, 42); }

    /** Stop i of a ring's gradient. */
    juce::Colour stop (int ring, int i) const { return glow.gradients[(size_t) ring].getColour (i); }

    // Comes before the glow because members are destroyed in reverse order: the look and feel and
    // the resonance value both outlive the component that uses them.
    LookAndFeelScope scope;
    double resonance = 0.0;
    ResonanceVisual glow { &resonance };
};

// Rounds to the nearest step instead of cutting off: 0.125 gives 31.875 and so 32.
juce::uint8 alphaOf (float x) { return (juce::uint8) juce::roundToInt (255.0f * x); }
} // namespace

TEST (ResonanceVisual, RingsBrightenWithResonanceAndTurnTowardsTheSecondColourPastOne)
{
    GlowRig rig;
    const auto a = rig.glow.colourA, b = rig.glow.colourB;
    ASSERT_EQ (a, rig.glow.colourSlots.get (1, 1));
    ASSERT_EQ (b, rig.glow.colourSlots.get (11, 1));
    // The mask drops alpha. The two colours must differ in RGB, or the mixes below could not be
    // told apart.
    ASSERT_NE (a.getARGB() & 0xffffff, b.getARGB() & 0xffffff);

    struct Case
    {
        double value;
        juce::Colour innerCentre, innerRim, middleRim, outerRim;
    };
    const auto mix = [&] (float by) { return a.interpolatedWith (b, by); };
    // Up to 1 the alpha is a power of the value: 0.5 gives 0.5 at the centre, then 0.5^3 = 0.125,
    // 0.5^6 = 0.015625 and 0.5^12, which rounds to 0, at the rims. From 1 to 1.2 the colours mix
    // instead: 1.1 is half way, so the rims take 0.5, 0.5^2 = 0.25 and 0.5^4 = 0.0625 of the
    // second colour.
    const Case cases[] = {
        { 0.0, a.withAlpha ((juce::uint8) 0), a.withAlpha ((juce::uint8) 0), a.withAlpha ((juce::uint8) 0), a.withAlpha ((juce::uint8) 0) },
        { 0.5, a.withAlpha (alphaOf (0.5f)), a.withAlpha (alphaOf (0.125f)), a.withAlpha (alphaOf (0.015625f)),
          a.withAlpha (alphaOf (0.5f * 0.5f * 0.5f * 0.5f * 0.5f * 0.5f * 0.5f * 0.5f * 0.5f * 0.5f * 0.5f * 0.5f)) },
        { 1.0, a, a, a, a },
        { 1.1, b, mix (0.5f), mix (0.25f), mix (0.0625f) },
        { 1.2, b, b, b, b },
        { 7.0, b, b, b, b },                                       // beyond the range: as at its top
        { std::numeric_limits<double>::quiet_NaN(), a.withAlpha ((juce::uint8) 0), a.withAlpha ((juce::uint8) 0),
          a.withAlpha ((juce::uint8) 0), a.withAlpha ((juce::uint8) 0) }, // not finite: as 0
    };

    for (const auto& c : cases)
    {
        rig.resonance = c.value;
        rig.glow.update (true);
        EXPECT_EQ (rig.stop (ResonanceVisual::inner, 0), c.innerCentre) << c.value;
        EXPECT_EQ (rig.stop (ResonanceVisual::inner, 2), c.innerRim) << c.value;
        EXPECT_EQ (rig.stop (ResonanceVisual::middle, 2), c.middleRim) << c.value;
        EXPECT_EQ (rig.stop (ResonanceVisual::outer, 2), c.outerRim) << c.value;
        for (int ring : { 0, 1, 2 })
            EXPECT_EQ (rig.stop (ring, 1).getAlpha(), 0) << "middle stops stay clear";
    }
}

TEST (ResonanceVisual, RepaintsOnlyWhenTheResonanceMovesAndKeepsItsRingsAtZeroWidth)
{
    GlowRig rig;
    rig.resonance = 0.7;
    EXPECT_TRUE (rig.glow.update (false));
    EXPECT_FALSE (rig.glow.update (false)) << "a steady value costs no repaint";
    rig.resonance = std::numeric_limits<double>::infinity();
    EXPECT_TRUE (rig.glow.update (false));
    EXPECT_FALSE (rig.glow.update (false)) << "a value that is not finite reads as one steady value";

    struct Ring
    {
        int ring;
        float inset;
    };
    // Insets are pixels in the 42 px box: 9.45 on both sides leaves an inner ring 42 - 18.9 = 23.1
    // wide.
    for (auto [ring, inset] : { Ring { ResonanceVisual::inner, 9.45f }, Ring { ResonanceVisual::middle, 4.2f },
                                Ring { ResonanceVisual::outer, 0.0f } })
    {
        const auto r = rig.glow.rings[(size_t) ring].getBounds();
        EXPECT_NEAR (r.getX(), inset, 1.0e-4f) << ring;
        EXPECT_NEAR (r.getWidth(), 42.0f - 2.0f * inset, 1.0e-4f) << ring;
    }
    const auto outer = rig.glow.rings[ResonanceVisual::outer].getBounds();
    // With no width the ring paths keep their last shape, while the gradient still follows the new
    // bounds: x 0 and half of the height 42.
    rig.glow.setBounds (0, 0, 0, 42);
    EXPECT_EQ (rig.glow.rings[ResonanceVisual::outer].getBounds(), outer);
    EXPECT_EQ (rig.glow.gradients[ResonanceVisual::outer].point2, juce::Point<float> (0.0f, 21.0f));
}

TEST (ResonanceVisual, GlowShowsAtTheCentreAndNeverTakesTheMouse)
{
    GlowRig rig;
    const auto centreAlpha = [&]
    {
        rig.glow.update (false);
        return pixels::snapshot (rig.glow).getPixelAt (21, 21).getAlpha();
    };
    EXPECT_EQ (centreAlpha(), 0) << "no resonance, no glow";
    rig.resonance = 0.4;
    const auto faint = centreAlpha();
    rig.resonance = 1.0;
    const auto full = centreAlpha();
    EXPECT_GT (faint, 0);
    // The uint8 alpha is promoted to int here, so the sum cannot wrap at 255.
    EXPECT_GT (full, faint + 60);

    // Both start as true so that the call has to clear them for the checks to pass.
    bool self = true, children = true;
    rig.glow.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}
