#pragma once

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

/** A named snapshot of every parameter's normalised value plus its descriptive data.
    Plain value type: the preset list owns its records, everyone else keeps copies. */
class VelaPreset
{
public:
    explicit VelaPreset (const std::string& presetName);

    /** Copies every field including editable; the copy is never corrupt. */
    VelaPreset (const VelaPreset& other);

    /** Copies every field including editable; the target keeps its own corrupt flag. */
    VelaPreset& operator= (const VelaPreset& other);

    ~VelaPreset() = default;

    /** The stored value for a parameter ID, or fallback when the preset has none. */
    float getParam (const std::string& paramId, float fallback) const;

    /** Takes other's id, name, tags, description, creation date, author and editable flag: a captured
        sound becomes a new version of that preset. */
    void takeIdentityFrom (const VelaPreset& other);

    /** User-entered tag: cut to 24 characters, lower-cased, then inserted. */
    void addTag (const std::string& tag);

    void markCorrupt();

    std::string id;
    std::string name;
    std::unordered_map<std::string, float> parameters;
    std::unordered_map<std::string, std::string> metadata;
    std::unordered_set<std::string> tags;
    std::string description;
    std::tm dateCreated {};
    std::tm dateModified {};
    std::string softwareId { "Morrowglade" };
    std::string softwareVersion { "1.0.1" };
    std::string author;
    bool editable = true;
    bool corrupt = false;

    static constexpr int maxTagLength = 24;
};

/** 32 lowercase hex digits of a fresh random UUID. */
std::string makePresetId();

/** True for exactly 32 lowercase hexadecimal digits. */
bool isWellFormedPresetId (const std::string& id);

/** Broken-down local time of a count of seconds since the epoch. */
std::tm localTimeFromSeconds (std::int64_t secondsSinceEpoch);

/** Seconds since the epoch of a broken-down local time. */
std::int64_t secondsFromLocalTime (const std::tm& localTime);

/** Builds the preset's JSON object in target (previous content discarded). */
void presetToJson (nlohmann::ordered_json& target, const VelaPreset& preset);

/** The preset's text form: its JSON object with an indent of 4, no final line feed. */
std::string presetToText (const VelaPreset& preset);

/** Whole seconds of a stored date number, cut toward zero; 0 when it is not finite or out of range. */
std::int64_t wholeSeconds (double seconds);

/** Narrows a stored parameter value to float without overflowing. */
float parameterValueToFloat (double value);

/** Reads a JSON object already in memory; every member is required.
    @throws nlohmann::json::type_error when a member is missing or of the wrong type. */
VelaPreset presetFromJson (const nlohmann::ordered_json& json);

/** Reads the text of a preset file or archive entry. Never null, never throws;
    a text that cannot be read gives a record marked corrupt. */
std::unique_ptr<VelaPreset> readPresetText (const std::string& text);

/** Cheap filter against foreign files: starts with '{', mentions "name" and "Morrowglade". */
bool looksLikePresetText (const juce::String& text);
bool looksLikePresetText (const std::string& utf8Text);
