/*
 * Shows and changes the filter routing through a button, with the current diagram between two
 * arrows, and a popup menu with an option for each routing on offer. Diagrams come from a table of
 * fixed coordinates, are joined with the digits of an order and then scaled to fit. A choice
 * writes the routing parameter and nothing else; the update() methods read it back, and the marked
 * option and the button's diagram follow from that. In the button, mouseMove() stores the zone
 * that paint() and mouseDown() use.
 */
#include "ui/filters/RoutingButton.h"

#include "params/VelaParam.h"
#include "ui/artwork/Artwork.h"
#include "ui/controls/ClickModifiers.h"
#include "ui/filters/SlotColourIds.h"
#include "ui/shell/ImageLayers.h"
#include "ui/shell/PopupDisplay.h"

#include <cmath>

namespace
{
using filterui::slotColour;

constexpr int numRoutings = 5;
constexpr float circleSize = 13.5f;

using Points = std::vector<juce::Point<float>>;

// Needs at least one point, since front() on an empty list is undefined.
juce::Path polyline (const Points& points)
{
    juce::Path p;
    p.startNewSubPath (points.front());
    for (size_t i = 1; i < points.size(); ++i)
        p.lineTo (points[i]);
    return p;
}

struct RoutingShape
{
    // Top-left corners, not centres: { 9.25, 13.25 } with a size of 13.5 has its centre at (16,
    // 20).
    juce::Point<float> circles[3];
    std::vector<Points> brackets; // corners rounded
    std::vector<Points> lines;    // straight
};

const RoutingShape& shapeFor (int routing)
{
    // In order: three in a row; three in parallel; one feeding two in parallel; two in parallel
    // feeding one; a row of two in parallel with the third. Line ends must meet the circle edges:
    // in the first shape 9.25 + 13.5 = 22.75 is where the second line starts. The table is built
    // on the first call and kept, so returned references stay valid.
    static const RoutingShape shapes[numRoutings] = {
        { { { 9.25f, 13.25f }, { 25.25f, 13.25f }, { 41.25f, 13.25f } },
          {},
          { { { 3, 20 }, { 9.25f, 20 } }, { { 22.75f, 20 }, { 25.25f, 20 } }, { { 38.75f, 20 }, { 41.25f, 20 } },
            { { 54.75f, 20 }, { 61, 20 } } } },
        { { { 14.37f, 3.25f }, { 25.25f, 13.25f }, { 36.13f, 23.25f } },
          { { { 14.37f, 10 }, { 9.6f, 10 }, { 9.6f, 30 }, { 36.13f, 30 } },
            { { 27.87f, 10 }, { 54.4f, 10 }, { 54.4f, 30 }, { 49.63f, 30 } } },
          { { { 3, 20 }, { 25.25f, 20 } }, { { 38.75f, 20 }, { 61, 20 } } } },
        { { { 9.25f, 13.25f }, { 31.65f, 3.25f }, { 31.65f, 23.25f } },
          { { { 16, 13.25f }, { 16, 10 }, { 31.65f, 10 } }, { { 16, 26.75f }, { 16, 30 }, { 31.65f, 30 } },
            { { 45.15f, 10 }, { 54.4f, 10 }, { 54.4f, 30 }, { 45.15f, 30 } } },
          { { { 3, 20 }, { 9.25f, 20 } }, { { 54.4f, 20 }, { 61, 20 } } } },
        { { { 18.85f, 3.25f }, { 18.85f, 23.25f }, { 41.25f, 13.25f } },
          { { { 18.85f, 10 }, { 9.6f, 10 }, { 9.6f, 30 }, { 18.85f, 30 } },
            { { 32.35f, 10 }, { 48, 10 }, { 48, 13.25f } }, { { 32.35f, 30 }, { 48, 30 }, { 48, 26.75f } } },
          { { { 3, 20 }, { 9.6f, 20 } }, { { 54.75f, 20 }, { 61, 20 } } } },
        { { { 14.37f, 3.25f }, { 36.13f, 3.25f }, { 25.25f, 23.25f } },
          { { { 14.37f, 10 }, { 9.6f, 10 }, { 9.6f, 30 }, { 25.25f, 30 } },
            { { 49.63f, 10 }, { 54.4f, 10 }, { 54.4f, 30 }, { 38.75f, 30 } } },
          { { { 27.87f, 10 }, { 36.13f, 10 } }, { { 3, 20 }, { 9.6f, 20 } }, { { 54.4f, 20 }, { 61, 20 } } } },
    };
    // An index outside 0..4 gets the nearest shape.
    return shapes[juce::jlimit (0, numRoutings - 1, routing)];
}

// x0 is the side of the open ends and x1 the tip, so x1 below x0 points left. cy is the top of the
// arrow, not its middle: the tip lies 4.25 lower. The result is the outline of the stroke, ready
// to be filled.
juce::Path chevron (float x0, float x1, float cy)
{
    juce::Path line;
    line.startNewSubPath (x0, cy);
    line.lineTo (x1, cy + 4.25f);
    line.lineTo (x0, cy + 8.5f);
    juce::Path stroked;
    juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (stroked, line);
    return stroked;
}
} // namespace

