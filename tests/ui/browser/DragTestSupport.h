#pragma once

#include "harness/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A desktop window that hosts drags, remembering the source of the last one it started. */
struct DragWindow : juce::Component, juce::DragAndDropContainer
{
    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails& details) override
    {
        source = details.sourceComponent;
    }
    juce::Component::SafePointer<juce::Component> source;
};

/** A real mouse event through the window's peer, as the toolkit delivers it, then a short message loop. */
inline void sendMouse (juce::ComponentPeer& peer, juce::Point<float> pos, int mods, juce::int64 time)
{
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, juce::ModifierKeys (mods),
                           juce::MouseInputSource::defaultPressure, 0.0f, time);
    pumpMessages (10);
}
