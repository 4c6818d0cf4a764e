// A state or a preset gives the same parameters whatever the instance held before it.
#include "harness/Fixtures.h"
#include "harness/MessagePump.h"
#include "harness/TemporaryHome.h"
#include "params/VelaParam.h"
#include "params/VelaParamFilterSlot.h"
#include "params/VelaParamModDepth.h"
#include "params/VelaParamModulators.h"
#include "params/VelaParamSelectors.h"
#include "plugin/MorrowgladeAudioProcessor.h"
#include "plugin/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{
using Json = nlohmann::ordered_json;

constexpr int selfResonatingType = 2;
constexpr int plainType = 57;

std::string saveText (MorrowgladeAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return std::string (static_cast<const char*> (block.getData()), block.getSize() - 1);
}

void restoreText (MorrowgladeAudioProcessor& p, const std::string& text) { p.setStateInformation (text.data(), (int) text.size()); }

/** The saving time is the one line two saves of the same state may differ in. */
std::string withoutSavingTime (const std::string& text)
{
    return std::regex_replace (text, std::regex ("\"dateModified\": [0-9]+"), "\"dateModified\": 0");
}

VelaParam& param (MorrowgladeAudioProcessor& p, const juce::String& id)
{
    for (auto* q : p.getFlatParameterList())
        if (q->paramID == id)
            return *q;
    throw std::runtime_error ("no parameter " + id.toStdString());
}

std::vector<double> valuesOf (MorrowgladeAudioProcessor& p)
{
    std::vector<double> values;
    for (auto* q : p.getFlatParameterList())
        values.push_back (q->get());
    return values;
}

/** The first parameter whose values differ, for messages. */
std::string firstDifference (MorrowgladeAudioProcessor& p, const std::vector<double>& a, const std::vector<double>& b)
{
    const auto& flat = p.getFlatParameterList();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (! (a[i] == b[i]))
            return flat[i]->paramID.toStdString() + ": " + std::to_string (a[i]) + " vs " + std::to_string (b[i]);
    return {};
}

/** A user's edit, as the editor makes it. */
void edit (VelaParam& p, float normalised) { p.setValueWithGesture (normalised); }

float typeValue (MorrowgladeAudioProcessor& p, int typeId) { return param (p, "F1 Selected Filter").normalise (typeId); }

class PresetApplyOrder : public testing::Test
{
protected:
    TemporaryHome home;

    /** A saved state of a fresh instance with slot 1's type and resonance written into it directly,
        as a host or an older build may hand them over. */
    std::string stateWith (int typeId, float resonance)
    {
        MorrowgladeAudioProcessor source;
        waitForPreferences (source);
        auto doc = Json::parse (saveText (source));
        doc["parameters"]["F1 Selected Filter"] = typeValue (source, typeId);
        doc["parameters"]["F1  Resonance"] = resonance;
        return doc.dump (4);
    }

    /** An instance that was on another type, with its resonance at the top, before the state comes. */
    void prepare (MorrowgladeAudioProcessor& p, int typeBefore)
    {
        waitForPreferences (p);
        edit (param (p, "F1 Selected Filter"), typeValue (p, typeBefore));
        edit (param (p, "F1  Resonance"), 1.0f);
        pumpMessages (20);
    }
};

struct Case
{
    int typeBefore, stateType;
    float resonance;
};

std::vector<Case> cases()
{
    std::vector<Case> result;
    for (int before : { selfResonatingType, plainType })
        for (int type : { selfResonatingType, plainType })
            for (float r : { 0.0f, 0.5f, 1.0f })
                result.push_back ({ before, type, r });
    return result;
}

std::string describe (const Case& c)
{
    return "type " + std::to_string (c.typeBefore) + " -> " + std::to_string (c.stateType) + ", resonance " + std::to_string (c.resonance);
}
} // namespace

TEST_F (PresetApplyOrder, TheCatalogueHasTheTypesTheTableNeeds)
{
    MorrowgladeAudioProcessor p;
    EXPECT_TRUE (p.getParams().filterCatalogue.typeForId (selfResonatingType).selfResonating);
    EXPECT_FALSE (p.getParams().filterCatalogue.typeForId (plainType).selfResonating);
}

