/*
 * Handles parameters that pick from discrete choices, mapping positions to names or numbers and
 * back. Several also pass a change on: the filter algorithm publishes its type and then limits the
 * linked resonance, the polarity re-ranges a knob, and the detector range and panic call a linked
 * object. These act on the stored real value, so storing precedes the call. Links may be null,
 * which leaves out that effect.
 */
#include "VelaParamSelectors.h"

#include "VelaParamFilterSlot.h"
#include "VelaParamModulators.h"
#include "catalogue/PublishedFilterType.h"
#include "core/MidiCCManager.h"
#include "core/SynthMessenger.h"

namespace
{
/** Index of the first name equal to text ignoring case, or -1. */
int findNameIgnoringCase (const juce::StringArray& names, const juce::String& text)
{
    // With duplicate names the lowest index wins.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].equalsIgnoreCase (text))
            return i;
    return -1;
}

/** A number over divisor; text that reads as 0 (a name) picks the named choice instead. Not clamped. */
float numberOrNameOver (const juce::StringArray& names, const juce::String& text, float divisor)
{
    const float v = (float) VelaParam::readNumber (text) / divisor;
    // An unknown name gives -1 / divisor, a slightly negative result that the callers clamp to 0.
    // A typed "0" takes the same route and also ends at 0 unless a choice bears that name.
    return v != 0.0f ? v : (float) findNameIgnoringCase (names, text) / divisor;
}
} // namespace

//==============================================================================
juce::String VelaParamNamedSelector::getText (float x, int) const
{
    // Scales by the maximum alone, as the parser does, so the range has to start at 0. With
    // maximum 4, position 0.75 is choice 3.
    const int i = toIndex (x * maximumF + 0.5f);
    return names[i]; // empty outside the list
}

float VelaParamNamedSelector::valueForText (const juce::String& text) const
{
    // The shown names read back as their choice; other text as a choice index.
    const int byName = findNameIgnoringCase (names, text.trim());
    // Names win over indices, so a choice whose name is itself a number is found by that name.
    if (byName >= 0)
        return clamp01 ((float) byName / maximumF);
    return clamp01 ((float) readNumber (text) / maximumF);
}

void VelaParamFilterAlgorithm::setValue (float newValue)
{
    // Sequentially consistent: the publication reads the value back in one order with every other
    // writer's store (PublishedFilterType::publishFrom).
    storeValue (denormalise (newValue));
    // Publishing precedes the message, so the new record is already in place when the messenger is
    // told.
    publish();
    if (messenger != nullptr)
        messenger->filterTypeChanged (slotIndex, get());
}

void VelaParamFilterAlgorithm::publishTo (PublishedFilterType* type, VelaParamFiltherRes* slotResonance) noexcept
{
    publishedType = type;
    resonance = slotResonance;
    // Publishes at once, so the record matches the current value without waiting for the next
    // change.
    publish();
}

void VelaParamFilterAlgorithm::publish() noexcept
{
    // Without a type to publish to, the resonance is left untouched too.
    if (publishedType == nullptr)
        return;
    publishedType->publishFrom (value);
    // After the record: a resonance stored meanwhile under the old range is limited by its own setValue.
    if (resonance != nullptr)
        resonance->limitToRange();
}

float VelaParamQuantize::valueForText (const juce::String& text) const
{
    return clamp01 (numberOrNameOver (names, text, maximumF));
}

void VelaParamPitchDetectorRange::setValue (float newValue)
{
    VelaParam::setValue (newValue);
    if (messenger != nullptr)
        messenger->pitchDetectorRangeChanged (get());
}

//==============================================================================
juce::String VelaParamSelector::getText (float x, int maximumStringLength) const
{
    // Choices count from 0 inside and from 1 on screen.
    return cut (juce::String (toIndex (denormalise (x) + 0.5) + 1), maximumStringLength);
}

float VelaParamSelector::valueForText (const juce::String& text) const
{
    // Takes off the 1 that the display adds: with range 0..7, "3" gives 2/7.
    return ((float) readInt (text) - 1.0f - minimumF) / rangeF;
}

void VelaParamMetaPolarity::setValue (float newValue)
{
    // With no knob linked this is an ordinary parameter.
    if (targetKnob == nullptr)
    {
        VelaParam::setValue (newValue);
        return;
    }

    // Taken before the range moves, so that it still describes the knob under its old range.
    const float position = targetKnob->getValue();
    const int mode = toIndex (2.0f * newValue);
    // Mode 0 gives 0..1, mode 1 gives -1..0 and mode 2 gives -1..1. A knob at position 0.75 thus
    // goes from 0.75 to -0.25 or 0.5.
    const double lower = mode > 0 ? -1.0 : -0.0;
    const double upper = mode == 1 ? 0.0 : 1.0;
    targetKnob->setRange (lower, upper);

    VelaParam::setValue (newValue);
    targetKnob->setValue (position); // same position, new range
}

// The factor 24 must match the divisor in valueForText; position 0.5 is entry 12.
juce::String VelaParamRandomGenQuantize::getText (float x, int) const { return names[toIndex ((double) x * 24.0)]; }

float VelaParamRandomGenQuantize::valueForText (const juce::String& text) const
{
    return clamp01 (numberOrNameOver (names, text, 24.0f));
}

juce::String VelaParamRandomGenRhythmType::getText (float x, int) const { return names[toIndex ((double) x * 4.0)]; }

float VelaParamRandomGenRhythmType::valueForText (const juce::String& text) const
{
    // Reads a choice number and looks up no name: "3" gives 0.75.
    return clamp01 ((float) readNumber (text) * 0.25f);
}

juce::String VelaParamShapeSeqNSteps::getText (float x, int maximumStringLength) const
{
    return cut (juce::String (toIndex (denormalise (x) + 0.5)), maximumStringLength);
}

float VelaParamShapeSeqNSteps::valueForText (const juce::String& text) const
{
    // The shown number is the real value, with no offset: in a range of 1..33, "17" gives 0.5.
    return ((float) readInt (text) - minimumF) / rangeF;
}

//==============================================================================
juce::String VelaParamOnOff::getText (float x, int maximumStringLength) const
{
    // Exactly 0.5 counts as off, here and when a number is parsed.
    return cut (x > 0.5f ? onText : offText, maximumStringLength);
}

float VelaParamOnOff::valueForText (const juce::String& text) const
{
    const auto t = text.trim();
    if (t.equalsIgnoreCase (onText))
        return 1.0f;
    if (t.equalsIgnoreCase (offText))
        return 0.0f;
    return (float) readNumber (text) > 0.5f ? 1.0f : 0.0f;
}

void VelaParamPanic::setValue (float newValue)
{
    // Read before the store, so that only a rise from below 0.5 resets the voices. Repeated on
    // values do nothing until the parameter has gone back under 0.5.
    const double old = get();
    VelaParam::setValue (newValue);
    if (get() >= 0.5 && old < 0.5 && midiManager != nullptr)
        midiManager->resetAllVoices();
}
