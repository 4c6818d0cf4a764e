#include "plugin/MorrowgladeAudioProcessor.h"
#include "ui/shell/MorrowgladeAudioProcessorEditor.h"

// Kept out of the processor's own files: the processor knows nothing of the editor.
juce::AudioProcessorEditor* MorrowgladeAudioProcessor::createEditor()
{
    return new MorrowgladeAudioProcessorEditor (*this);
}
