/*
 * Turns mouse input on the tab into a new extent for the panel. A press records the panel's
 * bounds, a drag derives position, isOpen and openSize from them, and a release without a drag
 * flips the state through setOpen. Both routes end in announce, which has the parent lay out at
 * once and tells listeners later. The shapes are rebuilt on a resize, and paint only picks among
 * them.
 */
#include "ui/shell/DrawerHandle.h"

namespace
{
juce::Path roundedTriangle (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
{
    juce::Path t;
    t.addTriangle (a, b, c);
    return t.createPathWithRoundedCorners (2.0f);
}
} // namespace

DrawerHandle::DrawerHandle (const juce::String& name, juce::Component& drawer, int orientationToUse)
    : juce::Component (name), target (&drawer), orientation (orientationToUse)
{
    // paint chooses its shapes by hover state, so the pointer entering or leaving must cause a
    // repaint.
    setRepaintsOnMouseActivity (true);
}

int DrawerHandle::parentWidth() const
{
    if (auto* parent = getParentComponent())
        return parent->getWidth();
    return juce::Desktop::getInstance().getDisplays().getTotalBounds (true).getWidth();
}

int DrawerHandle::closedPosition() const
{
    switch (orientation)
    {
        // An upward panel leaves a strip of minSize: with its bottom at 468 and minSize 10 it
        // closes to 458. The others close completely.
        case 1:  return target->getBottom() - minSize;
        case 2:  return 0;
        default: return parentWidth();
    }
}

void DrawerHandle::announce()
{
    // The parent's own size has not changed, so JUCE would not call resized() by itself.
    if (auto* parent = getParentComponent())
        parent->resized();
    changeBroadcaster.sendUpdateAsync();
}

void DrawerHandle::restoreState (int size, bool open)
{
    openSize = size;
    isOpen = open;
    position = open ? size : closedPosition();
}

void DrawerHandle::setOpen (bool open, bool notify)
{
    isOpen = open;
    if (open)
        position = openSize;
    else
    {
        // Taken from the panel as laid out now, so that the next opening returns to it.
        openSize = orientation == 1 ? target->getY() : orientation == 2 ? target->getWidth() : target->getX();
        position = closedPosition();
    }
    if (notify)
        announce();
}

void DrawerHandle::mouseDown (const juce::MouseEvent&)
{
    // Drag offsets count from the press, so they are added to these fixed bounds; adding them to
    // the moving panel would count the same movement repeatedly.
    startBounds = target->getBounds();
    lastDelta = 0;
}

void DrawerHandle::mouseDrag (const juce::MouseEvent& e)
{
    const auto offset = e.getOffsetFromDragStart();
    const int delta = orientation == 1 ? offset.y : offset.x;
    const int base = orientation == 1 ? startBounds.getY() : orientation == 2 ? startBounds.getWidth() : startBounds.getX();
    if (delta == lastDelta)
        return;
    lastDelta = delta;
    const int v = base + delta;
    if (v == position)
        return;

    bool open = false;
    int restore = 0;
    if (orientation == 1)
    {
        const int bottom = target->getBottom();
        // With bottom 468, minSize 10 and maxSize 300, v = 400 is kept, 100 is held at 168, and
        // 460 snaps shut to 458.
        open = v < bottom - minSize;
        position = open ? std::max (v, bottom - maxSize) : bottom - minSize;
        restore = startBounds.getY();
    }
    else if (orientation == 2)
    {
        // At the default limits a width of 200 dragged by 150 stops at 300; dragged by -195 it
        // gives 5, which closes to 0.
        open = v > minSize;
        position = open ? std::min (v, maxSize) : 0;
        restore = startBounds.getWidth();
    }
    else
    {
        const int p = parentWidth();
        open = v < p - minSize;
        // With p = 960 and the default limits, v = 500 is held at 660 and v = 955 closes to 960.
        position = open ? juce::jlimit (p - maxSize, p, v) : p;
        restore = startBounds.getX();
    }
    isOpen = open;
    // A panel dragged shut remembers its extent at the press, not the last small one before it
    // snapped.
    openSize = open ? position : restore;
    announce();
}

void DrawerHandle::mouseUp (const juce::MouseEvent& e)
{
    // A drag has already set the state; toggling here as well would reverse it.
    if (! e.mouseWasDraggedSinceMouseDown())
        setOpen (! isOpen, true);
}

void DrawerHandle::paint (juce::Graphics& g)
{
    g.setColour (handleColour);
    if (isMouseOverOrDragging (true))
    {
        g.fillPath (hoverTab);
        g.setColour (hoverColour);
        g.fillPath (isOpen ? openArrow : closedArrow);
    }
    else
    {
        g.fillPath (idleTab);
        g.setColour (gripColour);
        g.fillPath (grip);
    }
}

void DrawerHandle::updatePaths()
{
    // The tab outlines are appended to, so without this the old ones would remain after a resize.
    for (auto* p : { &hoverTab, &closedArrow, &openArrow, &idleTab, &grip })
        p->clear();

    const float W = (float) getWidth(), H = (float) getHeight(), w2 = W / 2.0f, h2 = H / 2.0f;
    using P = juce::Point<float>;
    juce::Path lines;

    if (orientation == 1)
    {
        // The idle tab is 40 long and one more than half the height deep: H = 12 gives k = 7. The
        // hover tab uses the full height.
        const float k = h2 + 1.0f;
        idleTab.startNewSubPath (w2 - 20.0f, 0.0f);
        idleTab.quadraticTo (w2 - 20.0f, k, w2 - 20.0f + k, k);
        idleTab.lineTo (w2 + 20.0f - k, k);
        idleTab.quadraticTo (w2 + 20.0f, k, w2 + 20.0f, 0.0f);
        idleTab.closeSubPath();

        hoverTab.startNewSubPath (w2 - 20.0f, 0.0f);
        hoverTab.lineTo (w2 - 20.0f, k);
        hoverTab.quadraticTo (w2 - 20.0f, H, w2 - 20.0f + k, H);
        hoverTab.lineTo (w2 + 20.0f - k, H);
        hoverTab.quadraticTo (w2 + 20.0f, H, w2 + 20.0f, k);
        hoverTab.lineTo (w2 + 20.0f, 0.0f);
        hoverTab.closeSubPath();

        // The closed arrow points the way the panel will open, here up; the open arrow points
        // back.
        closedArrow = roundedTriangle (P (w2 - 5.0f, 0.75f * H), P (w2 + 5.0f, 0.75f * H), P (w2, 0.25f * H));
        openArrow = roundedTriangle (P (w2 + 5.0f, 0.25f * H), P (w2 - 5.0f, 0.25f * H), P (w2, 0.75f * H));
        for (float y : { 2.5f, 4.5f, 6.5f })
        {
            lines.startNewSubPath (w2 - 4.5f, y);
            lines.lineTo (w2 + 4.5f, y);
        }
    }
    else if (orientation == 2)
    {
        const float r = w2 + 1.0f;
        idleTab.startNewSubPath (0.0f, h2 - 20.0f);
        idleTab.quadraticTo (r, h2 - 20.0f, r, h2 - 20.0f + r);
        idleTab.lineTo (r, h2 + 20.0f - r);
        idleTab.quadraticTo (r, h2 + 20.0f, 0.0f, h2 + 20.0f);
        idleTab.closeSubPath();

        hoverTab.startNewSubPath (0.0f, h2 - 20.0f);
        hoverTab.lineTo (r, h2 - 20.0f);
        hoverTab.quadraticTo (W, h2 - 20.0f, W, h2 - 20.0f + r);
        hoverTab.lineTo (W, h2 + 20.0f - r);
        hoverTab.quadraticTo (W, h2 + 20.0f, r, h2 + 20.0f);
        hoverTab.lineTo (0.0f, h2 + 20.0f);
        hoverTab.closeSubPath();

        closedArrow = roundedTriangle (P (0.25f * W, h2 - 5.0f), P (0.25f * W, h2 + 5.0f), P (0.75f * W, h2));
        openArrow = roundedTriangle (P (0.75f * W, h2 + 5.0f), P (0.75f * W, h2 - 5.0f), P (0.25f * W, h2));
        for (float x : { 2.5f, 4.5f, 6.5f })
        {
            lines.startNewSubPath (x, h2 - 4.5f);
            lines.lineTo (x, h2 + 4.5f);
        }
    }
    else
    {
        // Here the tab hangs from the right edge, so b is its left side: W = 12 gives b = 5, again
        // 7 deep.
        const float b = w2 - 1.0f;
        idleTab.startNewSubPath (W, h2 - 20.0f);
        idleTab.quadraticTo (b, h2 - 20.0f, b, h2 - 20.0f + b);
        idleTab.lineTo (b, h2 + 20.0f - b);
        idleTab.quadraticTo (b, h2 + 20.0f, W, h2 + 20.0f);
        idleTab.closeSubPath();

        hoverTab.startNewSubPath (W, h2 - 20.0f);
        hoverTab.lineTo (b, h2 - 20.0f);
        hoverTab.quadraticTo (0.0f, h2 - 20.0f, 0.0f, h2 - 20.0f + b);
        hoverTab.lineTo (0.0f, h2 + 20.0f - b);
        hoverTab.quadraticTo (0.0f, h2 + 20.0f, b, h2 + 20.0f);
        hoverTab.lineTo (W, h2 + 20.0f);
        hoverTab.closeSubPath();

        closedArrow = roundedTriangle (P (0.75f * W, h2 + 5.0f), P (0.75f * W, h2 - 5.0f), P (0.25f * W, h2));
        openArrow = roundedTriangle (P (0.25f * W, h2 - 5.0f), P (0.25f * W, h2 + 5.0f), P (0.75f * W, h2));
        for (float x : { b + 2.5f, b + 4.5f, b + 6.5f })
        {
            lines.startNewSubPath (x, h2 - 4.0f);
            lines.lineTo (x, h2 + 4.0f);
        }
    }
    // Open lines enclose no area and would fill as nothing, so their stroked outline is stored
    // instead.
    gripStroke.createStrokedPath (grip, lines);
}
