/*
 * Builds, copies and converts preset records, with JSON text as their stored form. presetToText()
 * goes through presetToJson(), which puts the data in a fixed order; presetFromJson() reads the
 * same members back through small helpers that throw a JSON type error for a missing or wrongly
 * typed value. Dates are held as local calendar time and stored as seconds since the epoch, so
 * both directions pass through the two time functions.
 */
#include "presets/VelaPreset.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace
{
std::tm localNow()
{
    return localTimeFromSeconds (static_cast<std::int64_t> (std::time (nullptr)));
}

using Json = nlohmann::ordered_json;

// Raises the same error type and id, 302, as the JSON library's own failed get(), so a caller can
// handle both alike.
[[noreturn]] void throwTypeError (const char* expected, const Json& value)
{
    throw nlohmann::json::type_error::create (302, std::string ("type must be ") + expected + ", but is " + value.type_name(),
                                              &value);
}

const Json& memberOrNull (const Json& object, const char* key)
{
    // The static outlives the call, so a reference to it can be returned for a missing member.
    static const Json null;
    if (! object.is_object())
        return null;
    const auto it = object.find (key);
    return it == object.end() ? null : *it;
}

std::string stringMember (const Json& object, const char* key)
{
    // A missing member arrives as null and get() throws on it, so members read this way are
    // mandatory.
    return memberOrNull (object, key).get<std::string>();
}

const Json& objectMember (const Json& object, const char* key)
{
    const auto& value = memberOrNull (object, key);
    if (! value.is_object())
        throwTypeError ("object", value);
    return value;
}

// Numbers and booleans count as seconds; a fraction is cut toward zero.
std::tm dateMember (const Json& object, const char* key)
{
    const auto& value = memberOrNull (object, key);
    if (value.is_number_float())
        return localTimeFromSeconds (wholeSeconds (value.get<double>()));
    if (value.is_number_unsigned())
    {
        const auto seconds = value.get<std::uint64_t>();
        // A value above the signed 64-bit maximum has no valid signed form, so it becomes 0, the
        // epoch.
        return localTimeFromSeconds (seconds > static_cast<std::uint64_t> (std::numeric_limits<std::int64_t>::max())
                                         ? 0
                                         : static_cast<std::int64_t> (seconds));
    }
    if (value.is_boolean())
        return localTimeFromSeconds (value.get<bool>() ? 1 : 0);
    // Negative integers land here; null, strings, arrays and objects make get() throw.
    return localTimeFromSeconds (value.get<std::int64_t>());
}

// Lower-cases a character; beyond what the C library knows, the Latin, Greek and Cyrillic capitals.
juce::juce_wchar lowerCaseCharacter (juce::juce_wchar c)
{
    const auto lowered = juce::CharacterFunctions::toLowerCase (c);
    if (lowered != c)
        return lowered;

    // Small letters sit 0x20 above their capitals here, as 0xC9 and 0xE9. 0xD7 is the
    // multiplication sign and 0x3A2 is unassigned, so both are left out.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c == 0x178)
        return 0xFF;
    // Capitals take the even codes: 0x100 becomes 0x101, and 0x101 stays. 0x130 is left out
    // because 0x131 is not its small letter.
    if ((c >= 0x100 && c <= 0x137 && c != 0x130) || (c >= 0x14A && c <= 0x177))
        return (c % 2 == 0) ? c + 1 : c;
    // Here the capitals take the odd codes, so 0x139 becomes 0x13A.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c % 2 == 1) ? c + 1 : c;
    return c;
}
} // namespace

std::int64_t wholeSeconds (double seconds)
{
    // Casting a double outside the int64 range is undefined, so the limit sits just under 2^63,
    // about 9.22e18. NaN, infinity and larger values give 0; -1.7 gives -1.
    return std::isfinite (seconds) && std::abs (seconds) < 9.2e18 ? static_cast<std::int64_t> (seconds) : 0;
}

float parameterValueToFloat (double value)
{
    constexpr auto largest = static_cast<double> (std::numeric_limits<float>::max());
    // Clamping first keeps the narrowing cast in range: 1e300 becomes the largest float. NaN is
    // passed on, and presetToJson() leaves it out.
    return static_cast<float> (std::isnan (value) ? value : std::clamp (value, -largest, largest));
}

//==============================================================================
std::string makePresetId()
{
    return juce::Uuid().toString().toLowerCase().toStdString();
}

