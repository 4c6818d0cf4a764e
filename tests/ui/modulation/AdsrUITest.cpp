/*
 * Drives the ADSR curve control and the two panels built around it with synthetic mouse events,
 * checking what they draw and which parameters they edit. The tests write parameter values
 * directly and then call update, which refreshes the curve's cached values, paths and zone ends;
 * the mouse steps depend on those zone ends. A mouse move picks a zone, and a press, drags and a
 * release then edit that zone's parameter inside one gesture. The last test builds the standard
 * and compact panels and checks captions, layout and the way from typed text to a parameter.
 */
#include "PanelRig.h"
#include "ui/modulation/AdsrUI.h"

namespace
{
using M = SyntheticMouse;

// The four pointers refer to parameters of one slot inside the rig's params. Members are
// initialised in declaration order, so slot has to stay above them.
struct AdsrTest : PanelRig
{
    const int slot = 3;
    VelaParam* const attack = params.envAttack[slot];
    VelaParam* const decay = params.envDecay[slot];
    VelaParam* const sustain = params.envSustain[slot];
    VelaParam* const release = params.envRelease[slot];

    // Writes the values only; a curve shows them, and moves its zone ends, after its next update.
    void setAll (float a, float d, float s, float r)
    {
        attack->value = a;
        decay->value = d;
        sustain->value = s;
        release->value = r;
    }
};
} // namespace

TEST_F (AdsrTest, CurveGeometryFollowsTheFourValues)
{
    AdsrControl curve (attack, decay, sustain, release, params.modSlotColours, slot);
    curve.setBounds (0, 0, 224, 100);

    setAll (1, 1, 1, 1);
    curve.update (false);
    EXPECT_NEAR (curve.outline.getBounds().getRight(), 224 - 4, 0.01f); // all at 1: the curve ends at W - 4
    // Sustain 1 sits 4 pixels below the top, so with the same margin at the bottom the level has
    // 92 of the 100 pixels.
    EXPECT_NEAR (curve.segmentPaths[2].getBounds().getY(), 4.0f, 0.01f);

    setAll (0, 0, 0, 0);
    // update returns true when it picked up a change, and false on the second call because nothing
    // moved in between.
    EXPECT_TRUE (curve.update (false));
    EXPECT_FALSE (curve.update (false));
    EXPECT_NEAR (curve.segmentPaths[2].getBounds().getY(), 96.0f, 0.01f); // sustain 0 sits at H - 4
    // With every value at 0 the first three zones still keep widths of 12, 8 and 16 pixels, so
    // each can be hit; the fourth takes the rest from x = 36.
    EXPECT_EQ (curve.zoneEnds, (std::array<int, 3> { 12, 20, 36 }));

    // Host values outside the range or not finite are drawn clamped.
    setAll (std::numeric_limits<float>::quiet_NaN(), 7.0f, -1.0f, 0.5f);
    curve.update (false);
    // NaN becomes 0, 7 becomes 1, -1 becomes 0 and 0.5 stays. NaN never equals itself, so one that
    // got through would fail this comparison.
    EXPECT_EQ (curve.cachedValues, (std::array<float, 4> { 0.0f, 1.0f, 0.0f, 0.5f }));
    EXPECT_TRUE (curve.getLocalBounds().toFloat().expanded (0.01f).contains (curve.outline.getBounds()));

    // The zone comparisons are strict: a pointer exactly on an end stays in the zone before.
    setAll (0.5f, 0.5f, 0.5f, 0.5f);
    curve.update (false);
    SyntheticMouse mouse (curve);
    const auto ends = curve.zoneEnds;
    // Each row is a pointer x and the zone expected there. The bare ends need the cast because a
    // braced list does not allow narrowing an int variable to float.
    const float probes[][2] = { { 0, 1 }, { (float) ends[0], 1 }, { ends[0] + 0.5f, 2 }, { (float) ends[1], 2 },
                                { ends[2] - 1.0f, 3 }, { ends[2] + 1.0f, 4 }, { 223, 4 } };
    for (const auto& p : probes)
    {
        curve.mouseMove (mouse.at (p[0], 50));
        EXPECT_EQ (curve.hoverZone, (int) p[1]) << p[0];
    }
    curve.mouseExit (mouse.at (300, 50));
    EXPECT_EQ (curve.hoverZone, 0);
}