TEST_F (PresetApplyOrder, StateGivesTheSameParametersInAFreshAndInAPreparedInstance)
{
    for (const auto& c : cases())
    {
        const auto state = stateWith (c.stateType, c.resonance);

        MorrowgladeAudioProcessor fresh;
        waitForPreferences (fresh);
        restoreText (fresh, state);
        const auto freshValues = valuesOf (fresh);

        MorrowgladeAudioProcessor prepared;
        prepare (prepared, c.typeBefore);
        restoreText (prepared, state);
        const auto preparedValues = valuesOf (prepared);
        EXPECT_EQ (freshValues, preparedValues) << describe (c) << ": " << firstDifference (fresh, freshValues, preparedValues);

        // The resonance lands in the state's type's range: real 0 to 1.2, or 0 to 1.0.
        const double ceiling = c.stateType == selfResonatingType ? 1.2 : 1.0;
        EXPECT_DOUBLE_EQ (param (prepared, "F1  Resonance").get(), (double) std::min ((float) ceiling, c.resonance * 1.2f)) << describe (c);

        // Save, restore into the same instance, save: the same text.
        const auto a = saveText (prepared);
        restoreText (prepared, a);
        EXPECT_EQ (withoutSavingTime (saveText (prepared)), withoutSavingTime (a)) << describe (c);
        EXPECT_EQ (valuesOf (prepared), preparedValues) << describe (c);
        pumpMessages (5);
    }
}

TEST_F (PresetApplyOrder, PresetLoadedThroughTheManagerGivesTheSameParametersWhateverCameBefore)
{
    for (const auto& c : cases())
    {
        const auto preset = presetFromJson (Json::parse (stateWith (c.stateType, c.resonance)));

        MorrowgladeAudioProcessor fresh;
        waitForPreferences (fresh);
        fresh.loadPresetWithUndo (preset);
        const auto freshValues = valuesOf (fresh);

        MorrowgladeAudioProcessor prepared;
        prepare (prepared, c.typeBefore);
        prepared.loadPresetWithUndo (preset);
        const auto preparedValues = valuesOf (prepared);
        EXPECT_EQ (freshValues, preparedValues) << describe (c) << ": " << firstDifference (fresh, freshValues, preparedValues);

        // Loading it again, or undoing back to it, changes nothing.
        prepared.loadPresetWithUndo (preset);
        EXPECT_EQ (valuesOf (prepared), preparedValues) << describe (c);
        pumpMessages (5);
    }
}

// The seed that found the fault: slot 1 on type 57 (not self-resonating) with the resonance at the top.
TEST_F (PresetApplyOrder, FuzzSeedRestoresTheSameIntoTheInstanceThatSavedIt)
{
    const auto seed = fixtures::bytesOf (fixtures::fuzzCorpus().getChildFile ("host-state/state2.json"));

    MorrowgladeAudioProcessor p;
    waitForPreferences (p);
    restoreText (p, seed);
    const auto a = saveText (p);
    restoreText (p, a);
    const auto b = saveText (p);
    EXPECT_EQ (withoutSavingTime (b), withoutSavingTime (a));
    EXPECT_FLOAT_EQ ((float) Json::parse (a)["parameters"]["F1  Resonance"].get<double>(), 1.0f / 1.2f);

    MorrowgladeAudioProcessor fresh;
    waitForPreferences (fresh);
    restoreText (fresh, a);
    EXPECT_EQ (withoutSavingTime (saveText (fresh)), withoutSavingTime (a));
}

TEST_F (PresetApplyOrder, TypeTakesItsResonanceRangeAtOnceAndTheValueStaysInside)
{
    MorrowgladeAudioProcessor p;
    waitForPreferences (p);
    auto& type = param (p, "F1 Selected Filter");
    auto& resonance = dynamic_cast<VelaParamFiltherRes&> (param (p, "F1  Resonance"));

    edit (type, typeValue (p, selfResonatingType));
    edit (resonance, 1.0f);
    EXPECT_DOUBLE_EQ (resonance.get(), (double) 1.2f);

    // A narrower range brings the stored value down to its top at once; a wider one leaves it.
    edit (type, typeValue (p, plainType));
    EXPECT_DOUBLE_EQ (resonance.clampHigh(), 1.0);
    EXPECT_DOUBLE_EQ (resonance.get(), 1.0);
    edit (type, typeValue (p, selfResonatingType));
    EXPECT_DOUBLE_EQ (resonance.clampHigh(), 1.2);
    EXPECT_DOUBLE_EQ (resonance.get(), 1.0);
    EXPECT_EQ (dynamic_cast<VelaParamFilther&> (param (p, "F1  Poles")).getDefinition()->name,
               p.getParams().filterCatalogue.typeForId (selfResonatingType).sliders[1].name);
}