void buildRoutingDiagrams (RoutingDiagrams& d)
{
    juce::Path heads;
    heads.addTriangle (1.5f, 16.0f, 5.5f, 20.0f, 1.5f, 24.0f);
    heads.addTriangle (58.5f, 16.0f, 62.5f, 20.0f, 58.5f, 24.0f);
    heads = heads.createPathWithRoundedCorners (1.0f);

    // Clearing first makes a repeated call replace the diagrams instead of adding to them.
    d.paths.clear();
    d.numberAreas.clear();
    for (int r = 0; r < numRoutings; ++r)
    {
        const auto& shape = shapeFor (r);
        juce::Path lines;
        for (const auto& b : shape.brackets)
            lines.addPath (polyline (b));
        // Rounding works on the whole path, so the straight lines and circles are added after it.
        lines = lines.createPathWithRoundedCorners (4.0f);
        for (const auto& l : shape.lines)
            lines.addPath (polyline (l));

        std::vector<juce::Rectangle<float>> areas;
        for (const auto& c : shape.circles)
        {
            areas.push_back ({ c.x, c.y, circleSize, circleSize });
            lines.addEllipse (areas.back());
        }

        juce::Path stroked;
        juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (stroked, lines);
        // The arrow heads join after the stroking, so they stay solid instead of turning into
        // outlines.
        stroked.addPath (heads);
        d.paths.push_back (stroked);
        d.numberAreas.push_back (areas);
    }

    // The position in this list is the order's index, and character k goes into circle k: order 3
    // on the first routing reads 2, 3, 1 from left to right.
    d.orderLabels = { "123", "132", "213", "231", "312", "321" };
}

// Returns an empty path when an index is out of range or the diagrams are not built yet. The
// digits become outlines in the same path as the lines, so both scale together and take one
// colour.
juce::Path buildRoutingOptionIcon (const RoutingDiagrams& d, int routing, int order)
{
    juce::Path result;
    if (routing < 0 || routing >= (int) d.paths.size() || routing >= (int) d.numberAreas.size() || order < 0
        || order >= (int) d.orderLabels.size())
        return result;

    const auto& label = d.orderLabels[(size_t) order];
    const auto& areas = d.numberAreas[(size_t) routing];
    juce::GlyphArrangement glyphs;
    for (int k = 0; k < 3 && k < (int) areas.size(); ++k)
    {
        const auto& a = areas[(size_t) k];
        glyphs.addFittedText (juce::Font (14.0f), label.substring (k, k + 1), a.getX(), a.getY(), a.getWidth(), a.getHeight(),
                              juce::Justification::centred, 1);
    }
    glyphs.createPath (result);
    result.addPath (d.paths[(size_t) routing]);
    return result;
}

//==============================================================================
FilterRoutingOption::FilterRoutingOption (VelaParam* param, int value, juce::Path&& diagram)
    : routingParam (param), routing (value), sourceDiagram (std::move (diagram))
{
}

void FilterRoutingOption::resized()
{
    colourSlots.refreshAll();
    const auto base = slotColour (colourSlots, 0x09901001);
    // Options that are not selected are drawn with half the saturation.
    dimColour = base.withSaturation (base.getSaturation() * 0.5f);
    framePath.clear();
    framePath.addRoundedRectangle (1.0f, 1.0f, juce::jmax ((float) getWidth() - 2.0f, 0.0f),
                                   juce::jmax ((float) getHeight() - 2.0f, 0.0f), 5.0f);
    frameOutline.clear();
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (frameOutline, framePath);

    // Scaling starts from the untouched source each time, so rounding errors do not add up over
    // repeated resizing.
    diagramPath = sourceDiagram;
    // Leaves 4 at each side, 5 above and 3 below.
    const juce::Rectangle<float> fit (4.0f, 5.0f, (float) getWidth() - 8.0f, (float) getHeight() - 8.0f);
    if (! diagramPath.isEmpty() && fit.getWidth() > 0.0f && fit.getHeight() > 0.0f)
        diagramPath.applyTransform (diagramPath.getTransformToScaleToFit (fit, true, juce::Justification::centred));
}