TEST_F (AdsrTest, EachZoneDragsItsOwnParameterInOneGesture)
{
    AdsrControl curve (attack, decay, sustain, release, params.modSlotColours, slot);
    curve.setBounds (0, 0, 210, 100);
    SyntheticMouse mouse (curve);

    struct Case
    {
        int zone;
        VelaParam* param;
        // dx and dy are pixels from the press point. y grows downwards, so a negative dy moves up.
        float dx, dy, expected;
    };
    // From 0.5 each: attack, decay and release follow x (full width = 1), sustain follows y upwards.
    const Case cases[] = { { 1, attack, 105, 0, 1.0f },      { 2, decay, -42, 0, 0.3f },
                           { 3, sustain, 60, -20, 0.7f },   { 4, release, 21, 30, 0.6f },
                           { 4, release, -400, 0, 0.0f },   { 3, sustain, 0, -500, 1.0f } };
    for (const auto& c : cases)
    {
        // Each case restarts from 0.5. The update must come before x is chosen, because the zone
        // ends move with the values.
        setAll (0.5f, 0.5f, 0.5f, 0.5f);
        curve.update (false);
        // Three pixels past an end is clear of the strict boundary and inside the next zone; 205
        // is close to the right edge, in the release zone.
        const float x = c.zone == 1 ? 5.0f : c.zone == 2 ? curve.zoneEnds[0] + 3.0f : c.zone == 3 ? curve.zoneEnds[1] + 3.0f : 205.0f;
        ScopedRecorder rec (*c.param);
        curve.mouseMove (mouse.at (x, 50));
        ASSERT_EQ (curve.hoverZone, c.zone);
        curve.mouseDown (mouse.press (x, 50));
        // The drag arrives in two steps to show that distance is not counted twice: for decay,
        // offsets of -21 and -42 must give 0.5 - 42/210 = 0.3, where adding both would give 0.2.
        curve.mouseDrag (mouse.drag (x + c.dx * 0.5f, 50 + c.dy * 0.5f));
        curve.mouseDrag (mouse.drag (x + c.dx, 50 + c.dy));
        curve.mouseUp (mouse.at (x + c.dx, 50 + c.dy));
        EXPECT_NEAR (c.param->get(), c.expected, 1.0e-5) << "zone " << c.zone;
        // true marks a gesture's begin and false its end, so both drag steps share one pair.
        EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false })) << "zone " << c.zone;
        for (auto* other : curve.params)
            if (other != c.param)
                EXPECT_DOUBLE_EQ (other->get(), 0.5) << "zone " << c.zone;
    }
}

TEST_F (AdsrTest, ShiftDragsFineAndReanchorsMidDrag)
{
    AdsrControl curve (attack, decay, sustain, release, params.modSlotColours, slot);
    curve.setBounds (0, 0, 210, 100);
    SyntheticMouse mouse (curve);
    setAll (0.2f, 0.5f, 0.5f, 0.5f);
    curve.update (false);

    // Shift from the press: the full width moves the value by 1/21.
    curve.mouseMove (mouse.at (5, 50));
    curve.mouseDown (mouse.press (5, 50, M::left | M::shift));
    // From 5 to 215 is the full 210 pixels, which gives 0.2 + 1/21, about 0.248.
    curve.mouseDrag (mouse.drag (215, 50, M::left | M::shift));
    curve.mouseUp (mouse.at (215, 50));
    EXPECT_NEAR (attack->get(), 0.2 + 1.0 / 21.0, 1.0e-5);

    // Shift pressed mid-drag re-anchors at the pointer and the value there: no jump, then fine, and
    // fine mode outlasts the shift key until the next press.
    setAll (0.2f, 0.5f, 0.5f, 0.5f);
    curve.update (false);
    curve.mouseDown (mouse.press (5, 50));
    // Coarse so far: 42 of 210 pixels add 0.2 to the 0.2 at the press.
    curve.mouseDrag (mouse.drag (47, 50));
    EXPECT_NEAR (attack->get(), 0.4, 1.0e-5);
    curve.update (false);
    // The 53 pixels since the last event are dropped, because this event only sets the new anchor
    // at x = 100.
    curve.mouseDrag (mouse.drag (100, 50, M::left | M::shift));
    EXPECT_NEAR (attack->get(), 0.4, 1.0e-5);
    // Without shift, but still fine: 52 pixels add about 0.012. A coarse drag would have ended
    // near 0.65.
    curve.mouseDrag (mouse.drag (152, 50));
    EXPECT_NEAR (attack->get(), 0.4 + 52.0 / (210.0 * 21.0), 1.0e-5);
    curve.mouseUp (mouse.at (152, 50));
}