namespace
{
/** The last value the host heard of a parameter. */
struct HeardValue : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float v) override { last = v; }
    void parameterGestureChanged (int, bool) override {}
    float last = -1.0f;
};

/** The ways a value reaches a parameter: the editor and MIDI learn (change gestures), host automation. */
struct Way
{
    const char* name;
    void (*set) (VelaParam&, float normalised);
};

const Way ways[] = {
    { "gesture", [] (VelaParam& q, float x) { q.setValueWithGesture (x); } },
    { "editor drag", [] (VelaParam& q, float x)
      {
          q.beginChangeGesture();
          q.setRealValueNotifyingHost ((float) q.denormalise (x));
          q.endChangeGesture();
      } },
    { "typed value", [] (VelaParam& q, float x) { q.setRealValueWithGesture ((float) q.denormalise (x)); } },
    { "host automation, notifying", [] (VelaParam& q, float x) { q.setValueNotifyingHost (x); } },
    { "host automation", [] (VelaParam& q, float x) { q.setValue (x); } },
};
} // namespace

// Resonance at the top of a self-resonating type, then a type that does not self-resonate: what is saved
// comes back, and the host hears of the value the narrower range left.
TEST_F (PresetApplyOrder, SaveRestoreSaveAfterATypeBelowTheResonance)
{
    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.name);
        MorrowgladeAudioProcessor p;
        waitForPreferences (p);
        auto& type = param (p, "F1 Selected Filter");
        auto& resonance = param (p, "F1  Resonance");
        HeardValue heard;
        resonance.addListener (&heard);

        way.set (type, typeValue (p, selfResonatingType));
        way.set (resonance, 1.0f);
        way.set (type, typeValue (p, plainType));
        EXPECT_DOUBLE_EQ (resonance.get(), 1.0);
        EXPECT_TRUE (pumpUntil ([&] { return heard.last == resonance.getValue(); }));

        const auto a = saveText (p);
        EXPECT_FLOAT_EQ ((float) Json::parse (a)["parameters"]["F1  Resonance"].get<double>(), 1.0f / 1.2f);
        restoreText (p, a);
        EXPECT_EQ (withoutSavingTime (saveText (p)), withoutSavingTime (a));

        MorrowgladeAudioProcessor fresh;
        waitForPreferences (fresh);
        restoreText (fresh, a);
        EXPECT_EQ (withoutSavingTime (saveText (fresh)), withoutSavingTime (a));
        resonance.removeListener (&heard);
        pumpMessages (5);
    }
}

TEST_F (PresetApplyOrder, RangeSettingParametersComeBeforeTheValuesTheyRange)
{
    MorrowgladeAudioProcessor p;
    auto& prm = p.getParams();
    const auto& flat = p.getFlatParameterList();
    const auto indexOf = [&flat] (const VelaParam* q) { return std::find (flat.begin(), flat.end(), q) - flat.begin(); };

    // The slot's type and the meta knob's polarity set other parameters' ranges: applied first.
    for (auto* q : flat)
    {
        const bool rangeSetter = dynamic_cast<VelaParamFilterAlgorithm*> (q) != nullptr || dynamic_cast<VelaParamMetaPolarity*> (q) != nullptr;
        EXPECT_EQ (q->shapesOtherRanges(), rangeSetter) << q->paramID;
    }
    // A sequencer's pattern before its steps and shape, a stereo mode before its depths (registration order).
    for (int k = 0; k < Params::numModSlots; ++k)
    {
        EXPECT_LT (indexOf (prm.seqPattern[k]), indexOf (prm.seqShape[k]));
        EXPECT_LT (indexOf (prm.seqPattern[k]), indexOf (prm.seqStep[k][0]));
    }
}

