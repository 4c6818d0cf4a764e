#pragma once

#include "ui/shell/ImageLayers.h"
#include "ui/shell/MyLnF.h"
#include "ui/shell/PopupDisplay.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The plug-in's editor window: 960 x 514 logical pixels on the shared look-and-feel. For now it shows
    the background; the main window and bottom bar go on top of it. It hosts the popup layer and opens
    the MIDI-learn popup on a learn click on any parameter control inside it. */
class MorrowgladeEditor : public juce::AudioProcessorEditor,
                          public PopupDisplayLauncher
{
public:
    static constexpr int logicalWidth = 960, logicalHeight = 514;

    explicit MorrowgladeEditor (juce::AudioProcessor& processor);
    ~MorrowgladeEditor() override;

    void resized() override;
    /** Sees presses on every descendant: a learn click on a parameter control opens its learn popup. */
    void mouseDown (const juce::MouseEvent&) override;

private:
    juce::SharedResourcePointer<MyLnF> lookAndFeel;
    BgImage background;
    ImageBinary bottomBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorrowgladeEditor)
};
