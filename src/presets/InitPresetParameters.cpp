// Source of the parameter list the built-in presets are generated from.
#include "presets/InitPresets.h"

namespace InitPresets
{
std::vector<ParameterDefault> parameterDefaults()
{
    // Filled from the parameter table once the parameter model is registered.
    return {};
}
} // namespace InitPresets
