// Source of the parameter list the built-in presets are generated from.
#include "params/ParameterRow.h"
#include "presets/InitPresets.h"

namespace InitPresets
{
std::vector<ParameterDefault> parameterDefaults()
{
    std::vector<ParameterDefault> result;
    const auto rows = ParameterTable::hostOrder();
    result.reserve (rows.size());

    for (const auto* row : rows)
    {
        // The same single-precision conversion the parameter itself uses.
        const auto minimumF = static_cast<float> (row->minimum);
        const auto rangeF = static_cast<float> (row->maximum) - minimumF;
        result.push_back ({ row->id.toStdString(), (static_cast<float> (row->value) - minimumF) / rangeF });
    }
    return result;
}
} // namespace InitPresets
