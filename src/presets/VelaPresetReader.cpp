// Reader for the text of preset files and archive entries (simdjson DOM).
#include "presets/VelaPreset.h"

#include <simdjson.h>

#include <new>

namespace
{
using simdjson::dom::element;
using simdjson::dom::element_type;
using simdjson::dom::object;

// Separates an absent optional string, which is acceptable, from a value of the wrong type, which
// spoils the whole preset.
enum class Outcome
{
    ok,
    missing,
    corrupt
};

// Any simdjson error counts as absent here. The element found refers to memory of the parser, so
// it must not be used after the parser is gone.
bool lookUp (const object& root, const char* key, element& result)
{
    return root.at_key (key).get (result) == simdjson::SUCCESS;
}

// An absent key is corrupt only when required, and then target keeps its value. A key that is
// present must hold a string even when optional: "author": null is corrupt, while an empty string
// is accepted.
Outcome readString (const object& root, const char* key, bool required, std::string& target)
{
    element value;
    if (! lookUp (root, key, value))
        return required ? Outcome::corrupt : Outcome::missing;

    std::string_view text;
    if (value.get_string().get (text) != simdjson::SUCCESS)
        return Outcome::corrupt;

    target.assign (text.data(), text.size());
    return Outcome::ok;
}

// JSON has one number type but simdjson stores three: 3 arrives as INT64, 3.0 as DOUBLE, and
// 9223372036854775808, one past the signed range, as UINT64. The type check is what permits
// value_unsafe, which tests nothing itself.
bool numberAsDouble (const element& value, double& result)
{
    switch (value.type())
    {
        case element_type::INT64:   result = static_cast<double> (value.get_int64().value_unsafe()); return true;
        case element_type::UINT64:  result = static_cast<double> (value.get_uint64().value_unsafe()); return true;
        case element_type::DOUBLE:  result = value.get_double().value_unsafe(); return true;
        case element_type::ARRAY:
        case element_type::OBJECT:
        case element_type::STRING:
        case element_type::BOOL:
        case element_type::NULL_VALUE:
        default:                    return false;
    }
}

// Seconds since the epoch; a fraction is cut toward zero, anything else reads as 0.
std::int64_t dateSeconds (const element& value)
{
    if (value.type() == element_type::INT64)
        return value.get_int64().value_unsafe();

    if (value.type() == element_type::DOUBLE)
        return wholeSeconds (value.get_double().value_unsafe());
    return 0;
}

// Fails only when the key is absent. A present value of another type, such as a string or null,
// goes through dateSeconds as 0 and still yields a date.
bool readDate (const object& root, const char* key, std::tm& target)
{
    element value;
    if (! lookUp (root, key, value))
        return false;
    target = localTimeFromSeconds (dateSeconds (value));
    return true;
}

// Fills preset as it reads, so a false return can leave earlier fields already set. The four
// identity strings, the parameters object and both dates are required; metadata, tags, description
// and author may be absent, but not of the wrong type.
bool readDocument (const object& root, VelaPreset& preset)
{
    for (auto [key, target] : { std::pair<const char*, std::string*> { "id", &preset.id },
                                { "name", &preset.name },
                                { "softwareId", &preset.softwareId },
                                { "softwareVersion", &preset.softwareVersion } })
        if (readString (root, key, true, *target) != Outcome::ok)
            return false;

    element value;
    object members;
    if (! lookUp (root, "parameters", value) || value.get_object().get (members) != simdjson::SUCCESS)
        return false;
    for (auto member : members)
    {
        // One value that is not a number, even a boolean, rejects the whole document rather than
        // just that parameter. An empty parameters object passes.
        double number = 0.0;
        if (! numberAsDouble (member.value, number))
            return false;
        preset.parameters.emplace (std::string (member.key), parameterValueToFloat (number));
    }

    if (lookUp (root, "metadata", value))
    {
        if (value.get_object().get (members) != simdjson::SUCCESS)
            return false;
        for (auto member : members)
        {
            std::string_view text;
            if (member.value.get_string().get (text) != simdjson::SUCCESS)
                return false;
            preset.metadata.emplace (std::string (member.key), std::string (text));
        }
    }

    if (lookUp (root, "tags", value))
    {
        simdjson::dom::array tags;
        if (value.get_array().get (tags) != simdjson::SUCCESS)
            return false;
        for (auto tag : tags)
        {
            std::string_view text;
            if (tag.get_string().get (text) != simdjson::SUCCESS)
                return false;
            preset.tags.emplace (text);
        }
    }

    if (readString (root, "description", false, preset.description) == Outcome::corrupt)
        return false;
    if (! readDate (root, "dateCreated", preset.dateCreated) || ! readDate (root, "dateModified", preset.dateModified))
        return false;
    return readString (root, "author", false, preset.author) != Outcome::corrupt;
}
} // namespace

// Returns an object for any text that is parsed or rejected: failure shows as the corrupt mark,
// not as null, so callers must check the mark before using the fields.
std::unique_ptr<VelaPreset> readPresetText (const std::string& text)
{
    auto preset = std::make_unique<VelaPreset> ("");

    try
    {
        // Removes a UTF-8 byte order mark from the view only, leaving text itself untouched. A
        // text made of just those three bytes becomes empty and fails to parse.
        std::string_view body (text);
        if (body.size() > 2 && body.substr (0, 3) == "\xEF\xBB\xBF")
            body.remove_prefix (3);

        // Must outlive root and rootObject, which point into its buffers. readDocument copies each
        // string into the preset, so nothing refers to the parser after the return.
        simdjson::dom::parser parser;
        element root;
        object rootObject;
        // The final true lets simdjson copy the text into a padded buffer, since it reads beyond
        // the end of its input and a std::string does not promise that room.
        if (parser.parse (body.data(), body.size(), true).get (root) != simdjson::SUCCESS
            || root.get_object().get (rootObject) != simdjson::SUCCESS
            || ! readDocument (rootObject, *preset))
            preset->markCorrupt();
    }
    catch (...)
    {
        preset->markCorrupt();
    }

    return preset;
}
