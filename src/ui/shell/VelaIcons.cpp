// The look-and-feel's ten icon outlines, drawn in code inside their design boxes.
#include "ui/shell/VelaLnF.h"

namespace
{
// Turns a centre line into a filled outline with rounded joints and ends, so a whole icon can be
// drawn with one fill. The result reaches half the thickness beyond the points given: a 1.2 stroke
// along x = 1 covers 0.4 to 1.6.
juce::Path stroked (const juce::Path& p, float thickness)
{
    juce::Path out;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (out, p);
    return out;
}

// The base lies size behind the tip and is 1.2 times size wide. For tip (9.6, 2.2), angle 0 and
// size 2.8 the base corners are (6.8, 3.88) and (6.8, 0.52). With y pointing down, growing angles
// turn clockwise on screen.
juce::Path arrowHead (juce::Point<float> tip, float angle, float size)
{
    // A filled triangle pointing along angle (radians, 0 = +x).
    juce::Path p;
    const juce::Point<float> back (tip.x - std::cos (angle) * size, tip.y - std::sin (angle) * size);
    const juce::Point<float> side (-std::sin (angle) * size * 0.6f, std::cos (angle) * size * 0.6f);
    p.addTriangle (tip, back + side, back - side);
    return p;
}

juce::Path floppy()
{
    juce::Path body;
    body.startNewSubPath (1.0f, 1.0f);
    body.lineTo (9.0f, 1.0f);
    body.lineTo (11.0f, 3.0f);
    body.lineTo (11.0f, 11.0f);
    body.lineTo (1.0f, 11.0f);
    body.closeSubPath();
    auto icon = stroked (body, 1.2f);
    // Added unstroked, so the shutter is a solid block, while the body and label are only
    // outlines.
    icon.addRectangle (3.0f, 1.0f, 5.0f, 3.2f); // shutter
    juce::Path label;
    label.addRoundedRectangle (3.0f, 6.8f, 6.0f, 3.4f, 0.6f);
    icon.addPath (stroked (label, 1.0f));
    return icon;
}

juce::Path swapArrows()
{
    juce::Path upper, lower;
    // JUCE measures arc angles clockwise from twelve o'clock, whereas arrowHead measures from +x,
    // so the two sets of numbers can't be compared directly.
    upper.addCentredArc (6.0f, 6.0f, 4.6f, 4.6f, 0.0f, -1.35f, 1.2f, true);
    lower.addCentredArc (6.0f, 6.0f, 4.6f, 4.6f, 0.0f, 1.8f, 4.35f, true);
    auto icon = stroked (upper, 1.2f);
    icon.addPath (stroked (lower, 1.2f));
    // The end point must come from the centre line; the stroked copy is a closed outline whose
    // length runs round both sides of the arc.
    icon.addPath (arrowHead (upper.getPointAlongPath (upper.getLength()), 2.75f, 2.6f));
    icon.addPath (arrowHead (lower.getPointAlongPath (lower.getLength()), 5.9f, 2.6f));
    return icon;
}

juce::Path bin()
{
    juce::Path lid, body;
    lid.startNewSubPath (0.6f, 2.6f);
    lid.lineTo (11.4f, 2.6f);
    // A new sub-path for the handle, which starts and ends on the lid line at y = 2.6 so that the
    // strokes merge.
    lid.startNewSubPath (4.4f, 2.6f);
    lid.lineTo (4.4f, 0.6f);
    lid.lineTo (7.6f, 0.6f);
    lid.lineTo (7.6f, 2.6f);
    body.startNewSubPath (2.0f, 3.2f);
    body.lineTo (2.8f, 10.9f);
    body.lineTo (9.2f, 10.9f);
    body.lineTo (10.0f, 3.2f);
    body.startNewSubPath (4.8f, 5.0f);
    body.lineTo (4.9f, 9.0f);
    body.startNewSubPath (7.2f, 5.0f);
    body.lineTo (7.1f, 9.0f);
    auto icon = stroked (lid, 1.1f);
    icon.addPath (stroked (body, 1.1f));
    return icon;
}

// Two short horizontal bars centred on y0 and y1, shared by the export and import icons. With the
// round ends they span x from 0.2 to 4.8.
juce::Path bars (float y0, float y1)
{
    juce::Path p;
    p.startNewSubPath (0.8f, y0);
    p.lineTo (4.2f, y0);
    p.startNewSubPath (0.8f, y1);
    p.lineTo (4.2f, y1);
    return stroked (p, 1.2f);
}

juce::Path exportArrow()
{
    juce::Path curve;
    curve.startNewSubPath (1.5f, 6.0f);
    curve.quadraticTo (2.0f, 2.2f, 7.2f, 2.2f);
    auto icon = stroked (curve, 1.2f);
    // The head's base is at x = 9.6 - 2.8 = 6.8, a little before the curve's end at 7.2, so the
    // round line end disappears inside the triangle.
    icon.addPath (arrowHead ({ 9.6f, 2.2f }, 0.0f, 2.8f));
    icon.addPath (bars (7.6f, 9.3f));
    icon.applyTransform (juce::AffineTransform::translation (0.0f, -0.2f));
    return icon;
}

juce::Path importArrow()
{
    auto icon = bars (0.8f, 2.5f);
    juce::Path curve;
    curve.startNewSubPath (1.5f, 4.4f);
    curve.quadraticTo (2.0f, 8.0f, 7.2f, 8.0f);
    icon.addPath (stroked (curve, 1.2f));
    icon.addPath (arrowHead ({ 9.6f, 8.0f }, 0.0f, 2.8f));
    return icon;
}

juce::Path undoArrow()
{
    juce::Path curve;
    curve.startNewSubPath (8.0f, 11.5f);
    curve.lineTo (19.0f, 11.5f);
    // The two cubics meet at (30, 19.3) with control points directly above and below it, which
    // keeps the turn smooth; move all three x values together.
    curve.cubicTo (26.5f, 11.5f, 30.0f, 15.5f, 30.0f, 19.3f);
    curve.cubicTo (30.0f, 23.5f, 26.5f, 26.5f, 20.5f, 26.5f);
    curve.lineTo (12.0f, 26.5f);
    auto icon = stroked (curve, 2.4f);
    // Points left, with its base at x = 9.4. The line starts at x = 8, inside the head, so no gap
    // shows.
    icon.addPath (arrowHead ({ 0.4f, 11.5f }, juce::MathConstants<float>::pi, 9.0f));
    return icon;
}

// Drawn upright around the origin, because the later rotation turns about (0, 0).
juce::Path pushPin()
{
    juce::Path head, needle;
    head.addRoundedRectangle (-1.6f, -3.4f, 3.2f, 4.4f, 0.8f);
    head.addRoundedRectangle (-3.1f, 0.8f, 6.2f, 1.3f, 0.5f);
    needle.startNewSubPath (0.0f, 2.0f);
    needle.lineTo (0.0f, 6.4f);
    auto icon = head;
    icon.addPath (stroked (needle, 0.9f));
    // point to the lower left
    icon.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi * 0.25f));
    // Taken after the rotation, since the corners mapped below are those of the tilted pin.
    const auto b = icon.getBounds();
    // Maps three corners of the bounds onto the pin's entry in buildIcon's designBoxes, 9.6 by
    // 9.77 at (0.15, 0.31). Width and height stretch separately here, which the proportional fit
    // in buildIcon would not do, so a change to that box must be repeated in these numbers.
    icon.applyTransform (juce::AffineTransform::fromTargetPoints (b.getX(), b.getY(), 0.15f, 0.31f, b.getRight(),
                                                                  b.getY(), 9.75f, 0.31f, b.getX(), b.getBottom(), 0.15f,
                                                                  10.08f));
    return icon;
}

