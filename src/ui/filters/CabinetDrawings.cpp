/*
 * Builds line drawings of amplifiers, speaker grilles and a microphone as paths ready to be
 * filled. An amplifier or grille is collected in a Drawing, whose finish() turns its strokes into
 * outlines and merges them with the solid parts. The first request builds the whole set into one
 * static object. After that the public functions limit the model number and return references into
 * this set, which stay valid until the program ends.
 */
#include "ui/filters/CabinetDrawings.h"

#include <array>
#include <cmath>

namespace
{
using P = juce::Point<float>;
using R = juce::Rectangle<float>;

/** Outline strokes plus solid details, combined into one filled path. */
struct Drawing
{
    // lines holds centre lines that get their thickness in finish(), while solid holds shapes that
    // are filled as they are.
    juce::Path lines, solid;

    juce::Path finish (float thickness) const
    {
        juce::Path out;
        // Square caps run half a thickness past each end, so separate lines that meet at a right
        // angle close their corner.
        juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::square)
            .createStrokedPath (out, lines);
        out.addPath (solid);
        // Under the even-odd rule a spot covered twice, as where two hatch lines cross, would stay
        // empty.
        out.setUsingNonZeroWinding (true);
        return out;
    }

    void box (R r, float corner = 0.0f)
    {
        if (corner > 0.0f)
            lines.addRoundedRectangle (r, corner);
        else
            lines.addRectangle (r);
    }
    void line (P a, P b)
    {
        // Each line is a subpath of its own, so it is not joined to the one drawn before.
        lines.startNewSubPath (a);
        lines.lineTo (b);
    }
    void dot (P centre, float radius) { solid.addEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius); }
    void block (R r) { solid.addRectangle (r); }
    void ring (P centre, float radius) { lines.addEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius); }

    void knobRow (float x0, float x1, float y, int count, float radius)
    {
        // x0 and x1 are the centres of the first and last knob: 22 to 56 with six knobs puts them
        // 6.8 apart. A single knob sits in the middle, which also avoids dividing by zero.
        for (int i = 0; i < count; ++i)
            dot ({ count > 1 ? x0 + (x1 - x0) * (float) i / (float) (count - 1) : 0.5f * (x0 + x1), y }, radius);
    }
    void handle (float centreX, float top, float width)
    {
        // The corner radius is half the height, which rounds the ends fully. With top at 0.5 the
        // handle ends at 3.5, where the cases below it begin.
        lines.addRoundedRectangle (centreX - 0.5f * width, top, width, 3.0f, 1.5f);
    }
};

/** The part of the line through p with direction d that lies inside r (Liang-Barsky); false if none. */
bool clipLine (R r, P p, P d, P& a, P& b)
{
    // Points on the line are p + d * t, and the loop narrows t0..t1 to the stretch inside r. For a
    // 10 by 10 square at the origin, p = (-5, 0) and d = (1, 1), it ends at 5..10, which gives a =
    // (0, 5) and b = (5, 10).
    float t0 = -1.0e6f, t1 = 1.0e6f;
    // The distances of p inside the left, right, top and bottom edges, negative when p is beyond
    // that edge; s holds how fast d uses them up.
    const float q[] = { p.x - r.getX(), r.getRight() - p.x, p.y - r.getY(), r.getBottom() - p.y };
    const float s[] = { -d.x, d.x, -d.y, d.y };
    for (int i = 0; i < 4; ++i)
    {
        // The line runs parallel to this edge: it is either outside for its whole length or not
        // limited by the edge, and dividing by zero is avoided.
        if (s[i] == 0.0f)
        {
            if (q[i] < 0.0f)
                return false;
            continue;
        }
        const float t = q[i] / s[i];
        // A negative rate means that the line enters across this edge, so it raises the start;
        // otherwise the line leaves and the end is lowered.
        if (s[i] < 0.0f)
            t0 = juce::jmax (t0, t);
        else
            t1 = juce::jmin (t1, t);
    }
    // A line that merely touches a corner has t0 equal to t1 and counts as a miss.
    if (t0 >= t1)
        return false;
    a = p + d * t0;
    b = p + d * t1;
    return true;
}

