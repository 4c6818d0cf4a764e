/*
 * Builds and paints the tempo-delay pictures and the note symbols they share. Symbols are made
 * once as design paths, and each picture keeps its own copies scaled to its drawing area.
 * updatePaths turns the slider values into paths, gradients and opacities, and draw only paints
 * what that left behind, so an update has to come first. Both depend on beginUpdate, whose result
 * stays in drawable: when it is false, the update stops early and draw returns at once. Most
 * geometry is in area coordinates, 4 pixels in from the painter's origin, but the ping-pong bars
 * and ring use painter coordinates.
 */
#include "ui/filters/DelayPictures.h"

#include "ui/filters/FilterPictureGuards.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

//==============================================================================
// Note symbols, in design units (56 x 112, y downwards).

/** An ellipse of four cubic arcs, turned by angle; reversed ones cut holes under non-zero winding. */
void addOval (juce::Path& p, float cx, float cy, float rx, float ry, float angle, bool reversed)
{
    // Control-point distance at which a cubic arc closely follows a quarter circle of radius 1;
    // scaled by rx and ry it does the same for an ellipse.
    constexpr float kappa = 0.5522848f;
    const auto t = juce::AffineTransform::rotation (angle).translated (cx, cy);
    // Flipping y before the rotation keeps the ellipse's outline but runs it the other way round.
    // Under non-zero winding a reversed inner oval cancels the outer one and leaves a hole.
    const auto at = [&] (float x, float y) { return juce::Point<float> (x, reversed ? -y : y).transformedBy (t); };

    p.startNewSubPath (at (rx, 0.0f));
    p.cubicTo (at (rx, kappa * ry), at (kappa * rx, ry), at (0.0f, ry));
    p.cubicTo (at (-kappa * rx, ry), at (-rx, kappa * ry), at (-rx, 0.0f));
    p.cubicTo (at (-rx, -kappa * ry), at (-kappa * rx, -ry), at (0.0f, -ry));
    p.cubicTo (at (kappa * rx, -ry), at (rx, -kappa * ry), at (rx, 0.0f));
    p.closeSubPath();
}

// headX also centres the triplet mark, and headY sets the foot of the stem. stemRight is headX
// plus the head's longer radius of 8, so it has to move with them.
constexpr float headX = 25.0f, headY = 88.0f, headTilt = -0.35f;
constexpr float stemLeft = 31.2f, stemRight = 33.0f, stemTop = 24.0f;

void addHead (juce::Path& p, bool hollow)
{
    addOval (p, headX, headY, 8.0f, 5.5f, headTilt, false);
    if (hollow)
        addOval (p, headX, headY, 6.2f, 2.4f, headTilt - 0.2f, true);
}

/** A whole-note head centred in the box, with a tilted hole. */
void addOpenHead (juce::Path& p)
{
    addOval (p, 28.0f, headY, 10.0f, 6.5f, 0.0f, false);
    addOval (p, 28.0f, headY, 5.5f, 3.2f, 0.9f, true);
}

// The stem runs from y 24 to 87, one unit above the head's centre, so its foot overlaps the head
// and no gap shows.
void addStem (juce::Path& p) { p.addRectangle (stemLeft, stemTop, stemRight - stemLeft, headY - 1.0f - stemTop); }

// Each flag is a closed blade on the stem's right edge, 7 units below the one before. Five flags
// start at y 24, 31, 38, 45 and 52, and the lowest tip at 74 still clears the head. A count of
// zero or less adds nothing, which note() relies on.
void addFlags (juce::Path& p, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const float y = stemTop + 7.0f * (float) i;
        p.startNewSubPath (stemRight, y);
        p.cubicTo (stemRight + 1.0f, y + 7.0f, stemRight + 12.0f, y + 9.0f, stemRight + 9.0f, y + 22.0f);
        p.cubicTo (stemRight + 9.5f, y + 13.0f, stemRight + 4.0f, y + 11.0f, stemRight, y + 7.5f);
        p.closeSubPath();
    }
}

