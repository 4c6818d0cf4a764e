#pragma once

#include "ui/shell/MainWindow.h"
#include "ui/shell/PluginScaler.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MorrowgladeAudioProcessor;

/** The window the host opens: a thin frame around the main window, which its scaler zooms as a whole
    (the editor takes the scaled size). */
class MorrowgladeAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int logicalWidth = MainWindow::logicalWidth, logicalHeight = MainWindow::logicalHeight;

    explicit MorrowgladeAudioProcessorEditor (MorrowgladeAudioProcessor& processor);
    ~MorrowgladeAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;

    PluginScaler scaler;
    MainWindow mainWindow;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorrowgladeAudioProcessorEditor)
};
