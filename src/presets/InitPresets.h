#pragma once

#include <string>
#include <vector>

/** One parameter as the built-in presets store it. */
struct ParameterDefault
{
    std::string id;
    float normalisedDefault = 0.0f;
};

namespace InitPresets
{
/** Id of the Init preset; the fallback preset's id ends in 'b' instead of 'a'. */
inline constexpr const char* initId = "c9c26632967a48adb1f78dc3c733461a";
inline constexpr const char* fallbackId = "c9c26632967a48adb1f78dc3c733461b";

/** Text length of each built-in preset for the full parameter table. */
inline constexpr std::size_t expectedTextLength = 70564;

/** The built-in preset text (indent 4) holding every given parameter at its default. */
std::string makeText (const std::vector<ParameterDefault>& parameters, bool fallback);

/** Every parameter ID with its initial normalised value, in registration order. */
std::vector<ParameterDefault> parameterDefaults();
} // namespace InitPresets
