/*
 * Builds the JSON text of the built-in initial preset from a list of parameter defaults. The same
 * list and flag give the same text, because the parameters are sorted by ID and the other fields
 * are constants; the flag changes only the preset's ID.
 */
#include "presets/InitPresets.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace InitPresets
{
std::string makeText (const std::vector<ParameterDefault>& parameters, bool fallback)
{
    auto sorted = parameters;
    std::sort (sorted.begin(), sorted.end(), [] (const auto& a, const auto& b) { return a.id < b.id; });

    auto params = nlohmann::ordered_json::object();
    // Widening keeps the float's exact value, so 0.1f is written as 0.10000000149011612. A
    // repeated ID would keep one entry, holding the last value assigned.
    for (const auto& p : sorted)
        params[p.id] = static_cast<double> (p.normalisedDefault);

    auto metadata = nlohmann::ordered_json::object();
    for (int slot = 0; slot < 8; ++slot)
        metadata["knobName" + std::to_string (slot)] = "Meta Knob";

    nlohmann::ordered_json json;
    json["name"] = "Init";
    json["id"] = fallback ? fallbackId : initId;
    json["author"] = "Ambertide";
    json["description"] = "This preset has all parameters reset to their initial values. This is a good place to start "
                          "your sound design journey. This preset cannot be edited.";
    json["softwareId"] = "Morrowglade";
    json["softwareVersion"] = "0.6.0";
    json["dateCreated"] = 1703291174;
    json["dateModified"] = 1703295530;
    json["tags"] = nlohmann::ordered_json::array();
    json["parameters"] = std::move (params);
    json["metadata"] = std::move (metadata);
    return json.dump (4, ' ', false, nlohmann::json::error_handler_t::strict);
}
} // namespace InitPresets
