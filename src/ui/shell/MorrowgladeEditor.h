#pragma once

#include "ui/shell/ImageLayers.h"
#include "ui/shell/MyLnF.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The plug-in's editor window: 960 x 514 logical pixels on the shared look-and-feel. For now it shows
    the background; the main window and bottom bar go on top of it. */
class MorrowgladeEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int logicalWidth = 960, logicalHeight = 514;

    explicit MorrowgladeEditor (juce::AudioProcessor& processor);
    ~MorrowgladeEditor() override;

    void resized() override;

private:
    juce::SharedResourcePointer<MyLnF> lookAndFeel;
    BgImage background;
    ImageBinary bottomBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorrowgladeEditor)
};