void FilterRoutingOption::paint (juce::Graphics& g)
{
    const auto base = slotColour (colourSlots, 0x09901001);
    if (hovered)
    {
        g.setColour (base.withAlpha ((juce::uint8) 0x0d));
        g.fillPath (framePath);
    }
    g.setColour (selected ? base : dimColour);
    g.fillPath (diagramPath);
    if (selected)
    {
        g.setColour (base);
        g.fillPath (frameOutline);
    }
}

void FilterRoutingOption::mouseEnter (const juce::MouseEvent&)
{
    if (! hovered)
    {
        hovered = true;
        repaint();
    }
}

void FilterRoutingOption::mouseExit (const juce::MouseEvent&)
{
    if (hovered)
    {
        hovered = false;
        repaint();
    }
}

void FilterRoutingOption::mouseDown (const juce::MouseEvent&)
{
    // Writes just the parameter. The highlight follows when FilterRoutingMenu::update() reads the
    // new value.
    if (routingParam != nullptr)
        routingParam->setRealValueWithGesture ((float) routing);
}

//==============================================================================
FilterRoutingMenu::FilterRoutingMenu (VelaParam* param, int orderIndex) : routingParam (param), order (orderIndex)
{
    setName ("filterRoutingMenu");
    // Setting the size runs resized() before there are any options; the update (true) at the end
    // of the constructor lays them out.
    setSize (362, 62);
    setWantsKeyboardFocus (true);
    buildRoutingDiagrams (diagrams);

    // The parameter's maximum can offer fewer routings than the table holds: a maximum of 2 gives
    // three options. Without a parameter all five appear.
    const int maxRouting = param != nullptr ? juce::jlimit (0, numRoutings - 1, (int) param->maximum) : numRoutings - 1;
    for (int v = 0; v <= maxRouting; ++v)
    {
        options.push_back (std::make_unique<FilterRoutingOption> (param, v, buildRoutingOptionIcon (diagrams, v, order)));
        addAndMakeVisible (*options.back());
    }
    update (true);
}

void FilterRoutingMenu::resized()
{
    colourSlots.refreshAll();
    const float w = (float) getWidth(), h = (float) getHeight();
    contentArea = { 1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f) };
    innerPath.clear();
    innerPath.addRoundedRectangle (contentArea, 5.0f);
    outerPath.clear();
    outerPath.addRoundedRectangle (0.0f, 0.0f, w, h, 5.0f);

    // Covers the early call from the constructor, and the division below needs at least one
    // option.
    if (options.empty())
        return;
    // At the constructor's width of 362, five options get 72 each and start at 1, 73, 145, 217 and
    // 289. Each start is rounded from the exact product, so rounding errors do not build up along
    // the row.
    const float d = contentArea.getWidth() / (float) options.size();
    for (size_t i = 0; i < options.size(); ++i)
        options[i]->setBounds (juce::roundToInt (1.0f + (float) i * d), 1, juce::roundToInt (juce::jmax (d, 0.0f)),
                               juce::roundToInt (contentArea.getHeight()));
}

void FilterRoutingMenu::paint (juce::Graphics& g)
{
    g.setColour (slotColour (colourSlots, 0x09905002));
    g.fillPath (outerPath);
    // The inner shape covers the outer one except for a rim 1 unit wide, which remains as the
    // border.
    g.setColour (slotColour (colourSlots, 0x09906002));
    g.fillPath (innerPath);
}

bool FilterRoutingMenu::update (bool force)
{
    const int sel = filterui::roundedIndex (routingParam, 0);
    if (! force && sel == selectedRouting)
        return false;
    selectedRouting = sel;
    for (size_t i = 0; i < options.size(); ++i)
    {
        const bool on = (int) i == sel;
        // Just the options whose state flips are repainted, which on a change of choice means the
        // old and the new one.
        if (options[i]->selected != on)
        {
            options[i]->selected = on;
            options[i]->repaint();
        }
    }
    resized();
    return true;
}

//==============================================================================
FilterRoutingButton::FilterRoutingButton (PopupDisplay* host, VelaParam* routingP, VelaParam* orderP)
    : popupHost (host), routingParam (routingP), orderParam (orderP), hoverImage (Artwork::routingHover())
{
    routing = routingP != nullptr ? (int) routingP->get() : 0;
    order = orderP != nullptr ? (int) orderP->get() : 0;
    // Must come before update (true), which takes its icon from these diagrams.
    buildRoutingDiagrams (diagrams);
    if (routingP != nullptr)
        getProperties().set ("pIndex", routingP->getParameterIndex());
    update (true);
}

bool FilterRoutingButton::isMenuShown() const
{
    // The host may be showing a different popup, so the name has to match as well.
    return popupHost != nullptr && popupHost->isShowing() && popupHost->getLastPopupName() == popupName;
}