/** Parallel lines across r with direction d, spaced `spacing` apart along the x axis. */
void hatch (Drawing& g, R r, P d, float spacing)
{
    // Slanted lines can enter through the sides, so the starting points on the top edge's line
    // reach beyond r both ways. At 45 degrees the height alone would do; clipLine() drops those
    // that miss. The spacing must be above zero or the loop would not end.
    const float reach = r.getWidth() + r.getHeight();
    for (float x = r.getX() - reach; x <= r.getRight() + reach; x += spacing)
    {
        P a, b;
        if (clipLine (r, { x, r.getY() }, d, a, b))
            g.line (a, b);
    }
}

//==============================================================================
juce::Path amplifierDrawing (int model)
{
    // Coordinates are in the drawing's own units. The widest frames start at x = 0.5, because the
    // stroke of 1.0 reaches half a unit outwards and so puts their outer edge at 0.
    Drawing g;
    switch (model)
    {
        case 0: // combo with a lettered badge
            g.handle (32.0f, 0.5f, 14.0f);
            g.box ({ 0.5f, 3.5f, 63.0f, 50.0f }, 3.0f);
            g.box ({ 3.0f, 6.5f, 58.0f, 10.0f }, 1.0f);
            g.knobRow (22.0f, 56.0f, 11.5f, 6, 1.4f);
            g.line ({ 6.0f, 14.0f }, { 7.0f, 9.0f }); // the badge's "M"
            g.line ({ 7.0f, 9.0f }, { 8.5f, 12.0f });
            g.line ({ 8.5f, 12.0f }, { 10.0f, 9.0f });
            g.line ({ 10.0f, 9.0f }, { 11.0f, 14.0f });
            g.line ({ 13.0f, 9.0f }, { 13.0f, 14.0f }); // and a "G"-ish hook
            g.line ({ 13.0f, 14.0f }, { 16.0f, 14.0f });
            g.line ({ 16.0f, 14.0f }, { 16.0f, 11.5f });
            break;
        case 1: // head with four knobs on a cabinet
            g.handle (33.0f, 0.5f, 16.0f);
            g.box ({ 2.5f, 3.5f, 61.0f, 20.0f }, 2.0f);
            g.box ({ 6.0f, 9.0f, 54.0f, 9.0f }, 1.0f);
            g.knobRow (24.0f, 54.0f, 13.5f, 4, 1.8f);
            g.block ({ 9.0f, 12.0f, 6.0f, 3.0f });
            // The head ends at 23.5 and the cabinet starts at 26, which leaves a gap of 1.5
            // between the two strokes.
            g.box ({ 0.5f, 26.0f, 65.0f, 36.5f }, 2.0f);
            break;
        case 2: // head with a control strip on a cabinet
            g.handle (32.0f, 0.5f, 14.0f);
            g.box ({ 0.5f, 3.5f, 63.0f, 21.0f }, 2.0f);
            g.box ({ 3.5f, 12.0f, 57.0f, 6.0f });
            g.knobRow (7.0f, 57.0f, 15.0f, 12, 0.9f);
            g.box ({ 0.5f, 28.0f, 63.0f, 33.5f }, 2.0f);
            break;
        case 3: // combo with four switches
            g.handle (31.0f, 0.5f, 14.0f);
            g.box ({ 0.5f, 3.5f, 61.0f, 48.0f }, 3.0f);
            g.box ({ 3.0f, 6.0f, 56.0f, 8.0f }, 1.0f);
            // The switches stand at x = 7, 12, 17 and 22, clear of the knobs, which begin at 34.
            for (int i = 0; i < 4; ++i)
                g.block ({ 7.0f + 5.0f * (float) i, 8.0f, 2.0f, 4.0f });
            g.knobRow (34.0f, 54.0f, 10.0f, 3, 1.5f);
            break;
        case 4: // combo with a row of seven knobs
            g.handle (31.5f, 0.5f, 14.0f);
            g.box ({ 0.5f, 3.5f, 62.0f, 49.0f }, 3.0f);
            g.box ({ 3.0f, 6.0f, 57.0f, 10.0f }, 1.0f);
            g.knobRow (8.0f, 55.0f, 11.0f, 7, 1.6f);
            break;
        case 5: // combo with a single-stroke badge
            g.handle (30.5f, 0.5f, 14.0f);
            g.box ({ 0.5f, 3.5f, 60.0f, 46.0f }, 3.0f);
            // An open curve goes straight into lines, so finish() strokes it and its inside stays
            // empty.
            g.lines.startNewSubPath (5.0f, 9.0f); // the badge: one swoosh
            g.lines.cubicTo (8.0f, 5.0f, 12.0f, 10.0f, 18.0f, 6.5f);
            g.knobRow (36.0f, 56.0f, 7.5f, 5, 1.1f);
            break;
        case 6: // head with four knobs on a cabinet on feet
            g.handle (30.5f, 0.5f, 14.0f);
            g.box ({ 0.5f, 3.5f, 60.0f, 17.0f }, 2.0f);
            g.knobRow (30.0f, 54.0f, 12.0f, 4, 1.8f);
            g.box ({ 5.0f, 9.0f, 14.0f, 6.0f }, 1.0f);
            g.box ({ 0.5f, 23.0f, 60.0f, 33.0f }, 1.5f);
            // The feet start at 56, on the lower edge of the cabinet (23 + 33).
            g.block ({ 3.0f, 56.0f, 6.0f, 3.5f });
            g.block ({ 52.0f, 56.0f, 6.0f, 3.5f });
            break;
        case 7: // combo with a display window and ten knobs
            g.handle (33.5f, 0.5f, 16.0f);
            g.box ({ 0.5f, 3.5f, 66.0f, 51.0f }, 3.0f);
            // The control panel lies at the bottom of this case. Its window ends at 17.5, before
            // the first knob at 22.
            g.box ({ 3.0f, 39.0f, 61.0f, 13.0f }, 1.0f);
            g.box ({ 5.5f, 41.5f, 12.0f, 8.0f });
            g.block ({ 7.5f, 43.5f, 8.0f, 1.0f });
            g.knobRow (22.0f, 60.0f, 45.5f, 10, 1.3f);
            break;
        case 8: // small head with four knobs on a tall cabinet (bass amplifier)
            g.handle (19.0f, 0.5f, 10.0f);
            g.box ({ 0.5f, 3.5f, 38.0f, 12.0f }, 1.5f);
            g.knobRow (9.0f, 32.0f, 9.5f, 4, 1.5f);
            g.box ({ 0.5f, 18.5f, 38.0f, 38.0f }, 1.5f);
            break;
        // Numbers without a case of their own land here too, so the function gives a drawing for
        // whatever number it gets.
        default: // 9: head with a field of small knobs on a tall cabinet (bass amplifier)
            g.box ({ 0.5f, 0.5f, 36.0f, 12.5f }, 1.5f);
            for (int row = 0; row < 2; ++row)
                g.knobRow (5.0f, 32.0f, 4.5f + 4.0f * (float) row, 8, 0.8f);
            // The head ends at 13, so the two strokes, each reaching half a unit, meet at 13.5
            // without a gap.
            g.box ({ 0.5f, 14.0f, 36.0f, 37.5f }, 1.5f);
            break;
    }
    return g.finish (1.0f);
}

