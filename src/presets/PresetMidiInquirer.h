#pragma once

#include <string>

/** Answers whether a preset id is bound to a MIDI controller value or a MIDI note. */
class PresetMidiInquirer
{
public:
    virtual ~PresetMidiInquirer() = default;

    virtual bool isPresetAssignedToCC (const std::string& id) = 0;
    virtual bool isPresetAssignedToNote (const std::string& id) = 0;
};
