#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Tells its owner when a press has turned into a drag (moved more than threshold pixels).
    JUCE calls the owner's own handlers first, so the owner reads the flags the previous event left:
    in mouseDrag it starts a drag-and-drop once when dragStartPending is set (and clears it), in
    mouseUp it skips its click action when dragDetected is set. */
class DragHandler : public juce::MouseListener
{
public:
    explicit DragHandler (juce::Component& ownerToListenTo, int thresholdPixels = 8);
    ~DragHandler() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    juce::Component& owner;
    int threshold;
    bool dragStartPending = false, dragging = false, dragDetected = false;

    JUCE_DECLARE_NON_COPYABLE (DragHandler)
};
