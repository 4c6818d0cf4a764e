/*
 * Checks how a preset is written as JSON text and read back, without a processor or a list. One
 * fixed sample text serves as the exact expected output, and most tables start from a parsed copy
 * of it, change one member and look at the result. The two readers are held to different rules:
 * the one for text returns a preset flagged as corrupt, while the one for a parsed JSON object
 * throws a type error. Further cases cover tags, dates, copying and the quick check on a text's
 * beginning.
 */
#include "PresetTestSupport.h"

#include <functional>
#include <limits>

namespace
{
using Json = nlohmann::ordered_json;

// Compared byte for byte with the writer's output, so spacing, member order and digits all matter.
// The value of " Wet" is the float 0.34 widened to a double and printed in full.
const std::string sampleText = R"({
    "name": "Warm Bass",
    "id": "0123456789abcdef0123456789abcdef",
    "author": "Tester",
    "description": "Line one\nLine \"two\" é",
    "softwareId": "Morrowglade",
    "softwareVersion": "1.0.1",
    "dateCreated": 1703291174,
    "dateModified": 1703295530,
    "tags": [
        "bass",
        "dark",
        "my presets"
    ],
    "parameters": {
        " Wet": 0.3400000035762787,
        "F1 Cutoff": 0.5,
        "F10": 0.0,
        "F2": 1.0,
        "M1 Mod. Power": 0.25
    },
    "metadata": {
        "knobName0": "Meta Knob",
        "knobName1": "Sweep ü"
    }
})";

// Parses anew on each call, so a case can change its copy without affecting the next one.
Json sampleJson()
{
    return Json::parse (sampleText);
}
} // namespace

TEST (VelaPreset, NewPresetHasFreshIdAndProductFields)
{
    VelaPreset a ("Lead"), b ("Lead");
    EXPECT_TRUE (isWellFormedPresetId (a.id));
    EXPECT_NE (a.id, b.id);
    EXPECT_EQ (a.name, "Lead");
    EXPECT_EQ (a.softwareId, "Morrowglade");
    EXPECT_EQ (a.softwareVersion, "1.0.1");
    EXPECT_TRUE (a.editable);
    EXPECT_FALSE (a.corrupt);
    // Five seconds of leeway allow for the time between creating the preset and reading the clock.
    EXPECT_NEAR (static_cast<double> (secondsFromLocalTime (a.dateCreated)), static_cast<double> (std::time (nullptr)), 5.0);
}

TEST (VelaPreset, WrittenTextHasTheExactLayout)
{
    auto preset = readPresetText (sampleText);
    ASSERT_FALSE (preset->corrupt);
    EXPECT_EQ (presetToText (*preset), sampleText);
}

TEST (VelaPreset, WriteReadRoundTripIsByteForByte)
{
    // The values run from 0 to 1 in steps of 1/299, so most have no short decimal form and a
    // writer that printed too few digits would be caught.
    auto original = makeSamplePreset ("Round Trip");
    for (int i = 0; i < 300; ++i)
        original.parameters["P" + std::to_string (i)] = static_cast<float> (i) / 299.0f;

    const auto first = presetToText (original);
    auto read = readPresetText (first);
    ASSERT_FALSE (read->corrupt);
    EXPECT_EQ (presetToText (*read), first);

    // Equal texts alone would not reveal a field that the writer leaves out both times, so the
    // fields are compared as well.
    EXPECT_EQ (read->id, original.id);
    EXPECT_EQ (read->parameters, original.parameters);
    EXPECT_EQ (read->metadata, original.metadata);
    EXPECT_EQ (read->tags, original.tags);
    EXPECT_EQ (secondsFromLocalTime (read->dateModified), 1703295530);
    EXPECT_TRUE (read->editable);

    // The JSON-object reader agrees with the text reader.
    const auto viaJson = presetFromJson (Json::parse (first));
    EXPECT_EQ (presetToText (viaJson), first);
}