void FilterRoutingButton::fitDiagram()
{
    // The icon is rebuilt from the unscaled diagrams each time. Clamping picks the nearest valid
    // one, where buildRoutingOptionIcon would return an empty path for an index out of range.
    diagramPath = buildRoutingOptionIcon (diagrams, juce::jlimit (0, numRoutings - 1, routing), juce::jlimit (0, 5, order));
    if (! diagramPath.isEmpty() && diagramArea.getWidth() > 0.0f && diagramArea.getHeight() > 0.0f)
        diagramPath.applyTransform (diagramPath.getTransformToScaleToFit (diagramArea, true, juce::Justification::centred));
}

void FilterRoutingButton::resized()
{
    colourSlots.refreshAll();
    const float w = (float) getWidth(), h = (float) getHeight();
    // At width 120 the diagram spans 36 to 84, the left arrow's tip is at 18 and the right arrow's
    // at 102, so both tips are 18 from their edge.
    diagramArea = { (w - 48.0f) / 2.0f, 1.0f, 48.0f, h };
    const float lx = diagramArea.getX() - 18.0f, cy = h / 2.0f - 2.75f, rx = diagramArea.getRight() + 13.0f;
    previousArrowPath = chevron (lx + 5.0f, lx, cy);
    nextArrowPath = chevron (rx, rx + 5.0f, cy);

    arrowColours[0] = slotColour (colourSlots, 0x0990a001);
    arrowColours[1] = slotColour (colourSlots, 0x09901001);
    diagramColours[0] = slotColour (colourSlots, 0x09901001);
    diagramColours[1] = slotColour (colourSlots, 0x09901003);
    fitDiagram();
}

bool FilterRoutingButton::update (bool force)
{
    const int r = filterui::roundedIndex (routingParam, 0), o = filterui::roundedIndex (orderParam, 0);
    const bool open = isMenuShown();
    // The menu's state is compared along with the two values, so opening or closing it also counts
    // as a change.
    if (! force && r == routing && o == order && open == popupOpen)
        return false;
    routing = r;
    order = o;
    popupOpen = open;
    fitDiagram();
    return true;
}

void FilterRoutingButton::mouseMove (const juce::MouseEvent& e)
{
    const int x = e.x;
    // Zone 1 is left of the diagram, 2 is right of it and 0 is on it, edges included; mouseExit()
    // sets -1. A click acts on the zone stored here, not on its own position.
    hoverZone = (float) x < diagramArea.getX() ? 1 : ((float) x > diagramArea.getRight() ? 2 : 0);
    repaint();
}

void FilterRoutingButton::mouseExit (const juce::MouseEvent&)
{
    hoverZone = -1;
    repaint();
}

void FilterRoutingButton::paint (juce::Graphics& g)
{
    // The hover layer stays while the menu is open, even after the pointer has left the button.
    if (hoverZone >= 0 || popupOpen)
        drawImageLayer (g, hoverImage, 0.5f);
    g.setColour (diagramColours[hoverZone == 0 ? 1 : 0]);
    g.fillPath (diagramPath);
    g.setColour (arrowColours[hoverZone == 1 ? 1 : 0]);
    g.fillPath (previousArrowPath);
    g.setColour (arrowColours[hoverZone == 2 ? 1 : 0]);
    g.fillPath (nextArrowPath);
}

void FilterRoutingButton::mouseDown (const juce::MouseEvent& e)
{
    // Learn clicks must not also change the routing, and without a parameter there is nothing to
    // choose or step.
    if (clicks::isLearnClick (e) || routingParam == nullptr)
        return;

    if (hoverZone == 0)
    {
        if (popupOpen || popupHost == nullptr)
            return;
        std::unique_ptr<juce::Component> menu = std::make_unique<FilterRoutingMenu> (routingParam, juce::jlimit (0, 5, order));
        popupHost->setAlwaysOnTop (true);
        popupHost->show (popupName, menu, { 532, 33 }, true);
        // Picks up the open state at once, so the highlight does not wait for a later update.
        if (update (false))
            repaint();
    }
    else if (hoverZone == 1 || hoverZone == 2)
    {
        const double lo = routingParam->minimum, hi = routingParam->maximum;
        // Steps from the parameter's present value rather than the stored routing, which may be
        // older.
        double v = (double) filterui::roundedIndex (routingParam, 0) + (hoverZone == 2 ? 1.0 : -1.0);
        // Wraps at both ends: with a range of 0 to 4, next from 4 gives 5 and so 0, and previous
        // from 0 gives -1 and so 4.
        if (v < lo)
            v = hi;
        if (v > hi)
            v = lo;
        routingParam->setRealValueWithGesture ((float) v);
    }
}
