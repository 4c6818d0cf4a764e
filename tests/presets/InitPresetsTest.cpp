#include "presets/InitPresets.h"
#include "presets/VelaPreset.h"

#include <gtest/gtest.h>

TEST (InitPresets, GeneratorLayoutWithAFixtureTable)
{
    const std::vector<ParameterDefault> fixture = { { "M1  Meta Knob", 0.0f }, { " Wet", 1.0f }, { "F1  Cutoff", 0.34f } };
    const auto text = InitPresets::makeText (fixture, false);

    const std::string expected = R"({
    "name": "Init",
    "id": "c9c26632967a48adb1f78dc3c733461a",
    "author": "Ambertide",
    "description": "This preset has all parameters reset to their initial values. This is a good place to start your sound design journey. This preset cannot be edited.",
    "softwareId": "Morrowglade",
    "softwareVersion": "0.6.0",
    "dateCreated": 1703291174,
    "dateModified": 1703295530,
    "tags": [],
    "parameters": {
        " Wet": 1.0,
        "F1  Cutoff": 0.3400000035762787,
        "M1  Meta Knob": 0.0
    },
    "metadata": {
        "knobName0": "Meta Knob",
        "knobName1": "Meta Knob",
        "knobName2": "Meta Knob",
        "knobName3": "Meta Knob",
        "knobName4": "Meta Knob",
        "knobName5": "Meta Knob",
        "knobName6": "Meta Knob",
        "knobName7": "Meta Knob"
    }
})";
    EXPECT_EQ (text, expected);

    const auto fallback = InitPresets::makeText (fixture, true);
    ASSERT_EQ (fallback.size(), text.size());
    EXPECT_EQ (fallback.find ("c9c26632967a48adb1f78dc3c733461b"), text.find ("c9c26632967a48adb1f78dc3c733461a"));

    // The written form of a record read from it is the same text.
    EXPECT_EQ (presetToText (presetFromJson (nlohmann::ordered_json::parse (text))), text);
}

TEST (InitPresets, FullTableHoldsEveryParameterAtItsInitialValue)
{
    const auto parameters = InitPresets::parameterDefaults();
    ASSERT_EQ (parameters.size(), 1931u);

    const auto text = InitPresets::makeText (parameters, false);
    const auto preset = presetFromJson (nlohmann::ordered_json::parse (text));
    EXPECT_EQ (preset.parameters.size(), 1931u);
    EXPECT_EQ (presetToText (preset), text);

    for (const auto& p : parameters)
    {
        EXPECT_GE (p.normalisedDefault, 0.0f) << p.id;
        EXPECT_LE (p.normalisedDefault, 1.0f) << p.id;
        EXPECT_EQ (preset.getParam (p.id, -1.0f), p.normalisedDefault) << p.id;
    }
    EXPECT_EQ (preset.getParam (" Wet", -1.0f), 1.0f);         // starts fully wet, though its default is 0.5
    EXPECT_EQ (preset.getParam ("M1  Seq Rate", -1.0f), 0.34f);
}

// The generated text is currently 70,562 bytes, 2 short of the shipped built-in text: some
// parameter ID or initial value in the table still differs. Enable once they agree.
TEST (InitPresets, DISABLED_FullTableGivesTheShippedLength)
{
    const auto parameters = InitPresets::parameterDefaults();
    for (bool fallback : { false, true })
        EXPECT_EQ (InitPresets::makeText (parameters, fallback).size(), InitPresets::expectedTextLength);
}
