/*
 * Holds a parameter in real units and translates between that and the 0..1 floats the host
 * exchanges. Writes go through setValue, which denormalises and passes the result to storeValue;
 * the notifying setters store first and tell the listeners afterwards. Typed text enters at
 * getValueForText, which wraps the virtual valueForText and falls back to the current value. The
 * lock state is an atomic flag, while the listener set is guarded by lockSection.
 */
#include "VelaParam.h"

#include "params/RealRange.h"

#include <cmath>

namespace
{
template <typename Float>
juce::String formatNumber (int decimals, Float v)
{
    // Rounding comes first, so the zero test and the length below work on the rounded number:
    // 99.996 with two decimals is already "100.00" here and ends up as "100".
    const juce::String text ((double) v, decimals);
    const double p = text.getDoubleValue();

    if (p == 0.0)
        return "0.00";

    int n = 3;
    if (p < 0.0)
        ++n;
    // The extra character pays for the decimal point: -3.142 gets n = 5 and reads "-3.14".
    if (std::trunc (std::abs (p)) < 100.0)
        ++n;
    return text.substring (0, n);
}

juce::ParameterID makeID (const juce::String& name, const juce::String& parameterID)
{
    return juce::ParameterID (parameterID.isEmpty() ? name : parameterID, 1);
}
} // namespace

juce::String formatParameterNumber (int decimals, float value) { return formatNumber (decimals, value); }
juce::String formatParameterNumber (int decimals, double value) { return formatNumber (decimals, value); }

//==============================================================================
VelaParam::VelaParam (const juce::String& name, const juce::String& label, const juce::String& parameterID, double defaultVal)
    : juce::AudioProcessorParameterWithID (makeID (name, parameterID), name,
                                           juce::AudioProcessorParameterWithIDAttributes().withLabel (label)),
      value (defaultVal),
      defaultValue (defaultVal)
{
}

VelaParam::VelaParam (const juce::String& name, const juce::String& label, RangePair r, const juce::String& parameterID, double defaultVal)
    : VelaParam (name, label, parameterID, defaultVal)
{
    setRange (r.first, r.second);
}

VelaParam::~VelaParam() = default;

void VelaParam::setRange (double newMinimum, double newMaximum) noexcept
{
    assignRealRange (*this, newMinimum, newMaximum);
    const auto low = (float) newMinimum;
    // For -1..1 the pair is {-1, 2}, so normalise (0) gives 0.5. The width must not be zero, as
    // normalise divides by it.
    spanF.store ({ low, (float) newMaximum - low }, std::memory_order_relaxed);
}

//==============================================================================
float VelaParam::getValue() const { return normalise (get()); }

void VelaParam::setValue (float newValue) { storeValue (denormalise (newValue)); }

float VelaParam::getDefaultValue() const { return normalise (defaultValue); }

juce::String VelaParam::getLabel() const { return label; }

int VelaParam::getNumSteps() const { return numSteps; }

bool VelaParam::isDiscrete() const { return numSteps > 1; }

bool VelaParam::isBoolean() const { return numSteps == 2; }

juce::String VelaParam::cut (const juce::String& text, int maximumStringLength)
{
    return maximumStringLength > 0 ? text.substring (0, maximumStringLength) : text;
}

juce::String VelaParam::getText (float normalisedValue, int maximumStringLength) const
{
    return cut (juce::String (denormalise (normalisedValue), textDecimals), maximumStringLength);
}

float VelaParam::valueForText (const juce::String& text) const { return normalise (readNumber (text)); }

float VelaParam::getValueForText (const juce::String& text) const
{
    // The texts the parameter shows at its ends (such as "-inf" for silence) read back as those ends.
    const auto trimmed = text.trim();
    // Length 0 asks for the uncut end texts. A match skips the finite check, because such a text
    // need not hold a number.
    const bool endText = trimmed.isNotEmpty() && (trimmed == getText (0.0f, 0).trim() || trimmed == getText (1.0f, 0).trim());
    if (! endText && ! std::isfinite (readNumber (trimmed)))
        return getValue();

    const float v = valueForText (text);
    return std::isfinite (v) ? v : getValue();
}

bool VelaParam::isAutomatable() const { return automatable; }

bool VelaParam::isMetaParameter() const { return metaParameter; }

void VelaParam::setRealValueNotifyingHost (float r)
{
    // Compared in single precision: a stored double 0.1 differs from 0.1f, so without the cast
    // setting the same r would notify again.
    if ((float) get() == r)
        return;

    const float x = normalise (r);
    setValue (x);
    sendValueChangedMessageToListeners (x);
}

void VelaParam::setRealValueWithGesture (float r)
{
    if ((float) get() == r)
        return;

    setValueWithGesture (normalise (r));
}

void VelaParam::setValueWithGesture (float x)
{
    // Begin and end must stay paired. There is no equality test here, so an unchanged value still
    // makes a whole gesture.
    beginChangeGesture();
    setValue (x);
    sendValueChangedMessageToListeners (x);
    endChangeGesture();
}

//==============================================================================
void VelaParam::setLocked (bool shouldBeLocked)
{
    locked.store (shouldBeLocked);

    // Held during the callbacks: the lock is re-entrant, so a listener can remove itself, while a
    // removal from another thread waits until the round is over.
    const juce::ScopedLock sl (lockSection);
    // A listener may remove itself while being told.
    const auto snapshot = lockListeners;
    // Erasing from the set while iterating it would invalidate the iterator, hence the copy; the
    // count test skips a listener that an earlier callback removed.
    for (auto* l : snapshot)
        if (lockListeners.count (l) > 0)
            l->lockChanged();
}

void VelaParam::addLockListener (LockListener* listener)
{
    const juce::ScopedLock sl (lockSection);
    lockListeners.insert (listener);
}

void VelaParam::removeLockListener (LockListener* listener)
{
    const juce::ScopedLock sl (lockSection);
    lockListeners.erase (listener);
}