juce::Path note (int index)
{
    juce::Path p;
    if (index <= 1)
    {
        addOpenHead (p);
        if (index == 0) // the breve's double bars either side
            for (const float x : { 14.5f, 17.0f, 37.6f, 40.1f })
                p.addRectangle (x, 79.0f, 1.4f, 18.0f);
        return p;
    }
    // Index 2 is the only hollow note with a stem. The flag count is index - 3: 2 gives -1 and 3
    // gives 0, both without flags, while 4 gives one and 8 gives five.
    addHead (p, index == 2);
    addStem (p);
    addFlags (p, index - 3);
    return p;
}

juce::Path fermata()
{
    juce::Path p;
    // The outer arc runs left to right over the top and the inner one comes back, forming one
    // closed crescent. The radii differ by 2 sideways and 4 upwards, so it is thickest at the top.
    p.addCentredArc (28.0f, 90.0f, 17.0f, 15.0f, 0.0f, -0.5f * pi, 0.5f * pi, true);
    p.addCentredArc (28.0f, 90.0f, 15.0f, 11.0f, 0.0f, 0.5f * pi, -0.5f * pi, false);
    p.closeSubPath();
    p.addEllipse (25.2f, 83.7f, 5.6f, 5.6f);
    return p;
}

std::array<juce::Path, NoteSymbols::numSymbols> makeSymbols (bool withFermata)
{
    std::array<juce::Path, NoteSymbols::numSymbols> all;
    for (int i = 0; i < NoteSymbols::numSymbols; ++i)
        all[(size_t) i] = note (i);
    if (withFermata)
        all.back() = fermata();
    return all;
}

juce::Path makeTripletMark()
{
    juce::Path digit;
    // The upper arc ends at its bottom, y 99 + 3 = 102, and the lower one starts at its top, y
    // 105.4 - 3.4 = 102, so the two bowls join in one continuous line.
    digit.addCentredArc (headX, 99.0f, 3.2f, 3.0f, 0.0f, -0.45f * pi, pi, true);
    digit.addCentredArc (headX, 105.4f, 3.4f, 3.4f, 0.0f, 0.0f, 1.45f * pi, false);
    juce::Path mark;
    juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (mark, digit);
    return mark;
}

//==============================================================================
/** Echo patterns: per row of the picture, top to bottom, the left bar's gradient then the right bar's
    (0 no bar, 1 bright at the bar's start, 2 bright at its end). The last row repeats the one before so
    that the cross-fade from pattern 7 has a partner. */
constexpr std::array<std::array<std::uint8_t, 2 * PingPongVisual::numRows>, PingPongVisual::numPatterns + 1> echoPatterns { {
    { 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, /**/ 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2 },
    { 1, 0, 2, 0, 1, 0, 2, 0, 1, 0, 2, 0, 1, 0, 2, 0, /**/ 0, 2, 0, 1, 0, 2, 0, 1, 0, 2, 0, 1, 0, 2, 0, 1 },
    { 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, /**/ 0, 2, 2, 0, 2, 2, 0, 2, 2, 0, 2, 2, 0, 2, 2, 0 },
    { 1, 0, 1, 2, 0, 2, 1, 0, 1, 2, 0, 2, 1, 0, 1, 2, /**/ 0, 2, 2, 0, 1, 1, 0, 2, 2, 0, 1, 1, 0, 2, 2, 0 },
    { 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, /**/ 0, 2, 2, 2, 0, 2, 2, 2, 0, 2, 2, 2, 0, 2, 2, 2 },
    { 1, 2, 0, 1, 2, 1, 0, 2, 1, 2, 0, 1, 2, 1, 0, 2, /**/ 0, 1, 2, 2, 0, 2, 1, 1, 0, 1, 2, 2, 0, 2, 1, 1 },
    { 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, /**/ 0, 2, 2, 0, 0, 2, 2, 0, 0, 2, 2, 0, 0, 2, 2, 0 },
    { 2, 0, 0, 1, 2, 0, 0, 1, 2, 0, 0, 1, 2, 0, 0, 1, /**/ 0, 2, 1, 0, 0, 2, 1, 0, 0, 2, 1, 0, 0, 2, 1, 0 },
    { 2, 0, 0, 1, 2, 0, 0, 1, 2, 0, 0, 1, 2, 0, 0, 1, /**/ 0, 2, 1, 0, 0, 2, 1, 0, 0, 2, 1, 0, 0, 2, 1, 0 },
} };