TEST (VelaPreset, ParameterKeysComeOutInByteOrder)
{
    VelaPreset p ("Order");
    // Entered out of order on purpose. Byte order puts a space before letters and capitals before
    // small letters, and F10 before F2 because the character 1 sorts before 2.
    p.parameters = { { "b", 0 }, { "F2", 0 }, { "F10", 0 }, { " Wet", 0 }, { "F1", 0 }, { "a", 0 }, { "M1", 0 } };
    Json json;
    presetToJson (json, p);

    std::vector<std::string> keys;
    for (const auto& [key, value] : json["parameters"].items())
        keys.push_back (key);
    EXPECT_EQ (keys, (std::vector<std::string> { " Wet", "F1", "F10", "F2", "M1", "a", "b" }));

    std::vector<std::string> members;
    for (const auto& [key, value] : json.items())
        members.push_back (key);
    EXPECT_EQ (members, (std::vector<std::string> { "name", "id", "author", "description", "softwareId", "softwareVersion",
                                                     "dateCreated", "dateModified", "tags", "parameters", "metadata" }));
}

TEST (VelaPreset, EmptyTagsAndNoFinalLineFeed)
{
    VelaPreset p ("Empty");
    const auto text = presetToText (p);
    // An empty list stays on one line, although the rest of the text is indented.
    EXPECT_NE (text.find ("\"tags\": [],"), std::string::npos);
    EXPECT_NE (text.back(), '\n');
}

TEST (VelaPreset, DatesAfter2038AreWrittenWhole)
{
    VelaPreset p ("Future");
    p.dateCreated = localTimeFromSeconds (4102444800); // 2100-01-01
    p.dateModified = localTimeFromSeconds (2147483648); // one second past the 32-bit limit
    const auto text = presetToText (p);
    EXPECT_NE (text.find ("\"dateCreated\": 4102444800,"), std::string::npos);
    EXPECT_NE (text.find ("\"dateModified\": 2147483648,"), std::string::npos);

    auto read = readPresetText (text);
    EXPECT_EQ (secondsFromLocalTime (read->dateCreated), 4102444800);
    EXPECT_EQ (secondsFromLocalTime (read->dateModified), 2147483648);
}

TEST (VelaPreset, NonFiniteValuesAreLeftOutSoThePresetStaysReadable)
{
    VelaPreset p ("NaN");
    // JSON has no way to write NaN; it would come out as null, and a null parameter makes the text
    // reader mark the whole preset as corrupt.
    p.parameters = { { "A", std::numeric_limits<float>::quiet_NaN() }, { "B", 0.5f } };
    auto read = readPresetText (presetToText (p));
    ASSERT_FALSE (read->corrupt);
    EXPECT_EQ (read->parameters.count ("A"), 0u);
    // The parameter is missing after reading, so the fallback given by the caller comes back.
    EXPECT_EQ (read->getParam ("A", 0.7f), 0.7f);
    EXPECT_EQ (read->getParam ("B", 0.0f), 0.5f);
}

TEST (VelaPreset, AddTagRule)
{
    struct Case
    {
        // Added one after another to the same preset, so Dark followed by dark shows that tags
        // equal after lower-casing are held once.
        std::vector<std::string> added;
        // Lower-casing covers letters beyond ASCII, and the cut comes at 24 characters: counting
        // bytes would cut the row of accented letters, two bytes each in UTF-8, after 12.
        std::unordered_set<std::string> expected;
    };
    const Case cases[] = {
        { { "abcdefghijklmnopqrstuvwxyz1234" }, { "abcdefghijklmnopqrstuvwx" } },
        { { "Dark", "dark" }, { "dark" } },
        { { "My Presets" }, { "my presets" } },
        { { "\u00c9T\u00c9 Pad" }, { "\u00e9t\u00e9 pad" } },
        // 24 characters are counted as characters, not bytes.
        { { "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9" },
          { "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9" } },
    };
    for (const auto& c : cases)
    {
        VelaPreset p ("t");
        for (const auto& tag : c.added)
            p.addTag (tag);
        EXPECT_EQ (p.tags, c.expected) << c.added.front();
    }
}

TEST (VelaPreset, CopyRulesForTheCorruptFlag)
{
    VelaPreset bad ("x");
    bad.markCorrupt();
    EXPECT_EQ (bad.name, "$corrupt$");

    // Copy construction keeps the name given by markCorrupt but starts with the flag cleared.
    VelaPreset copy (bad);
    EXPECT_FALSE (copy.corrupt);
    EXPECT_EQ (copy.name, "$corrupt$");

    VelaPreset good ("Good");
    good.editable = false;
    // Assignment takes over the name and the editable flag but leaves the target's own corrupt
    // flag as it was.
    bad = good;
    EXPECT_TRUE (bad.corrupt);
    EXPECT_EQ (bad.name, "Good");
    EXPECT_FALSE (bad.editable);
}

