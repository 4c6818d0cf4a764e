#pragma once

#include "ui/shell/EditorContent.h"
#include "ui/shell/MyLnF.h"
#include "ui/shell/PluginScaler.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The plug-in's editor window on the shared look-and-feel. Its content is the 960 x 514 main window
    with the popup layer, which the scaler zooms as a whole; the editor takes the scaled size. It opens
    the MIDI-learn popup on a learn click on any parameter control inside it. */
class MorrowgladeEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int logicalWidth = 960, logicalHeight = 514;

    explicit MorrowgladeEditor (juce::AudioProcessor& processor);
    ~MorrowgladeEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    /** Sees presses on every descendant: a learn click on a parameter control opens its learn popup. */
    void mouseDown (const juce::MouseEvent&) override;

    EditorContent& getContent() noexcept { return content; }
    /** Null when the processor is not the plug-in's own (tests open the editor on a stub). */
    PluginScaler* getScaler() noexcept { return scaler.get(); }

private:
    juce::SharedResourcePointer<MyLnF> lookAndFeel;
    std::unique_ptr<PluginScaler> scaler;
    EditorContent content;

public:
    /** The content's popup layer (it zooms with the window). */
    PopupDisplay& popupDisplay = content.popupDisplay;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorrowgladeEditor)
};
