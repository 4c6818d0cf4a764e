/*
 * Listens to one component's mouse for its own lifetime and latches three flags when a press first
 * moves far enough.
 */
#include "DragHandler.h"

DragHandler::DragHandler (juce::Component& ownerToListenTo, int thresholdPixels)
    : owner (ownerToListenTo), threshold (thresholdPixels)
{
    owner.addMouseListener (this, false);
}

DragHandler::~DragHandler() { owner.removeMouseListener (this); }

void DragHandler::mouseDown (const juce::MouseEvent&) { dragStartPending = dragging = dragDetected = false; }

void DragHandler::mouseDrag (const juce::MouseEvent& e)
{
    const int distance = juce::roundToInt (e.position.getDistanceFrom (e.mouseDownPosition));
    // Fires once per press: dragDetected blocks a second pass, so a dragStartPending the owner has
    // cleared stays cleared.
    if (distance > threshold && ! dragDetected)
        dragStartPending = dragging = dragDetected = true;
}

void DragHandler::mouseUp (const juce::MouseEvent&) { dragStartPending = dragging = false; }
