#pragma once

#include "ui/shell/DesktopWindow.h"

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