juce::Path magnifier()
{
    juce::Path ring, handle;
    ring.addEllipse (1.2f, 1.2f, 14.6f, 14.6f);
    // The start is about 7.8 from the ring's centre (8.5, 8.5), within the ring's stroke, which
    // covers radii 6.1 to 8.5, so handle and ring join.
    handle.startNewSubPath (14.0f, 14.0f);
    handle.lineTo (21.8f, 21.9f);
    auto icon = stroked (ring, 2.4f);
    icon.addPath (stroked (handle, 3.6f));
    return icon;
}

juce::Path initSheet()
{
    juce::Path sheet;
    sheet.startNewSubPath (4.0f, 1.0f);
    sheet.lineTo (26.0f, 1.0f);
    sheet.lineTo (26.0f, 21.0f);
    sheet.lineTo (19.0f, 29.0f);
    sheet.lineTo (4.0f, 29.0f);
    sheet.closeSubPath();
    // The folded corner: two edges that meet the outline where its corner is cut off.
    sheet.startNewSubPath (26.0f, 21.0f);
    sheet.lineTo (19.0f, 21.0f);
    sheet.lineTo (19.0f, 29.0f);
    auto icon = stroked (sheet, 1.6f);

    // "INIT" in block letters, 1.6 wide strokes, 7 high
    juce::Path letters;
    const float top = 8.0f, bottom = 15.0f;
    // Leaves the path's current point at (x1, y1), so further lineTo calls can extend the same
    // letter.
    auto stroke = [&] (float x0, float y0, float x1, float y1) {
        letters.startNewSubPath (x0, y0);
        letters.lineTo (x1, y1);
    };
    stroke (7.8f, top, 7.8f, bottom);                                   // I
    // Runs upwards so that it ends at the top left, where the diagonal of the N begins.
    stroke (10.6f, bottom, 10.6f, top);                                 // N
    letters.lineTo (14.4f, bottom);
    letters.lineTo (14.4f, top);
    stroke (17.2f, top, 17.2f, bottom);                                 // I
    stroke (19.6f, top, 23.6f, top);                                    // T
    stroke (21.6f, top, 21.6f, bottom);
    icon.addPath (stroked (letters, 1.5f));
    return icon;
}
} // namespace