void strokeInPlace (juce::Path& p, const juce::PathStrokeType& stroke)
{
    juce::Path stroked;
    stroke.createStrokedPath (stroked, p, {}, 1.0f);
    p.swapWithPath (stroked);
}

// setOpacity replaces the current colour's opacity and does not multiply it, so successive symbols
// don't fade one another, and the colour's own alpha is overridden.
void fillWithOpacity (juce::Graphics& g, const juce::Path& p, float opacity)
{
    if (opacity <= 0.0f || p.isEmpty())
        return;
    g.setOpacity (juce::jmin (opacity, 1.0f));
    g.fillPath (p);
}
} // namespace

//==============================================================================
namespace NoteSymbols
{
// Both sets are built on the first call, whichever is asked for. They last as long as the process,
// so the reference kept in TempoDelayVisual::designSymbols stays valid.
const std::array<juce::Path, numSymbols>& symbols (bool withFermata)
{
    static const auto notes = makeSymbols (false);
    static const auto withHold = makeSymbols (true);
    return withFermata ? withHold : notes;
}

const juce::Path& tripletMark()
{
    static const auto mark = makeTripletMark();
    return mark;
}

const juce::Path& dot()
{
    static const auto d = [] {
        juce::Path p;
        p.addEllipse (52.0f, 80.0f, 6.0f, 6.0f);
        return p;
    }();
    return d;
}
} // namespace NoteSymbols

//==============================================================================
TempoDelayVisual::TempoDelayVisual (bool fermata) : designSymbols (NoteSymbols::symbols (fermata))
{
}

bool TempoDelayVisual::beginUpdate()
{
    drawable = FilterPicture::canDraw (*this);
    if (! drawable)
        return false;

    const float W = areaWidth, H = areaHeight;
    // Placement depends only on the area, so slider changes skip the copying below.
    if (W == placedWidth && H == placedHeight)
        return true;

    placedWidth = W;
    placedHeight = H;
    // The design box takes 55 % of the height and is centred across, with 45 % of the spare height
    // above it. In a 112 x 112 area s is 0.55, the box is 30.8 x 61.6 and its corner lands at
    // (40.6, 22.68).
    const float s = 0.55f * H / 112.0f;
    placement = juce::AffineTransform::scale (s).translated ((W - 56.0f * s) * 0.5f, (H - 112.0f * s) * 0.45f);
    for (size_t i = 0; i < symbols.size(); ++i)
    {
        // Starts from the design path again; transforming the placed copy would multiply the new
        // scale by the old one.
        symbols[i] = designSymbols[i];
        symbols[i].applyTransform (placement);
    }
    tripletMark = NoteSymbols::tripletMark();
    tripletMark.applyTransform (placement);
    dot = NoteSymbols::dot();
    dot.applyTransform (placement);
    return true;
}

//==============================================================================
void CrossFadingDelayVisual::selectSymbols()
{
    const float R = cutoff * 8.0f;
    symbolIndex = FilterPicture::tableIndex (R, NoteSymbols::numSymbols - 1); // 0..7, the next one up to 8
    const float f = juce::jlimit (0.0f, 1.0f, R - (float) symbolIndex);
    // Doubling and capping keeps one symbol fully opaque throughout the fade. At R 3.2, symbol 3
    // has opacity 1 and symbol 4 has 0.4; at 3.5 both have 1; at 8 the index is 7 with f 1, so
    // only symbol 8 remains.
    opacities.current = juce::jmin (1.0f, 2.0f * (1.0f - f));
    opacities.next = juce::jmin (1.0f, 2.0f * f);
    // The sign of bipolarD picks the mark and its size the opacity, so the marks never show
    // together and 0 shows neither.
    opacities.triplet = juce::jmax (0.0f, bipolarD);
    opacities.dot = juce::jmax (0.0f, -bipolarD);
}

void CrossFadingDelayVisual::drawSymbols (juce::Graphics& g)
{
    g.setColour (symbolColour());
    fillWithOpacity (g, symbols[(size_t) symbolIndex], opacities.current);
    fillWithOpacity (g, symbols[(size_t) symbolIndex + 1], opacities.next);
    fillWithOpacity (g, tripletMark, opacities.triplet);
    fillWithOpacity (g, dot, opacities.dot);
    // Keeps the last symbol's opacity from carrying over into what the caller paints next.
    g.setOpacity (1.0f);
}