TEST_F (AdsrTest, DoubleClickResetsTheZoneAndLearnClicksChangeNothing)
{
    AdsrControl curve (attack, decay, sustain, release, params.modSlotColours, slot);
    curve.setBounds (0, 0, 210, 100);
    SyntheticMouse mouse (curve);
    setAll (0.5f, 0.5f, 0.9f, 0.5f);
    curve.update (false);

    ScopedRecorder rec (*sustain);
    curve.mouseMove (mouse.at ((float) curve.zoneEnds[1] + 3.0f, 50));
    curve.mouseDoubleClick (mouse.at ((float) curve.zoneEnds[1] + 3.0f, 50, M::left, 2));
    EXPECT_DOUBLE_EQ (sustain->get(), sustain->defaultValue);
    EXPECT_EQ (rec.gestures, (std::vector<bool> { true, false }));

    // Outside every zone a double-click changes nothing.
    curve.mouseExit (mouse.at (300, 50));
    // Moves the value away from the default again; a second reset would otherwise go unnoticed.
    sustain->value = 0.9;
    curve.mouseDoubleClick (mouse.at (300, 50, M::left, 2));
    EXPECT_DOUBLE_EQ (sustain->get(), 0.9);

    // A learn click neither edits nor opens a gesture; its release ends nothing.
    rec.gestures.clear();
    curve.mouseMove (mouse.at (5, 50));
    // The right button makes this a learn click. As an edit, the 95 pixels dragged below would
    // have raised attack by about 0.45.
    curve.mouseDown (mouse.press (5, 50, M::right));
    curve.mouseDrag (mouse.drag (100, 50, M::right));
    curve.mouseUp (mouse.at (100, 50));
    EXPECT_DOUBLE_EQ (attack->get(), 0.5);
    EXPECT_FALSE (curve.isGestureOpen());
}

TEST_F (AdsrTest, PanelsEditTheSlotsParametersAndLayOutInsideTheirBounds)
{
    for (bool compact : { false, true })
    {
        // The compact panel converts to a pointer to the standard one, so the same checks run on
        // the same members of both.
        std::unique_ptr<Modulator::AdsrUI_V1> panel;
        if (compact)
            panel = std::make_unique<Modulator::AdsrUICompact_V1> (attack, decay, sustain, release, params.envVelSens[slot],
                                                                   params.modSlotColours, slot);
        else
            panel = std::make_unique<Modulator::AdsrUI_V1> (attack, decay, sustain, release, params.envVelSens[slot],
                                                            params.modSlotColours, slot);
        panel->setBounds (0, 0, compact ? 90 : 256, compact ? 170 : 190);
        expectChildrenInside (*panel, compact ? "compact" : "standard");
        EXPECT_EQ (panel->slotIndex, slot);

        // Joining the captions checks their text and order at once; the compact panel cuts the
        // four stage names to single letters.
        const juce::String captions = panel->attackSlider.label + panel->decaySlider.label + panel->sustainSlider.label
                                      + panel->releaseSlider.label + "|" + panel->velocitySlider.label;
        EXPECT_EQ (captions, compact ? "ADSR|Vel Sens" : "AttackDecaySustainRelease|Vel Sens");
        EXPECT_FLOAT_EQ (panel->curve.lineThickness, compact ? 1.5f : 2.5f);
        EXPECT_TRUE (panel->velocitySlider.isAlwaysOnTop());
        EXPECT_EQ (panel->velocitySlider.param, params.envVelSens[slot]);
        if (! compact)
            EXPECT_EQ (panel->curve.getBounds(), juce::Rectangle<int> (8, 6, 240, 143));
        else
            EXPECT_EQ (panel->velocitySlider.getBounds(), juce::Rectangle<int> (0, 138, 90, 26));

        // A typed value in a slider reaches its parameter.
        panel->releaseSlider.applyTypedValue (release->getText (release->normalise (0.25), 0));
        // The value passes through text and back, so 0.02 allows for rounding in the text.
        EXPECT_NEAR (release->get(), 0.25, 0.02) << compact;
    }
}
