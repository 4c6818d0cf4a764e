/*
 * Every createCurve() here turns the normalised control values into a band outline scaled to the
 * picture's area. Most fill small tables with one entry per filter shape, read them at Slider A's
 * position through morphLookup, draw the band with its pass line at half height, and leave the
 * final placing to finishBand. ContraryBandsVisualizer places and closes its two bands itself.
 */
#include "ui/filters/SingleBandCurves.h"

using ResponseCurve::addBandCurve;
using ResponseCurve::morphLookup;

namespace
{
float roundedHalfUp (float v) noexcept { return (float) (int) (v + 0.5f); }
} // namespace

template <size_t N>
void SkirtTables<N>::setLowToHigh (float passWidth, float bandWidth)
{
    leftWidths.fill (bandWidth);
    rightWidths.fill (bandWidth);
    leftLevels.fill (0.0f);
    rightLevels.fill (0.0f);
    // The two ends overwrite the fill, so this must come after it. For N = 3 the left levels
    // become 1, 0, 0 and the right levels 0, 0, 1; for N = 2 no band-pass entry remains.
    leftWidths.front() = passWidth;
    rightWidths.back() = passWidth;
    leftLevels.front() = 1.0f;
    rightLevels.back() = 1.0f;
}

template <size_t N>
juce::Path SkirtTables<N>::band (float W, float H, float q, float x) const
{
    juce::Path path;
    addBandCurve (path, W, H, H * 0.5f, q, morphLookup (leftWidths, x), morphLookup (leftLevels, x),
                  morphLookup (rightWidths, x), morphLookup (rightLevels, x), 1.0f, 1.0f);
    return path;
}

// The member templates are defined in this source file, so a further N used elsewhere needs its
// own instantiation here or it will not link.
template struct SkirtTables<2>;
template struct SkirtTables<3>;

juce::Path SVFVisualizer::createCurve()
{
    blendFillByC = true;
    secondColourOutline = true;
    const float W = areaWidth, H = areaHeight, r = resonanceNorm;
    const float wP = (0.75f - 0.25f * paramB) * W;
    const float wN = 0.4f * (0.6f + 0.4f * paramB) * (1.0f - r) * W;

    // Notch and peak both hold their sides at level 1 and differ in q and width. The notch's q is
    // fixed at -1, so resonance reaches it only through wN, which shrinks to 0 at r = 1.
    qs = { r, -1.0f, r, r, r };
    widths = { wP, wN, wP, wP, wP };
    leftLevels = { 1.0f, 1.0f, 0.0f, 1.0f, 0.0f };
    rightLevels = { 0.0f, 1.0f, 0.0f, 1.0f, 1.0f };

    const float width = morphLookup (widths, paramA);
    juce::Path path;
    addBandCurve (path, W, H, H * 0.5f, morphLookup (qs, paramA), width, morphLookup (leftLevels, paramA), width,
                  morphLookup (rightLevels, paramA), 1.0f, 1.0f);
    return finishBand (std::move (path));
}

juce::Path LadderVisualizer::createCurve()
{
    blendFillByC = true;
    secondColourOutline = true;
    const float W = areaWidth, H = areaHeight, r = resonanceNorm;
    const float wB = (1.0f - 0.5f * paramB) * W;

    tables.setLowToHigh (0.4f * W, wB);

    auto path = tables.band (W, H, r, paramA);
    return finishBand (std::move (path), 0.1f * r * H);
}

juce::Path ButterVisualizer::createCurve()
{
    blendFillByC = true;
    secondColourOutline = true;
    const float W = areaWidth, H = areaHeight, r = resonanceNorm;
    // The stepped value is written back, so the width below uses it too: 0.5 becomes 3 / 5 = 0.6
    // and wB is 0.36 W. Rounding a stepped value again leaves it unchanged.
    paramB = roundedHalfUp (5.0f * paramB) / 5.0f; // the order moves in steps
    const float wB = (0.75f - 0.65f * paramB) * W;

    tables.setLowToHigh (0.5f * W, wB);

    auto path = tables.band (W, H, r, paramA);
    return finishBand (std::move (path));
}

