#pragma once

#include "VelaParam.h"

#include "core/SafeAsyncFunction.h"

#include <array>

/** Envelope time: x^3 over 0..5000 ms. */
class VelaParamEnvTime : public VelaParam
{
public:
    using VelaParam::VelaParam;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;
};

/** Pitch-wheel range in cents as a whole number. */
class VelaParamWheel : public VelaParam
{
public:
    using VelaParam::VelaParam;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;
};

/** Follower threshold in dB; 0 reads "Follow". */
class VelaParamFollowerThresh : public VelaParam
{
public:
    using VelaParam::VelaParam;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;
};

/** A meta knob, shown times 100. Its range follows its polarity parameter. */
class VelaParamMetaKnob : public VelaParam
{
public:
    using VelaParam::VelaParam;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;
};

/** A whole-number tune (range -numSteps/2 .. numSteps/2); the stored value is always an integer. */
class VelaParamSteppedBipolar : public VelaParam
{
public:
    using VelaParam::VelaParam;

    void setValue (float newValue) override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;
};

class VelaParamOscCoarse : public VelaParamSteppedBipolar
{
public:
    using VelaParamSteppedBipolar::VelaParamSteppedBipolar;
};

class VelaParamOscFine : public VelaParamSteppedBipolar
{
public:
    using VelaParamSteppedBipolar::VelaParamSteppedBipolar;
};

/** Random range in octaves (0..10). */
class VelaParamRandomGenRange : public VelaParam
{
public:
    using VelaParam::VelaParam;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;
};

/** Random rhythm amount (0..8). */
class VelaParamRandomGenRhythm : public VelaParam
{
public:
    using VelaParam::VelaParam;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;
};

/** Sequencer swing in whole percent. */
class VelaParamSeqSwing : public VelaParam
{
public:
    using VelaParam::VelaParam;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;
};

/** Step shape: families A to D of 100 shapes each ("A 0" .. "D 100"). */
class VelaParamShapeSeqShape : public VelaParam
{
public:
    using VelaParam::VelaParam;

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;
};

/** Sequencer rate: 0..220.5 Hz free, or one of 27 divisions when its tempo-sync parameter is on. */
class VelaParamShapeSeqRate : public VelaParam
{
public:
    /** ID = name, default 0.34 (single precision), range 0..1. */
    VelaParamShapeSeqRate (const juce::String& name, const juce::String& label, VelaParam* tempoSyncParam);

    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;

    juce::StringArray divisionNames;
    VelaParam* tempoSync = nullptr;
};

/** One sequencer step; mirrors its value into the sequencer's step array. */
class VelaParamShapeSeqStep : public VelaParam
{
public:
    using VelaParam::VelaParam;

    void setValue (float newValue) override;

    double* stepValue = nullptr;
};

/** The sequencer's pattern (0..99 from the pattern table, 100 random): choosing one writes the
    sixteen steps and the shape, then tells the host on the message thread. */
class VelaParamShapeSequencer : public VelaParam
{
public:
    /** As VelaParam's constructors; also meta. createParameters sets range 0..100 and 101 steps. */
    VelaParamShapeSequencer (const juce::String& name, const juce::String& label, const juce::String& parameterID, double defaultValue);
    VelaParamShapeSequencer (const juce::String& name, const juce::String& label, RangePair range, const juce::String& parameterID,
                             double defaultValue);

    void setValue (float newValue) override;
    /** Takes the pattern without writing it into the steps and the shape, which the preset holds. */
    void setValueInBulk (float newValue) override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float valueForText (const juce::String& text) const override;

    static constexpr int numPatterns = 100;
    static constexpr int randomPattern = 100;

    std::atomic<int> currentPattern { 0 };
    std::array<VelaParam*, 16> stepParams {};
    VelaParam* shapeParam = nullptr;
    SafeAsyncFunction patternChanged;

private:
    void notifyPatternTargets();
    /** Stores the value; the pattern it selects (bounded), or -1 when it is the current one already. */
    int storeAndTakePattern (float newValue);
};

/** 100 patterns of 17 normalised values: steps 1 to 16, then the step shape.
    Rows 0-9 smooth curves, 10-29 ramps and staircases, 30-49 gates, 50-79 accents, 80-99 irregular. */
using ShapeSequencerPatternTable = std::array<std::array<double, 17>, VelaParamShapeSequencer::numPatterns>;
const ShapeSequencerPatternTable& shapeSequencerPatterns();