TEST (VelaPreset, ReadPresetTextCorruptRules)
{
    struct Case
    {
        const char* what;
        std::function<void (Json&)> change;
        // A missing required member or a wrong type makes the preset corrupt, but four members may
        // be absent and a date of the wrong type is tolerated. A parameter may be an integer, yet
        // true is refused.
        bool corrupt;
    };
    const Case cases[] = {
        { "unchanged", [] (Json&) {}, false },
        { "missing id", [] (Json& j) { j.erase ("id"); }, true },
        { "missing name", [] (Json& j) { j.erase ("name"); }, true },
        { "missing softwareId", [] (Json& j) { j.erase ("softwareId"); }, true },
        { "missing softwareVersion", [] (Json& j) { j.erase ("softwareVersion"); }, true },
        { "missing parameters", [] (Json& j) { j.erase ("parameters"); }, true },
        { "missing dateCreated", [] (Json& j) { j.erase ("dateCreated"); }, true },
        { "missing dateModified", [] (Json& j) { j.erase ("dateModified"); }, true },
        { "missing optional members",
          [] (Json& j)
          {
              for (auto key : { "metadata", "tags", "description", "author" })
                  j.erase (key);
          },
          false },
        { "id a number", [] (Json& j) { j["id"] = 12; }, true },
        { "name null", [] (Json& j) { j["name"] = nullptr; }, true },
        { "parameters an array", [] (Json& j) { j["parameters"] = Json::array(); }, true },
        { "parameter true", [] (Json& j) { j["parameters"]["F2"] = true; }, true },
        { "parameter a string", [] (Json& j) { j["parameters"]["F2"] = "1"; }, true },
        { "parameter null", [] (Json& j) { j["parameters"]["F2"] = nullptr; }, true },
        { "parameter an integer", [] (Json& j) { j["parameters"]["F2"] = 1; }, false },
        { "metadata value a number", [] (Json& j) { j["metadata"]["knobName0"] = 3; }, true },
        { "tags an object", [] (Json& j) { j["tags"] = Json::object(); }, true },
        { "tag a number", [] (Json& j) { j["tags"].push_back (5); }, true },
        { "description a number", [] (Json& j) { j["description"] = 1; }, true },
        { "author an array", [] (Json& j) { j["author"] = Json::array(); }, true },
        { "date a string", [] (Json& j) { j["dateCreated"] = "yesterday"; }, false },
        { "date fractional", [] (Json& j) { j["dateCreated"] = 1703291174.75; }, false },
    };
    for (const auto& c : cases)
    {
        auto json = sampleJson();
        c.change (json);
        // Goes through text again, because the rules under test belong to the text reader.
        auto preset = readPresetText (json.dump (4));
        EXPECT_EQ (preset->corrupt, c.corrupt) << c.what;
        // The file's own name must not survive, or a corrupt preset could pass for a readable one
        // in a list.
        if (c.corrupt)
            EXPECT_EQ (preset->name, "$corrupt$") << c.what;
    }
}