//==============================================================================
void GranularTempoDelayVisual::updatePaths()
{
    starPath.clear();
    ringPath.clear();
    if (! beginUpdate())
        return;

    const float W = areaWidth, H = areaHeight;
    // Adding 0.5 picks the nearest of the nine symbols instead of fading: cutoff 0.45 gives 3.6 +
    // 0.5 = 4.1, so index 4.
    symbolIndex = FilterPicture::tableIndex (cutoff * 8.0f + 0.5f, NoteSymbols::numSymbols);
    // Splits bipolarD near -0.5 and 0.5: -1 gives 0.5 and row 0 (dot), 0 gives 1.5 and row 1
    // (plain), 1 gives 2.5 and row 2 (triplet).
    const int division = FilterPicture::tableIndex (bipolarD + 1.5f, 3);
    const bool hold = symbolIndex == NoteSymbols::numSymbols - 1; // the fermata takes no division
    showDot = division < 1 && ! hold;
    showTriplet = division > 1 && ! hold;

    // The stars turn equally in opposite directions. At paramC 0.5 they coincide; at 1 they stand
    // pi / 16 apart, half the spacing of their points, so the points of one fall in the gaps of
    // the other.
    const float a = (paramC - 0.5f) * pi / 16.0f;
    const juce::Point<float> centre { halfWidth, halfHeight };
    starPath.addStar (centre, 16, 0.2f * W, 0.6f * W, -a);
    starPath.addStar (centre, 16, 0.2f * W, 0.6f * W, a);

    for (const float k : { 0.6f, 0.7f, 0.8f, 0.9f })
        ringPath.addEllipse (halfWidth - 0.5f * k * W, halfHeight - 0.5f * k * H, k * W, k * H);
    strokeInPlace (ringPath, stroke);

    const float r = resonanceNorm;
    const auto up = mainColour.withRotatedHue (0.2f * paramB);
    const auto down = mainColour.withRotatedHue (-0.2f * paramA);
    // The outer alphas are r, its square and its fourth power, so the rim fades first: r 0.5 gives
    // 0.5, 0.25 and 0.0625.
    FilterPicture::setStops (gradient, { { 0.0f, mainColour },
                                         { 0.5f, up },
                                         { 0.6f, FilterPicture::withAlpha (up, r) },
                                         { 0.75f, FilterPicture::withAlpha (down, r * r) },
                                         { 1.0f, FilterPicture::withAlpha (down, r * r * r * r) } });
}

void GranularTempoDelayVisual::draw (juce::Graphics& g)
{
    if (! drawable)
        return;
    g.setOrigin (4, 4);
    g.setColour (symbolColour());
    // The symbol and its mark go first, since the star clip below would cut them.
    g.fillPath (symbols[(size_t) symbolIndex]);
    if (showTriplet)
        g.fillPath (tripletMark);
    if (showDot)
        g.fillPath (dot);

    // The rings show only through the star points, as short arcs.
    g.reduceClipRegion (starPath);
    if (! g.isClipEmpty())
    {
        g.setGradientFill (gradient);
        g.fillPath (ringPath);
    }
    // setOrigin is relative, so this undoes the shift above; the clip stays narrowed.
    g.setOrigin (-4, -4);
}