//==============================================================================
juce::Path grilleDrawing (int model)
{
    Drawing g;
    // Draws the frame and returns the area one unit inside it, so a pattern limited to that area
    // stops short of the frame. Cases that ignore the result place their pattern by fixed numbers.
    const auto framed = [&g] (R r) {
        g.box (r);
        return r.reduced (1.0f);
    };
    switch (model)
    {
        case 0: // diamond lattice
        {
            const auto inner = framed ({ 0.0f, 0.0f, 54.0f, 29.0f });
            // Both hatches start from the same points on the top edge and lean opposite ways,
            // which makes diamonds 5 units wide and high.
            hatch (g, inner, { 1.0f, 1.0f }, 5.0f);
            hatch (g, inner, { -1.0f, 1.0f }, 5.0f);
            break;
        }
        case 1: // slanted vertical slats
        {
            framed ({ 0.0f, 0.0f, 56.8f, 27.0f });
            // Each slat is 1.6 wide and leans 2 units to the right at its top. The last one starts
            // at x = 51, so its upper corner ends at 54.6, inside the frame.
            for (float x = 3.0f; x + 4.0f < 56.0f; x += 4.0f)
                g.solid.addQuadrilateral (x + 2.0f, 1.5f, x + 3.6f, 1.5f, x + 1.6f, 25.5f, x, 25.5f);
            break;
        }
        case 2: // fine dot grid
            framed ({ 0.0f, 0.0f, 50.0f, 24.0f });
            // The columns run from 2.5 to 47.5, which leaves the same margin at both sides of the
            // 50 wide frame.
            for (float y = 2.5f; y < 22.0f; y += 2.5f)
                for (float x = 2.5f; x < 48.0f; x += 2.5f)
                    g.dot ({ x, y }, 0.55f);
            break;
        case 3: // woven square grid: over and under in turn
        {
            const auto inner = framed ({ 0.0f, 0.0f, 52.0f, 31.0f });
            for (float y = inner.getY() + 1.5f; y < inner.getBottom(); y += 3.0f)
                g.line ({ inner.getX(), y }, { inner.getRight(), y });
            int n = 0;
            // Blocks are 3 tall with gaps of 3, and odd columns start 3 lower. The first column
            // covers the horizontal lines at 2.5 and 8.5, its neighbour the one at 5.5, so the
            // threads seem to alternate.
            for (float x = inner.getX() + 1.5f; x < inner.getRight(); x += 3.0f, ++n)
                for (float y = inner.getY() + (float) (n % 2) * 3.0f; y < inner.getBottom() - 1.0f; y += 6.0f)
                    g.block ({ x - 0.6f, y, 1.2f, 3.0f });
            break;
        }
        case 4: // dense square grid
        {
            const auto inner = framed ({ 0.0f, 0.0f, 54.0f, 31.0f });
            // Starting one step in and stopping before the far edge keeps grid lines off the
            // border of the inner area.
            for (float x = inner.getX() + 2.0f; x < inner.getRight(); x += 2.0f)
                g.line ({ x, inner.getY() }, { x, inner.getBottom() });
            for (float y = inner.getY() + 2.0f; y < inner.getBottom(); y += 2.0f)
                g.line ({ inner.getX(), y }, { inner.getRight(), y });
            break;
        }
        case 5: // staggered bars, brick-like
        {
            const auto inner = framed ({ 0.0f, 0.0f, 51.0f, 34.0f });
            int row = 0;
            // A row takes 2.4 plus a gap of 1, a bar 5 plus a gap of 1. Odd rows begin half a
            // pitch of 3 further left, which staggers the joints.
            for (float y = inner.getY() + 0.8f; y + 2.4f < inner.getBottom(); y += 3.4f, ++row)
                for (float x = inner.getX() + 0.8f - (row % 2 == 0 ? 0.0f : 3.0f); x < inner.getRight() - 1.0f; x += 6.0f)
                {
                    // Cuts the bars that stick out at the sides: in odd rows the first runs from
                    // -1.2 to 3.8 and is trimmed to start at 1.8.
                    const auto bar = R (x, y, 5.0f, 2.4f).getIntersection (inner.reduced (0.8f));
                    if (! bar.isEmpty())
                        g.block (bar);
                }
            break;
        }
        case 6: // dot field with a blank centre
        {
            const auto inner = framed ({ 0.0f, 0.0f, 57.0f, 28.0f });
            const auto centre = inner.getCentre();
            for (float y = 2.6f; y < 26.0f; y += 2.6f)
                for (float x = 2.6f; x < 55.0f; x += 2.6f)
                {
                    // Dots inside an ellipse with half axes of 14 and 8 are left out, which makes
                    // room for the ring of radius 6. Near the middle column the dot at y = 5.2
                    // gives v = -1.1 and is drawn, while the one at 7.8 gives about -0.78 and is
                    // skipped.
                    const float u = (x - centre.x) / 14.0f, v = (y - centre.y) / 8.0f;
                    if (u * u + v * v > 1.0f)
                        g.dot ({ x, y }, 0.6f);
                }
            g.ring (centre, 6.0f);
            break;
        }
        case 7: // herringbone frame
        {
            const auto outer = R (0.0f, 0.0f, 57.0f, 30.0f);
            g.box (outer);
            g.box (outer.reduced (4.0f));
            // Draws a zigzag from `from` to `to`, along x when across is set and otherwise along
            // y, where the argument y serves as the x position. Only whole chevrons of 3 units are
            // drawn: 1 to 56 holds 18 and ends at 55.
            const auto chevrons = [&g] (float from, float to, float y, bool across) {
                for (float t = from; t + 3.0f <= to; t += 3.0f)
                {
                    if (across)
                    {
                        g.line ({ t, y }, { t + 1.5f, y + 1.5f });
                        g.line ({ t + 1.5f, y + 1.5f }, { t + 3.0f, y });
                    }
                    else
                    {
                        g.line ({ y, t }, { y + 1.5f, t + 1.5f });
                        g.line ({ y + 1.5f, t + 1.5f }, { y, t + 3.0f });
                    }
                }
            };
            chevrons (1.0f, 56.0f, 1.2f, true);
            chevrons (1.0f, 56.0f, 27.2f, true);
            // The side bands start at 5, below the top band, which ends at 4.
            chevrons (5.0f, 25.0f, 1.2f, false);
            chevrons (5.0f, 25.0f, 54.2f, false);
            // The direction is vertical, so starting points left or right of the area are dropped
            // by the parallel test in clipLine().
            hatch (g, outer.reduced (5.0f), { 0.0f, 1.0f }, 2.5f);
            break;
        }
        case 8: // four speakers, two by two
            g.box ({ 0.0f, 0.0f, 35.0f, 33.0f });
            for (const auto c : { P { 9.0f, 8.5f }, P { 26.0f, 8.5f }, P { 9.0f, 24.5f }, P { 26.0f, 24.5f } })
            {
                g.ring (c, 7.0f);
                g.ring (c, 5.0f);
                g.dot (c, 2.0f);
            }
            break;
        default: // 9: one large speaker
        {
            const P c { 18.5f, 18.0f };
            g.ring (c, 16.0f);
            g.ring (c, 13.0f);
            g.ring (c, 9.0f);
            g.dot (c, 5.0f);
            break;
        }
    }
    return g.finish (0.6f);
}