TEST (VelaPreset, ReadPresetTextTextLevelCases)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool corrupt;
    };
    const Case cases[] = {
        { "byte-order mark", "\xEF\xBB\xBF" + sampleText, false },
        { "empty", "", true },
        { "not JSON", "{ name Morrowglade", true },
        { "array root", "[" + sampleText + "]", true },
        { "truncated", sampleText.substr (0, sampleText.size() / 2), true },
        { "invalid UTF-8", "{\"name\": \"\xff\xfe\"}", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (readPresetText (c.text)->corrupt, c.corrupt) << c.what;
}

TEST (VelaPreset, ReadPresetTextDateAndDuplicateRules)
{
    auto json = sampleJson();
    // Neither of these dates makes the preset corrupt: the fraction is dropped and the string
    // reads as 0.
    json["dateCreated"] = 1703291174.75;
    json["dateModified"] = "soon";
    auto preset = readPresetText (json.dump (4));
    EXPECT_EQ (secondsFromLocalTime (preset->dateCreated), 1703291174); // cut toward zero
    EXPECT_EQ (secondsFromLocalTime (preset->dateModified), 0);

    // Written as raw text because a Json object holds each key once. The date is the largest
    // unsigned 64-bit number, which does not fit a signed one, so it reads as 0.
    auto huge = readPresetText (R"({"id":"a","name":"n","softwareId":"Morrowglade","softwareVersion":"1",)"
                                R"("parameters":{"A":0.25,"A":0.75},"dateCreated":18446744073709551615,"dateModified":0})");
    ASSERT_FALSE (huge->corrupt);
    EXPECT_EQ (secondsFromLocalTime (huge->dateCreated), 0);
    EXPECT_EQ (huge->getParam ("A", 0.0f), 0.25f); // first occurrence counts

    auto dup = readPresetText (R"({"id":"first","id":"second","name":"n","softwareId":"Morrowglade","softwareVersion":"1",)"
                               R"("parameters":{},"dateCreated":0,"dateModified":0})");
    EXPECT_EQ (dup->id, "first");
}

TEST (VelaPreset, WholeSecondsOfDateNumbers)
{
    // Cutting goes toward zero, so -2.5 gives -2 and not -3. Converting a double that is out of
    // range, infinite or NaN to an integer is undefined in C++, so those must be caught first and
    // give 0.
    const std::pair<double, std::int64_t> cases[] = {
        { 1703291174.75, 1703291174 },
        { -2.5, -2 },
        { 1.0e30, 0 },
        { -1.0e30, 0 },
        { std::numeric_limits<double>::infinity(), 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ (wholeSeconds (seconds), expected) << seconds;
}

TEST (VelaPreset, PresetFromJsonRules)
{
    struct Case
    {
        const char* what;
        std::function<void (Json&)> change;
        // Part of the expected message. A missing member is reported as null, and author and tags
        // are required here although the text reader does without them.
        const char* error; // nullptr: reads
    };
    const Case cases[] = {
        { "unchanged", [] (Json&) {}, nullptr },
        { "missing id", [] (Json& j) { j.erase ("id"); }, "type must be string, but is null" },
        { "missing author", [] (Json& j) { j.erase ("author"); }, "type must be string, but is null" },
        { "missing tags", [] (Json& j) { j.erase ("tags"); }, "type must be array, but is null" },
        { "metadata an array", [] (Json& j) { j["metadata"] = Json::array(); }, "type must be object, but is array" },
        { "parameter a string", [] (Json& j) { j["parameters"]["F2"] = "x"; }, "type must be number, but is string" },
        { "date a string", [] (Json& j) { j["dateCreated"] = "x"; }, "type must be number, but is string" },
        { "parameter true", [] (Json& j) { j["parameters"]["F2"] = true; }, nullptr },
        { "fractional date", [] (Json& j) { j["dateCreated"] = 1703291174.9; }, nullptr },
    };
    for (const auto& c : cases)
    {
        auto json = sampleJson();
        c.change (json);
        if (c.error == nullptr)
        {
            EXPECT_NO_THROW (presetFromJson (json)) << c.what;
            continue;
        }
        try
        {
            presetFromJson (json);
            // Reached only if the call above returned, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.what << " did not throw";
        }
        catch (const nlohmann::json::type_error& e)
        {
            // The library uses 302 for a value of the wrong type; the message then tells which
            // type was wanted and which was found.
            EXPECT_EQ (e.id, 302) << c.what;
            EXPECT_NE (std::string (e.what()).find (c.error), std::string::npos) << c.what << ": " << e.what();
        }
    }

    auto json = sampleJson();
    json["parameters"]["F2"] = true;
    json["dateCreated"] = 1703291174.9;
    const auto preset = presetFromJson (json);
    // This reader takes true as the number 1, where the text reader would call the preset corrupt.
    EXPECT_EQ (preset.getParam ("F2", 0.0f), 1.0f);
    EXPECT_EQ (secondsFromLocalTime (preset.dateCreated), 1703291174);
    EXPECT_THROW (presetFromJson (Json::array()), nlohmann::json::type_error);
}

TEST (VelaPreset, PreCheck)
{
    // The brace must be the very first character, so even a leading space or line feed fails, and
    // both the member name and the product name are matched with their case.
    const std::pair<const char*, bool> cases[] = {
        { "{\"name\": \"x\", \"softwareId\": \"Morrowglade\"}", true },
        { " {\"name\": \"x\", \"softwareId\": \"Morrowglade\"}", false },
        { "\n{\"name\": \"x\", \"softwareId\": \"Morrowglade\"}", false },
        { "{\"name\": \"x\", \"softwareId\": \"morrowglade\"}", false },
        { "{\"Name\": \"x\", \"softwareId\": \"Morrowglade\"}", false },
        { "[\"name\", \"Morrowglade\"]", false },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (looksLikePresetText (juce::String::fromUTF8 (text)), expected) << text;
}
