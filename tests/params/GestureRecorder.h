#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** Records every value and gesture a parameter sends to its listeners. */
struct GestureRecorder : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float v) override { values.push_back (v); }
    void parameterGestureChanged (int, bool starting) override { gestures.push_back (starting); }

    std::vector<float> values;
    std::vector<bool> gestures;
};
