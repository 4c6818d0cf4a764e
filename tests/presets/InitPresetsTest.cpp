#include "presets/InitPresets.h"
#include "presets/VelaPreset.h"
#include "harness/ProcessorHarness.h"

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

namespace
{
std::vector<ParameterDefault> currentValues (juce::AudioProcessor& processor)
{
    std::vector<ParameterDefault> values;
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            values.push_back ({ withId->getParameterID().toStdString(), parameter->getValue() });
    return values;
}
} // namespace

// A fresh instance holds exactly the built-in text. The shipped text is two bytes longer: one
// slot's steps hold pattern 0 as the pattern selector writes it (p, not (2p - 1 + 1) / 2, differs
// by an ulp in some steps), i.e. it was captured after a pattern was chosen and 0 chosen again.
// That length is the oracle for every other ID and value.
TEST (InitPresets, FreshInstanceMatchesAndPatternReselectGivesTheShippedLength)
{
    ProcessorHarness harness;
    const auto generated = InitPresets::makeText (InitPresets::parameterDefaults(), false);
    EXPECT_EQ (InitPresets::makeText (currentValues (harness.processor()), false), generated);

    ASSERT_TRUE (harness.setParameter ("M5  Seq Pattern", 0.01f));
    ASSERT_TRUE (harness.setParameter ("M5  Seq Pattern", 0.0f));
    for (bool fallback : { false, true })
        EXPECT_EQ (InitPresets::makeText (currentValues (harness.processor()), fallback).size(),
                   InitPresets::expectedTextLength);
}