juce::Path microphoneDrawing()
{
    juce::Path mic;
    const P head { 4.5f, 13.5f }, tail { 23.5f, 1.5f };
    // The unit vector from head to tail, about (0.85, -0.53). Its perpendicular, across, lets the
    // handle be given by half widths whatever its slant.
    const auto along = (tail - head) / head.getDistanceFrom (tail);
    const P across { -along.y, along.x };
    const auto neck = head + along * 3.5f;
    mic.addEllipse (head.x - 4.3f, head.y - 4.3f, 8.6f, 8.6f);
    // The handle tapers from 4.8 wide at the neck to 2.4 at the tail.
    mic.addQuadrilateral (neck.x + across.x * 2.4f, neck.y + across.y * 2.4f, tail.x + across.x * 1.2f,
                          tail.y + across.y * 1.2f, tail.x - across.x * 1.2f, tail.y - across.y * 1.2f,
                          neck.x - across.x * 2.4f, neck.y - across.y * 2.4f);
    mic.addEllipse (tail.x - 1.3f, tail.y - 1.3f, 2.6f, 2.6f);
    mic.setUsingNonZeroWinding (true);
    return mic;
}

struct Drawings
{
    std::array<juce::Path, CabinetDrawings::numModels> amplifiers, grilles;
    juce::Path microphone;

    Drawings()
    {
        // Both arrays are filled for the same model numbers, so one limited row number is valid
        // for either.
        for (int m = 0; m < CabinetDrawings::numModels; ++m)
        {
            amplifiers[(size_t) m] = amplifierDrawing (m);
            grilles[(size_t) m] = grilleDrawing (m);
        }
        microphone = microphoneDrawing();
    }
};

// The first call for a single drawing pays for building them all; later calls just hand out the
// finished paths.
const Drawings& drawings()
{
    static const Drawings instance; // built on first use, thread-safe
    return instance;
}

// Numbers out of range show the nearest model. The limit has to come before the cast, which would
// turn -1 into a huge index.
size_t modelRow (int model) { return (size_t) juce::jlimit (0, CabinetDrawings::numModels - 1, model); }
} // namespace

namespace CabinetDrawings
{
const juce::Path& amplifier (int model) { return drawings().amplifiers[modelRow (model)]; }
const juce::Path& grille (int model) { return drawings().grilles[modelRow (model)]; }
const juce::Path& microphone() { return drawings().microphone; }
} // namespace CabinetDrawings