//==============================================================================
void PingPongVisual::updatePaths()
{
    if (! beginUpdate())
        return;

    const float w = areaWidth + 8.0f, h = areaHeight + 8.0f, r = resonanceNorm;
    const float pitch = (h + 1.0f) / (float) numRows;
    rowHeight = r * (pitch - 2.0f) + 1.0f;
    const float gap = (1.0f - r) * (pitch - 2.0f) * 0.5f;
    for (int i = 0; i < numRows; ++i)
        rowTops[(size_t) i] = gap + (float) i * pitch;

    // paramA 0.5 gives 3.5, an even blend of patterns 3 and 4. At 1 it is pattern 7 with fraction
    // 0, whose partner is the repeated last row.
    pattern = FilterPicture::tableIndex (7.0f * paramA, numPatterns);
    patternFraction = juce::jlimit (0.0f, 1.0f, 7.0f * paramA - (float) pattern);

    const float half = w * 0.5f;
    // At paramC 0 the left bar covers the left half and the right bar the right half. At 0.5 both
    // start at 0 and span the full width, and at 1 they have swapped halves.
    leftStart = half * juce::jmax (0.0f, 2.0f * paramC - 1.0f);
    rightStart = half * juce::jmax (0.0f, 1.0f - 2.0f * paramC);
    barWidth = 2.0f * half * (1.0f - std::abs (0.5f - paramC));

    echoColour = mainColour.withRotatedHue (0.2f * paramB);
    const auto echo = FilterPicture::withAlpha (echoColour, 0.3f + 0.3f * r);
    const auto clear = mainColour.withAlpha (0.0f);
    // Slots 1 and 2 match the codes in echoPatterns. Each gradient spans its bar exactly, so the
    // starts and barWidth have to be known by now.
    const auto bars = [&] (std::array<juce::ColourGradient, 3>& gradients, float x) {
        gradients[1] = juce::ColourGradient (echo, x, 0.0f, clear, x + barWidth, 0.0f, false);
        gradients[2] = juce::ColourGradient (clear, x, 0.0f, echo, x + barWidth, 0.0f, false);
    };
    bars (leftGradients, leftStart);
    bars (rightGradients, rightStart);

    selectSymbols();

    // A ring: the painter's ellipse less one of 60 % of its radii.
    glowEllipse.setUsingNonZeroWinding (false);
    // Under even-odd filling the inner ellipse cuts the hole. The path must hold just the outer
    // ellipse at this point, because a second inner one would fill the hole again.
    glowEllipse.addEllipse (0.4f * halfWidth + 4.0f, 0.4f * halfHeight + 4.0f, 1.2f * halfWidth, 1.2f * halfHeight);
}

void PingPongVisual::drawBars (juce::Graphics& g, int patternRow, float opacity)
{
    if (opacity <= 0.0f)
        return;
    // Row numPatterns is valid, because draw asks for pattern + 1. The first 16 entries are the
    // left bars, the other 16 the right bars.
    const auto& row = echoPatterns[(size_t) juce::jlimit (0, numPatterns, patternRow)];
    for (int i = 0; i < numRows; ++i)
    {
        const float y = rowTops[(size_t) i];
        if (const int n = row[(size_t) i]; n > 0)
        {
            g.setGradientFill (leftGradients[(size_t) n]);
            // Follows the gradient call, since opacity applies to the fill in force at that
            // moment.
            g.setOpacity (opacity);
            g.fillRect (juce::Rectangle<float> (leftStart, y, barWidth, rowHeight));
        }
        if (const int n = row[(size_t) (numRows + i)]; n > 0)
        {
            g.setGradientFill (rightGradients[(size_t) n]);
            g.setOpacity (opacity);
            g.fillRect (juce::Rectangle<float> (rightStart, y, barWidth, rowHeight));
        }
    }
}

void PingPongVisual::draw (juce::Graphics& g)
{
    if (! drawable)
        return;
    g.setOrigin (4, 4);
    // Painted before the clip, because the ring's hole would hide a symbol in the middle.
    drawSymbols (g);
    g.setOrigin (-4, -4);

    g.reduceClipRegion (glowEllipse);
    if (g.isClipEmpty())
        return;
    drawBars (g, pattern, 1.0f - patternFraction);
    drawBars (g, pattern + 1, patternFraction);
}