juce::Path VelaLnF::buildIcon (int index)
{
    // Each outline is fitted into its design box, where callers expect it.
    static const juce::Rectangle<float> designBoxes[numIcons] = {
        { 0.0f, 0.0f, 12.0f, 12.0f },   { 0.0f, 0.0f, 12.0f, 12.0f },     { 0.0f, 0.0f, 12.0f, 11.5f },
        { 0.0f, 0.0f, 10.0f, 10.0f },   { 0.0f, 0.0f, 10.0f, 10.0f },     { 0.4f, 4.8f, 31.1f, 22.9f },
        { 0.3f, 4.6f, 31.1f, 23.0f },   { 0.15f, 0.31f, 9.6f, 9.77f },    { 0.0f, 0.0f, 23.6f, 23.7f },
        { 0.0f, 0.0f, 30.0f, 30.0f },
    };
    // Must come before the table lookup; numIcons itself is also rejected, and the caller gets an
    // empty path.
    if (index < 0 || index >= numIcons)
        return {};

    auto icon = drawIcon (index);
    // Scales evenly by the tighter side and centres the rest, so only the shape and proportions
    // from drawIcon count, not its position or size. The sheet of initIcon is 23.6 by 29.6 with
    // its stroke; in a 30 by 30 box it grows by 30 / 29.6, about 1.01, leaving about 3 free on the
    // left and right.
    icon.applyTransform (icon.getTransformToScaleToFit (designBoxes[index], true, juce::Justification::centred));
    return icon;
}

// Gives the outline in its own drawing coordinates, before buildIcon fits it. A new icon needs a
// case here, an enum entry before numIcons and a design box at the same position.
juce::Path VelaLnF::drawIcon (int index)
{
    switch (index)
    {
        case saveIcon: return floppy();
        case swapIcon: return swapArrows();
        case deleteIcon: return bin();
        case exportIcon: return exportArrow();
        case importIcon: return importArrow();
        case undoIcon: return undoArrow();
        case redoIcon:
        {
            auto p = undoArrow();
            // Mirrors the undo arrow: x becomes 31.7 - x, so the tip moves from 0.4 to 31.3 and
            // points right.
            p.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated (31.7f, -0.2f));
            return p;
        }
        case pinIcon: return pushPin();
        case searchIcon: return magnifier();
        case initIcon: return initSheet();
        default: return {};
    }
}
