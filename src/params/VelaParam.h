#pragma once

#include "core/ChangeMark.h"
#include "core/NumberText.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <utility>

/** Short number text for value displays: d decimals, then cut to three significant characters
    (four when below 100, one more for a minus sign). Zero always reads "0.00". */
juce::String formatParameterNumber (int decimals, float value);
juce::String formatParameterNumber (int decimals, double value);

/** A value that one thread may rewrite while others read it (relaxed atomic loads and stores),
    read and assigned like the plain value. */
template <typename T>
class SharedValue
{
public:
    explicit SharedValue (T v = T()) noexcept : value (v) {}
    SharedValue& operator= (T v) noexcept
    {
        value.store (v, std::memory_order_relaxed);
        return *this;
    }
    operator T() const noexcept { return value.load (std::memory_order_relaxed); }

private:
    std::atomic<T> value;
};

/** The plug-in's parameter. Holds its value in real units as a double that the engine reads
    directly; host, presets and MIDI talk normalised values, converted linearly in single precision.
    Nothing here clamps: consumers that index tables with a value bound it themselves. */
class VelaParam : public juce::AudioProcessorParameterWithID
{
public:
    /** Told after the lock flag was written. */
    class LockListener
    {
    public:
        virtual ~LockListener() = default;
        virtual void lockChanged() = 0;
    };

    using RangePair = std::pair<double, double>;

    /** Range 0..1. An empty parameterID means the name serves as ID. */
    VelaParam (const juce::String& name, const juce::String& label, const juce::String& parameterID, double defaultValue);

    /** Range given as {minimum, maximum}. The default is a real value, stored unchanged. */
    VelaParam (const juce::String& name, const juce::String& label, RangePair range, const juce::String& parameterID, double defaultValue);

    ~VelaParam() override;

    //==============================================================================
    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    /** valueForText, except that a text whose number is not finite (nan, inf, an exponent beyond
        range) or that gives no finite value is refused: the current value is returned. */
    float getValueForText (const juce::String& text) const final;
    bool isAutomatable() const override;
    bool isMetaParameter() const override;

    /** Sets from a real value and notifies the host; nothing when the value is already r. */
    virtual void setRealValueNotifyingHost (float r);
    /** As setRealValueNotifyingHost, bracketed by a change gesture. */
    virtual void setRealValueWithGesture (float r);
    /** Sets a normalised value inside a change gesture and tells the host (MIDI learn, slot edits). */
    void setValueWithGesture (float normalisedValue);

    /** True when setting this parameter changes other parameters' ranges (a slot's filter type, a meta
        knob's polarity): bulk applies set these before every other parameter. */
    virtual bool shapesOtherRanges() const noexcept { return false; }
    /** What a bulk apply (preset load, state restore) calls instead of setValue: the same, except that
        side effects which only rewrite other parameters' values are left out, since the preset holds
        those values too (or they are locked against it). */
    virtual void setValueInBulk (float normalisedValue) { setValue (normalisedValue); }

    //==============================================================================
    /** Sets the six range members consistently (float images of the doubles, rangeF from the floats).
        A range may change while other threads convert values (a meta knob's follows its polarity):
        the conversions read minimumF and rangeF as one pair, so each uses one range whole. */
    void setRange (double newMinimum, double newMaximum) noexcept;

    /** Normalised from real: ((float) r - minimumF) / rangeF, not clamped. */
    float normalise (double real) const noexcept
    {
        const auto s = spanF.load (std::memory_order_relaxed);
        return ((float) real - s.minimum) / s.width;
    }
    /** Real from normalised: x * rangeF + minimumF in single precision, widened. */
    double denormalise (float x) const noexcept
    {
        const auto s = spanF.load (std::memory_order_relaxed);
        return (double) (x * s.width + s.minimum);
    }

    /** The current real value (relaxed load; what the engine reads). */
    double get() const noexcept { return value.load (std::memory_order_relaxed); }

    /** NumberText's readers, as the parameter classes and the editor call them. */
    static int readInt (const juce::String& text) noexcept { return NumberText::readInt (text); }
    static double readNumber (const juce::String& text) noexcept { return NumberText::readNumber (text); }
    static double readNumber (std::string_view text) noexcept { return NumberText::readNumber (text); }
    static constexpr int maxNumberChars = NumberText::maxNumberChars;

    void setLocked (bool shouldBeLocked);
    bool isLocked() const noexcept { return locked.load(); }
    void addLockListener (LockListener* listener);
    void removeLockListener (LockListener* listener);

    //==============================================================================
    std::atomic<double> value { 0.0 };
    double defaultValue = 0.0;
    SharedValue<double> minimum { 0.0 };
    SharedValue<double> maximum { 1.0 };
    SharedValue<double> range { 1.0 };
    SharedValue<float> minimumF { 0.0f };
    SharedValue<float> maximumF { 1.0f };
    SharedValue<float> rangeF { 1.0f };
    int numSteps = 0;

    juce::CriticalSection lockSection;
    std::unordered_set<LockListener*> lockListeners;

    int textDecimals = 2;
    bool automatable = true;
    bool metaParameter = false;
    std::atomic<bool> locked { false };
    std::atomic<bool> hostNotifyPending { false };

protected:
    /** What every setter stores through: a value that differs from the current one is stored and marks
        the editor's shared timer, so controls poll it at the next frame. One load, and for a change two
        stores; no lock: setters run on the audio thread too (MIDI learn, presets chosen by MIDI). */
    void storeValue (double newValue) noexcept
    {
        // Bit for bit: every value is stored exactly as before (-0.0 over 0.0 too); a NaN again is no change.
        // The store stays sequentially consistent: the filter type and the resonance order their value
        // against the published type record.
        const double old = value.load (std::memory_order_relaxed);
        if (std::memcmp (&old, &newValue, sizeof (double)) == 0)
            return;
        value.store (newValue);
        ChangeMark::set();
    }

    /** The normalised value for a typed text; getValueForText refuses a non-finite result. */
    virtual float valueForText (const juce::String& text) const;

    /** Cuts a text to maximumStringLength characters when that is above 0. */
    static juce::String cut (const juce::String& text, int maximumStringLength);
    /** Truncates toward zero like an int cast, but defined for any input: NaN gives 0 and
        values beyond +-1e9 are limited first. Used wherever a value picks a table entry. */
    static int toIndex (double v) noexcept { return v == v ? (int) (v < -1.0e9 ? -1.0e9 : (v > 1.0e9 ? 1.0e9 : v)) : 0; }
    /** Clamps to 0..1. */
    static float clamp01 (float x) noexcept { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

private:
    struct FloatSpan
    {
        float minimum, width;
    };
    static_assert (std::atomic<FloatSpan>::is_always_lock_free);
    std::atomic<FloatSpan> spanF { FloatSpan { 0.0f, 1.0f } }; // minimumF and rangeF, stored together

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelaParam)
};