//==============================================================================
void PitchDelayVisual::updatePaths()
{
    outlinePath.clear();
    if (! beginUpdate())
        return;

    const float W = areaWidth;
    // The radius changes with the square of i over about six turns, from the top clockwise. With W
    // 100, paramA 0.5 gives a plain circle of radius 40, 1 winds outwards from 30 to about 89, and
    // 0 winds inwards from 50.
    const float e0 = W * (0.5f - 0.2f * paramA);
    const float growth = (paramA - 0.5f) * W * 0.00003f;
    const juce::Point<float> centre { halfWidth, halfHeight };
    outlinePath.startNewSubPath (halfWidth, halfHeight - e0);
    for (int i = 1; i < 200; ++i)
        outlinePath.lineTo (centre.getPointOnCircumference (e0 + growth * (float) (i * i), 0.2f * (float) i));
    strokeInPlace (outlinePath, stroke);

    const auto E = mainColour.withRotatedHue (0.2f * paramB);
    const float r2 = resonanceNorm * resonanceNorm;
    selectSymbols();
    // The bright band moves inwards as paramA rises: its peak is at 0.9 for 0 and at 0.5 for 1.
    // The stops stay in ascending order over that whole range.
    FilterPicture::setStops (gradient, { { 0.0f, E.withAlpha (0.0f) },
                                         { 0.5f - 0.4f * paramA, E.withAlpha (0.0f) },
                                         { 0.6f - 0.4f * paramA, FilterPicture::withAlpha (E, r2) },
                                         { 0.9f - 0.4f * paramA, mainColour },
                                         { 0.95f - 0.1f * paramA, FilterPicture::withAlpha (E, r2) },
                                         { 1.0f, E.withAlpha (0.0f) } });
}

void PitchDelayVisual::draw (juce::Graphics& g)
{
    if (! drawable)
        return;
    g.setOrigin (4, 4);
    if (! outlinePath.isEmpty())
    {
        g.setGradientFill (gradient);
        g.fillPath (outlinePath);
    }
    drawSymbols (g);
    g.setOrigin (-4, -4);
}

//==============================================================================
void ReverseDelayVisual::updatePaths()
{
    turningRing.clear();
    fixedRing.clear();
    if (! beginUpdate())
        return;

    const float W = areaWidth;
    // Moves the turning ring by up to 0.08 W: outside the fixed ring for paramA below 0.5, level
    // with it at 0.5 and inside it above.
    const float e = (0.5f - paramA) * 0.16f * W;
    // Full travel is 30 degrees, two chevron spacings, so the ring looks the same at paramC 0, 0.5
    // and 1.
    const float phase = paramC * pi / 6.0f;
    const float u = pi / 24.0f;
    const juce::Point<float> centre { halfWidth, halfHeight };
    const auto chevron = [&] (juce::Path& p, std::initializer_list<std::pair<float, float>> points) {
        bool first = true;
        for (const auto& [radius, angle] : points)
        {
            const auto pt = centre.getPointOnCircumference (radius, angle);
            if (std::exchange (first, false))
                p.startNewSubPath (pt);
            else
                p.lineTo (pt);
        }
        p.closeSubPath();
    };

    for (int i = 0; i < 24; ++i)
    {
        const float t = phase + (float) i * pi / 12.0f; // pointing counter-clockwise
        const float R1 = 0.42f * W + e, R2 = 0.38f * W + e, R3 = 0.34f * W + e;
        // Only the points at the middle radius are moved, back by u here and forward by u in the
        // fixed ring, which bends each band into a tip.
        chevron (turningRing, { { R1, t }, { R1, t + u }, { R2, t }, { R3, t + u }, { R3, t }, { R2, t - u } });

        const float s = (float) i * pi / 12.0f; // pointing clockwise
        const float S1 = 0.42f * W, S2 = 0.38f * W, S3 = 0.34f * W;
        chevron (fixedRing, { { S1, s }, { S1, s + u }, { S2, s + 2.0f * u }, { S3, s + u }, { S3, s }, { S2, s + u } });
    }

    selectSymbols();
    const float r = resonanceNorm;
    const auto turned = mainColour.withRotatedHue (0.2f * paramB);
    FilterPicture::setStops (gradient, { { 0.0f, mainColour },
                                         { 0.6f - 0.1f * paramA, mainColour },
                                         { 0.7f - 0.1f * paramA, FilterPicture::withAlpha (mainColour, 0.3f + 0.7f * r) },
                                         { 0.85f - 0.1f * paramA, FilterPicture::withAlpha (turned, 0.2f + 0.8f * r * r) },
                                         { 1.0f, FilterPicture::withAlpha (turned, r * r * r * r) } });
}

void ReverseDelayVisual::draw (juce::Graphics& g)
{
    if (! drawable)
        return;
    g.setOrigin (4, 4);
    g.setGradientFill (gradient);
    g.fillPath (turningRing);
    g.fillPath (fixedRing);
    drawSymbols (g);
    g.setOrigin (-4, -4);
}