bool isWellFormedPresetId (const std::string& id)
{
    // Upper-case hex digits are refused, so makePresetId() has to return lower case.
    return id.size() == 32
           && std::all_of (id.begin(), id.end(), [] (char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::tm localTimeFromSeconds (std::int64_t secondsSinceEpoch)
{
    std::tm result {};
    const auto t = static_cast<std::time_t> (secondsSinceEpoch);
    // localtime_r fails when the year does not fit in tm; the epoch then stands in, so callers
    // still get a valid date.
    if (localtime_r (&t, &result) == nullptr)
    {
        const std::time_t zero = 0;
        localtime_r (&zero, &result);
    }
    return result;
}

std::int64_t secondsFromLocalTime (const std::tm& localTime)
{
    // mktime rewrites its argument while normalising it, so it works on a copy.
    auto copy = localTime;
    return static_cast<std::int64_t> (std::mktime (&copy));
}

//==============================================================================
VelaPreset::VelaPreset (const std::string& presetName)
    : id (makePresetId()), name (presetName), dateCreated (localNow()), dateModified (dateCreated)
{
}

VelaPreset::VelaPreset (const VelaPreset& other)
{
    *this = other; // assignment keeps the target's corrupt flag: false for a new record
}

// A new field has to be added here by hand; the copy constructor relies on this list too.
VelaPreset& VelaPreset::operator= (const VelaPreset& other)
{
    if (this != &other)
    {
        id = other.id;
        name = other.name;
        parameters = other.parameters;
        metadata = other.metadata;
        tags = other.tags;
        description = other.description;
        dateCreated = other.dateCreated;
        dateModified = other.dateModified;
        softwareId = other.softwareId;
        softwareVersion = other.softwareVersion;
        author = other.author;
        editable = other.editable;
    }
    return *this;
}

float VelaPreset::getParam (const std::string& paramId, float fallback) const
{
    const auto it = parameters.find (paramId);
    return it == parameters.end() ? fallback : it->second;
}

// Parameters, metadata, dateModified, softwareId and softwareVersion keep this record's own
// values.
void VelaPreset::takeIdentityFrom (const VelaPreset& other)
{
    id = other.id;
    name = other.name;
    tags = other.tags;
    description = other.description;
    dateCreated = other.dateCreated;
    author = other.author;
    editable = other.editable;
}

void VelaPreset::addTag (const std::string& tag)
{
    auto text = juce::String::fromUTF8 (tag.data(), static_cast<int> (tag.size()));
    // The limit counts characters, not bytes. Lower-casing maps one character to one, so the tag
    // stays within it afterwards.
    if (text.length() > maxTagLength)
        text = text.substring (0, maxTagLength);
    juce::String lowered;
    for (auto c : text)
        lowered += juce::String::charToString (lowerCaseCharacter (c));
    tags.insert (lowered.toStdString());
}

void VelaPreset::markCorrupt()
{
    corrupt = true;
    name = "$corrupt$";
}

//==============================================================================
void presetToJson (nlohmann::ordered_json& target, const VelaPreset& preset)
{
    std::vector<std::pair<std::string, float>> sorted (preset.parameters.begin(), preset.parameters.end());
    std::sort (sorted.begin(), sorted.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });

    auto params = Json::object();
    for (const auto& [paramId, value] : sorted)
        if (std::isfinite (value)) // a null would make the whole preset unreadable
            params[paramId] = static_cast<double> (value);

    // Tags and metadata in byte order too, so equal presets always give equal texts.
    std::vector<std::string> sortedTags (preset.tags.begin(), preset.tags.end());
    std::sort (sortedTags.begin(), sortedTags.end());
    auto tags = Json::array();
    for (const auto& tag : sortedTags)
        tags.push_back (tag);

    std::vector<std::pair<std::string, std::string>> sortedMetadata (preset.metadata.begin(), preset.metadata.end());
    std::sort (sortedMetadata.begin(), sortedMetadata.end());
    auto metadata = Json::object();
    for (const auto& [key, value] : sortedMetadata)
        metadata[key] = value;

    // Assigning null drops any old members; the first [] then turns the target into an object,
    // which keeps members in the order written.
    target = nullptr;
    target["name"] = preset.name;
    target["id"] = preset.id;
    target["author"] = preset.author;
    target["description"] = preset.description;
    target["softwareId"] = preset.softwareId;
    target["softwareVersion"] = preset.softwareVersion;
    target["dateCreated"] = secondsFromLocalTime (preset.dateCreated);
    target["dateModified"] = secondsFromLocalTime (preset.dateModified);
    target["tags"] = std::move (tags);
    target["parameters"] = std::move (params);
    target["metadata"] = std::move (metadata);
}

std::string presetToText (const VelaPreset& preset)
{
    Json json;
    presetToJson (json, preset);
    // strict makes dump() throw on text that is not valid UTF-8 instead of replacing the bytes.
    return json.dump (4, ' ', false, nlohmann::json::error_handler_t::strict);
}

VelaPreset presetFromJson (const nlohmann::ordered_json& json)
{
    VelaPreset preset ("");
    preset.id = stringMember (json, "id");
    preset.name = stringMember (json, "name");

    // true reads as 1.0 and false as 0.0; other values that are not numbers throw.
    for (const auto& [key, value] : objectMember (json, "parameters").items())
        preset.parameters.emplace (key, value.is_boolean() ? (value.get<bool>() ? 1.0f : 0.0f)
                                                           : parameterValueToFloat (value.get<double>()));

    for (const auto& [key, value] : objectMember (json, "metadata").items())
        preset.metadata[key] = value.get<std::string>();

    const auto& tags = memberOrNull (json, "tags");
    if (! tags.is_array())
        throwTypeError ("array", tags);
    // Tags enter as stored, without the cut and lower-casing of addTag().
    for (const auto& tag : tags)
        preset.tags.insert (tag.get<std::string>());

    preset.description = stringMember (json, "description");
    preset.dateCreated = dateMember (json, "dateCreated");
    preset.dateModified = dateMember (json, "dateModified");
    preset.softwareId = stringMember (json, "softwareId");
    preset.softwareVersion = stringMember (json, "softwareVersion");
    preset.author = stringMember (json, "author");
    // presetToJson() does not write editable, so a record read back is set to editable.
    preset.editable = true;
    return preset;
}

bool looksLikePresetText (const juce::String& text)
{
    return text.startsWithChar ('{') && text.contains ("name") && text.contains ("Morrowglade");
}

bool looksLikePresetText (const std::string& utf8Text)
{
    // A cheap test on raw text: the brace must be the very first character, so leading white space
    // fails, while the two words may stand anywhere.
    return ! utf8Text.empty() && utf8Text.front() == '{' && utf8Text.find ("name") != std::string::npos
           && utf8Text.find ("Morrowglade") != std::string::npos;
}
