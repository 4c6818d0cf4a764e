#pragma once

#include "presets/VelaPreset.h"

#include <memory>
#include <vector>

/** Receives the presets an import job prepared, on the message thread (the preset manager). */
class PresetImportTarget
{
public:
    virtual ~PresetImportTarget() = default;

    virtual void addImportedPresets (std::vector<std::unique_ptr<VelaPreset>> presets) = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetImportTarget)
};