TEST_F (PresetApplyOrder, MetaKnobUnderANewPolarityLandsTheSameWhateverThePolarityBefore)
{
    auto presetWith = [] (MorrowgladeAudioProcessor& p, float polarity, float knob)
    {
        auto preset = p.captureCurrentPreset ("p");
        preset->parameters[p.getParams().metaPolarity[0]->paramID.toStdString()] = polarity;
        preset->parameters[p.getParams().metaKnob[0]->paramID.toStdString()] = knob;
        return preset;
    };

    for (float polarityBefore : { 0.0f, 0.5f, 1.0f })
        for (float polarity : { 0.0f, 0.5f, 1.0f })
            for (float knob : { 0.1f, 0.37f, 0.8f })
            {
                MorrowgladeAudioProcessor fresh, prepared;
                const auto preset = presetWith (fresh, polarity, knob);
                fresh.applyPreset (*preset, false);

                edit (*prepared.getParams().metaPolarity[0], polarityBefore);
                prepared.applyPreset (*preset, false);
                EXPECT_EQ (prepared.getParams().metaKnob[0]->get(), fresh.getParams().metaKnob[0]->get())
                    << polarityBefore << " -> " << polarity << ", knob " << knob;
                EXPECT_FLOAT_EQ (prepared.getParams().metaKnob[0]->getValue(), knob);
            }
}

TEST_F (PresetApplyOrder, LockedTargetsOfSideEffectsKeepTheirValuesUnderAPresetLoad)
{
    MorrowgladeAudioProcessor source;
    auto& prm = source.getParams();
    auto preset = source.captureCurrentPreset ("p");
    preset->parameters[prm.seqPattern[0]->paramID.toStdString()] = prm.seqPattern[0]->normalise (20.0);
    preset->parameters[prm.filterCutoffModStereo[0][0]->paramID.toStdString()] = 1.0f; // unlinked
    preset->parameters[prm.filterCutoffMod[0][0][0]->paramID.toStdString()] = 0.8f;

    for (double patternBefore : { 0.0, 20.0, 35.0 })
    {
        MorrowgladeAudioProcessor p;
        auto& q = p.getParams();
        edit (*q.seqPattern[0], q.seqPattern[0]->normalise (patternBefore));
        auto* step = q.seqStep[0][3];
        auto* right = q.filterCutoffMod[0][0][1];
        edit (*step, 0.3f);
        edit (*right, 0.6f);
        step->setLocked (true);
        right->setLocked (true);

        p.applyPreset (*preset, false);
        EXPECT_FLOAT_EQ (step->getValue(), 0.3f) << "pattern before " << patternBefore;
        EXPECT_DOUBLE_EQ (q.seqStepValues[0][3], step->get());
        EXPECT_FLOAT_EQ (right->getValue(), 0.6f) << "pattern before " << patternBefore;
        EXPECT_EQ (dynamic_cast<VelaParamShapeSequencer&> (*q.seqPattern[0]).currentPattern.load(), 20);

        // Unlocked, the preset's own values win.
        step->setLocked (false);
        right->setLocked (false);
        p.applyPreset (*preset, false);
        EXPECT_FLOAT_EQ (step->getValue(), preset->parameters[step->paramID.toStdString()]);
        EXPECT_FLOAT_EQ (right->getValue(), preset->parameters[right->paramID.toStdString()]);
    }
}

TEST_F (PresetApplyOrder, SingleEditsStillRunEverySideEffect)
{
    MorrowgladeAudioProcessor p;
    auto& q = p.getParams();

    // A pattern chosen in the editor writes its steps and shape.
    edit (*q.seqPattern[0], q.seqPattern[0]->normalise (20.0));
    EXPECT_FLOAT_EQ (q.seqStep[0][15]->getValue(), 1.0f);
    EXPECT_FLOAT_EQ (q.seqShape[0]->getValue(), 0.25f);

    // Unlinking a stereo mode mirrors the left depth into the right one.
    edit (*q.filterCutoffMod[0][0][0], 0.8f);
    edit (*q.filterCutoffModStereo[0][0], 1.0f);
    EXPECT_NEAR (q.filterCutoffMod[0][0][1]->getValue(), 0.2f, 1.0e-6f);
}