juce::Path BrickwallVisualizer::createCurve()
{
    const float W = areaWidth, H = areaHeight, r = resonanceNorm;
    // Rounding before the lookup leaves only the two end entries reachable, so no mixture of
    // low-pass and high-pass is drawn.
    paramA = roundedHalfUp (paramA);
    paramB = roundedHalfUp (paramB);
    const float wB = (0.2f - 0.13f * paramB) * W;

    tables.setLowToHigh (0.5f * W, wB);

    auto path = tables.band (W, H, r, paramA);
    return finishBand (std::move (path));
}

juce::Path SimpleEqVisualizer::createCurve()
{
    const float W = areaWidth, H = areaHeight, r = resonanceNorm;
    // With bipolarD = 1 and r = 0, g is 0.66: a shelf's raised side goes to 1.66, while the bell
    // drops both sides to 0.34 and moves up by about 0.38 H. At r = 1 the bell's sides return to 1
    // and its shift to 0.
    const float g = 0.66f * bipolarD;
    const float shelfWidth = (1.0f - 0.5f * r) * 0.5f * W;
    const float bellLevel = 1.0f - (1.0f - r) * g;

    qs = { 0.0f, r * bipolarD, 0.0f };
    widths = { shelfWidth, (1.0f - r) * 0.5f * W, shelfWidth };
    leftLevels = { 1.0f + g, bellLevel, 1.0f };
    rightLevels = { 1.0f, bellLevel, 1.0f + g };
    yShifts = { 0.0f, -0.575f * (1.0f - r) * g * H, 0.0f };

    const float width = morphLookup (widths, paramA);
    juce::Path path;
    addBandCurve (path, W, H, H * 0.5f, morphLookup (qs, paramA), width, morphLookup (leftLevels, paramA), width,
                  morphLookup (rightLevels, paramA), 1.0f, 1.5f);
    return finishBand (std::move (path), morphLookup (yShifts, paramA));
}

juce::Path ClearGlassVisualizer::createCurve()
{
    const float W = areaWidth, H = areaHeight, r = resonanceNorm;
    // The stop sides open only in the outer tenths of the cutoff range: at 0.05 highOpen is 0.5,
    // at 0.95 lowOpen is 0.5, and from 0.1 to 0.9 both are 0.
    const float highOpen = juce::jlimit (0.0f, 1.0f, 1.0f - 10.0f * cutoff);
    const float lowOpen = juce::jlimit (0.0f, 1.0f, 10.0f * cutoff - 9.0f);

    tables.leftLevels = { 1.0f, 1.0f, highOpen };
    tables.rightLevels = { lowOpen, 1.0f, 1.0f };
    tables.leftWidths = { 0.5f * W, 0.5f * W, 0.75f * W };
    tables.rightWidths = { 0.75f * W, 0.5f * W, 0.5f * W };

    auto path = tables.band (W, H, r, paramA);
    return finishBand (std::move (path));
}

juce::Path ContraryBandsVisualizer::createCurve()
{
    blendFillByC = true;
    secondColourOutline = true;
    const float W = areaWidth, H = areaHeight, r = resonanceNorm;
    const float w = (0.75f - 0.5f * paramA) * W;
    // The 0.01 keeps the bands apart when Slider B is at 0; two identical bands would cancel
    // completely under the even-odd fill.
    const float s = 0.5f * paramB + 0.01f;

    const auto band = [&] (float offset) {
        juce::Path p;
        addBandCurve (p, W, H, H * 0.5f, r, w, 0.0f, w, 0.0f, 1.0f, 1.0f);
        // The band is drawn around W / 2, hence the subtraction. With cutoff 0.3 and s = 0.21 the
        // centres land at 0.51 W and 0.09 W. Closing follows the shift, so it works on the final
        // position.
        p.applyTransform (juce::AffineTransform::translation ((cutoff + offset) * W - W * 0.5f, 0.0f));
        ResponseCurve::closeCurveArea (p, W, H);
        return p;
    };

    auto result = band (s);
    result.setUsingNonZeroWinding (false); // where the bands overlap they cancel
    result.addPath (band (-s));
    return result;
}
