#pragma once

#include "core/TypedBroadcaster.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The grab tab of a sliding panel. It keeps the panel's extent in position, changes it on a drag or
    a click, asks its parent to lay out again and announces each change. Orientation 1: the panel
    opens upwards (position is its top edge); 2: to the right (its width); 3: to the left (its left edge). */
class DrawerHandle : public juce::Component
{
public:
    DrawerHandle (const juce::String& name, juce::Component& drawer, int orientationToUse);

    virtual void updatePaths();
    virtual void setOpen (bool open, bool notify);
    /** Sets the state silently (no layout, no announcement). */
    void restoreState (int size, bool open);

    void resized() override { updatePaths(); }
    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override { setMouseCursor (hoverCursor); }
    void mouseExit (const juce::MouseEvent&) override { setMouseCursor (normalCursor); }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    juce::Component* target;
    int orientation;
    juce::Path hoverTab, closedArrow, openArrow, idleTab, grip;
    juce::PathStrokeType gripStroke { 1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    juce::Rectangle<int> startBounds;
    int maxSize = 300;
    int minSize = 10;
    int lastDelta = 0;
    int position = 0;
    int openSize = 0;
    bool isOpen = true;
    juce::Colour handleColour { 0xff434759 };
    juce::Colour hoverColour { 0xb2000000 };
    juce::Colour gripColour { 0x00000000 };
    juce::MouseCursor normalCursor { juce::MouseCursor::NormalCursor };
    // JUCE decodes its dragging-hand cursor from an embedded GIF with an out-of-bounds read; the system
    // move cursor says the same without it.
    juce::MouseCursor hoverCursor { juce::MouseCursor::UpDownLeftRightResizeCursor };
    TypedBroadcaster<void> changeBroadcaster;

private:
    int closedPosition() const;
    int parentWidth() const;
    void announce();
};
