#pragma once

#include "ui/shell/EditorContent.h"
#include "ui/shell/MyLnF.h"
#include "ui/shell/PluginScaler.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The plug-in's editor window on the shared look-and-feel. Its one child is the 960 x 514 content,
    which the scaler zooms as a whole; the editor takes the scaled size. */
class MorrowgladeEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int logicalWidth = 960, logicalHeight = 514;

    explicit MorrowgladeEditor (juce::AudioProcessor& processor);
    ~MorrowgladeEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    EditorContent& getContent() noexcept { return content; }
    /** Null when the processor is not the plug-in's own (tests open the editor on a stub). */
    PluginScaler* getScaler() noexcept { return scaler.get(); }

private:
    juce::SharedResourcePointer<MyLnF> lookAndFeel;
    std::unique_ptr<PluginScaler> scaler;
    EditorContent content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorrowgladeEditor)
};
