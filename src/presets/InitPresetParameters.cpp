// Source of the parameter list the built-in presets are generated from.
#include "params/ParameterRow.h"
#include "presets/InitPresets.h"

namespace InitPresets
{
std::vector<ParameterDefault> parameterDefaults()
{
    std::vector<ParameterDefault> result;
    const auto specs = ParameterTable::hostOrder();
    result.reserve (specs.size());

    for (const auto* spec : specs)
    {
        // The same single-precision conversion the parameter itself uses.
        const auto minimumF = static_cast<float> (spec->minimum);
        const auto rangeF = static_cast<float> (spec->maximum) - minimumF;
        result.push_back ({ spec->id.toStdString(), (static_cast<float> (spec->value) - minimumF) / rangeF });
    }
    return result;
}
} // namespace InitPresets
