// Preset capture and apply, and the preferences the processor itself applies.
#include "MorrowgladeAudioProcessor.h"

#include "params/VelaParam.h"

#include <cmath>

std::unique_ptr<VelaPreset> MorrowgladeAudioProcessor::captureCurrentPreset (const std::string& name)
{
    auto preset = std::make_unique<VelaPreset> (name);
    for (auto* p : parameters)
        preset->parameters[p->paramID.toStdString()] = p->getValue();

    for (int i = 0; i < Params::numModSlots; ++i)
        preset->metadata["knobName" + std::to_string (i)] = params.metaKnobNames[i].get().toStdString();
    return preset;
}

void MorrowgladeAudioProcessor::applyPreset (const VelaPreset& preset, bool ignoreLocks)
{
    if (! isCompatible (preset))
        return;

    // The same preset must give the same values whatever the instance held before. So the parameters
    // whose side effects set other parameters' ranges go first (a slot's filter type before its
    // resonance, a meta knob's polarity before the knob), and every value is then read under the range
    // it was saved under. Side effects that only rewrite other values (a sequencer pattern's steps, an
    // unlinked stereo mode's right depth) are left out: those values are in the preset too, or locked.
    const auto apply = [&preset, ignoreLocks] (VelaParam* p)
    {
        if (p->isLocked() && ! ignoreLocks)
            return;

        const float value = preset.getParam (p->paramID.toStdString(), p->getDefaultValue());
        const double before = p->get();
        p->setValueInBulk (value);
        const double after = p->get();
        if (! (after == before))
            p->hostNotifyPending.store (true);
    };
    for (auto* p : parameters)
        if (p->shapesOtherRanges())
            apply (p);
    for (auto* p : parameters)
        if (! p->shapesOtherRanges())
            apply (p);
    presetChanged.trigger();

    for (int i = 0; i < Params::numModSlots; ++i)
    {
        const auto it = preset.metadata.find ("knobName" + std::to_string (i));
        params.metaKnobNames[i].set (it != preset.metadata.end() ? juce::String::fromUTF8 (it->second.c_str()) : juce::String ("Meta Knob"));
    }

    {
        const juce::ScopedLock sl (currentPresetLock);
        currentPreset = preset;
    }
    currentPresetBroadcaster.sendUpdateAsync();
    updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
}

void MorrowgladeAudioProcessor::applyPreferences()
{
    // Values come from a file or a host project: wrong types read as defaults, ranges are limited.
    params.cpuQuality = juce::jlimit (0, 2, pluginPreferences.getValue (cpuQualityPreference));
    params.knobRotationFlag = pluginPreferences.getValue (knobRotationPreference);

    presetAuthor = pluginPreferences.getValue (PreferenceEntry<std::string> { "PresetAuthor", {} });

    const VelaParamUndo::ScopedSuspend noUndo (paramUndo);
    auto setWheel = [] (VelaParam* p, int v)
    {
        if (p != nullptr)
            p->setRealValueWithGesture ((float) juce::jlimit<double> (p->minimum, p->maximum, (double) v));
    };
    setWheel (params.wheelUp, pluginPreferences.getValue (pitchWheelUpPreference));
    setWheel (params.wheelDown, pluginPreferences.getValue (pitchWheelDownPreference));
}
