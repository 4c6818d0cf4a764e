/*
 * Gives envelope, wheel, follower, random and sequencer parameters their display text and parses
 * typed text back to a host position. Most of the work is a pair of opposite conversions per
 * class, so a change to one curve or constant needs the same change in its partner. The sequencer
 * classes also act on other parameters: a step mirrors its value into an external array, and
 * choosing a pattern writes the linked steps and shape at once, then informs their listeners
 * through a deferred callback. A bulk load records the pattern but leaves those targets alone.
 */
#include "VelaParamModulators.h"

#include <cmath>

namespace
{
juce::String wholeNumber (double v)
{
    // Halves go to the even neighbour in the default rounding mode, so 2.5 gives 2. NaN,
    // infinities and values too large for an int give an empty string, because casting them would
    // be undefined.
    const double r = std::nearbyint (v);
    return std::isfinite (r) && std::abs (r) < 2.0e9 ? juce::String ((int) r) : juce::String();
}
} // namespace

//==============================================================================
juce::String VelaParamEnvTime::getText (float x, int maximumStringLength) const
{
    // Rounding comes before the unit is chosen, so 999.6 ms shows as "1.00 s" and not as "1000
    // ms". Position 0.5 gives 625 ms, and 0.8 gives 2560 ms, shown as "2.56 s".
    const double ms = std::nearbyint (5000.0 * (double) x * x * x);
    juce::String text;
    if (ms >= 1000.0)
        text = juce::String (ms / 1000.0, 2) + " s";
    else
        text = wholeNumber (ms) + " ms";
    return cut (text, maximumStringLength);
}

float VelaParamEnvTime::valueForText (const juce::String& text) const
{
    // Times shown in seconds read back in seconds; plain numbers are milliseconds.
    const auto unit = text.trim().trimCharactersAtStart ("0123456789.+- ");
    // "2.56 s" leaves the unit "s" and becomes 2560, whose cube root over 5000 is 0.8. "625 ms"
    // leaves "ms", keeps its number and gives 0.5.
    const double p = readNumber (text) * (unit.equalsIgnoreCase ("s") ? 1000.0 : 1.0);
    if (p < 0.0)
        return 0.0f;
    if (p > 5000.0)
        return 1.0f;
    return (float) std::cbrt (p / 5000.0);
}

//==============================================================================
juce::String VelaParamWheel::getText (float x, int maximumStringLength) const
{
    return cut (juce::String (toIndex (denormalise (x) + 0.5)), maximumStringLength);
}

float VelaParamWheel::valueForText (const juce::String& text) const { return normalise ((double) readInt (text)); }

//==============================================================================
juce::String VelaParamFollowerThresh::getText (float x, int maximumStringLength) const
{
    // The logarithm has no finite value at 0, so that position gets a word instead. Position 0.5
    // is about -6.02 dB.
    if (x > 0.0f)
        return cut (juce::String (20.0 * std::log10 ((double) x), textDecimals) + " dB", maximumStringLength);
    return cut ("Follow", maximumStringLength);
}

float VelaParamFollowerThresh::valueForText (const juce::String& text) const
{
    if (text.trim().startsWithIgnoreCase ("follow"))
        return 0.0f; // the text shown at 0
    const float p = (float) readNumber (text);
    // Anything under -100 dB counts as 0, the follow position; -100 itself still gives 0.00001.
    // Positive levels stop at full scale.
    if (p < -100.0f)
        return 0.0f;
    if (p > 0.0f)
        return 1.0f;
    return (float) std::pow (10.0, p / 20.0);
}

//==============================================================================
juce::String VelaParamMetaKnob::getText (float x, int maximumStringLength) const
{
    return cut (juce::String (100.0 * denormalise (x), 2), maximumStringLength);
}

float VelaParamMetaKnob::valueForText (const juce::String& text) const { return normalise (readNumber (text) * 0.01); }

//==============================================================================
void VelaParamSteppedBipolar::setValue (float x)
{
    // Rounds the real value and not the position, which is what keeps the stored tune whole: with
    // range -24..24, position 0.6 is 4.8 and is stored as 5.
    storeValue ((double) std::nearbyint (x * rangeF + minimumF));
}

juce::String VelaParamSteppedBipolar::getText (float x, int maximumStringLength) const
{
    return cut (wholeNumber (std::floor (denormalise (x) + 0.5)), maximumStringLength);
}

float VelaParamSteppedBipolar::valueForText (const juce::String& text) const
{
    const double p = readNumber (text);
    // Without a step count there is nothing to divide by, so the range does the conversion.
    if (numSteps <= 0)
        return clamp01 (normalise (p));
    // Relies on the range being centred on 0 and numSteps wide: with 48 steps, "12" gives 12 / 48
    // + 0.5 = 0.75, which setValue turns back into 12.
    return clamp01 ((float) (p / numSteps + 0.5));
}

//==============================================================================
juce::String VelaParamRandomGenRange::getText (float x, int) const { return juce::String (10.0 * x, 2) + "oct"; }

float VelaParamRandomGenRange::valueForText (const juce::String& text) const
{
    // Undoes the factor 10 of the display, so 2.5 octaves is position 0.25; larger entries stop at
    // 10 octaves.
    return clamp01 ((float) readNumber (text) / 10.0f);
}

juce::String VelaParamRandomGenRhythm::getText (float x, int) const { return juce::String (8.0 * x, 2); }

float VelaParamRandomGenRhythm::valueForText (const juce::String& text) const
{
    // 0.125 is the inverse of the display factor 8, so "2" gives 0.25.
    return clamp01 ((float) readNumber (text) * 0.125f);
}

//==============================================================================
juce::String VelaParamSeqSwing::getText (float x, int maximumStringLength) const
{
    return cut (wholeNumber (100.0 * denormalise (x)) + " %", maximumStringLength);
}

float VelaParamSeqSwing::valueForText (const juce::String& text) const
{
    return clamp01 (normalise (readNumber (text) / 100.0));
}

//==============================================================================
juce::String VelaParamShapeSeqShape::getText (float x, int maximumStringLength) const
{
    // The four families lie end to end on a scale of 0..400. Position 0.3125 is 125, shown as "B
    // 25". A family's upper edge belongs to the next one, so 100 reads "B 0"; only D reaches 100,
    // at position 1.
    const float v = 400.0f * x;
    const int whole = toIndex (v);
    juce::String text;
    if (v < 100.0f)
        text = "A " + juce::String (whole);
    else if (v < 200.0f)
        text = "B " + juce::String (whole - 100);
    else if (v < 300.0f)
        text = "C " + juce::String (whole - 200);
    else
        text = "D " + juce::String (whole - 300);
    return cut (text, maximumStringLength);
}

float VelaParamShapeSeqShape::valueForText (const juce::String& text) const
{
    // With spaces gone, "B 25" and "b25" parse alike. The first character is taken as the family
    // letter and is not part of the number, so the text has to start with a letter.
    const auto compact = text.removeCharacters (" ");
    const auto ch = compact[0];
    double v = readNumber (compact.substring (1));

    if (ch == 'B' || ch == 'b')
        v += 100.0;
    else if (ch == 'C' || ch == 'c')
        v += 200.0;
    else if (ch == 'D' || ch == 'd')
        v += 300.0;

    // "B 25" becomes 125 / 400 = 0.3125, the position that shows it.
    return std::max ((float) (v / 400.0), 0.0f);
}

//==============================================================================
VelaParamShapeSeqRate::VelaParamShapeSeqRate (const juce::String& name, const juce::String& label, VelaParam* tempoSyncParam)
    : VelaParam (name, label, name, (double) 0.34f),
      divisionNames ({ "32", "16", "12", "8", "6", "4", "3", "2", "1", "1 t", "1/2 d", "1/2", "1/2 t", "1/4 d", "1/4", "1/4 t",
                       "1/8 d", "1/8", "1/8 t", "1/16 d", "1/16", "1/16 t", "1/32 d", "1/32", "1/32 t", "1/64 d", "1/64" }),
      tempoSync (tempoSyncParam)
{
}

juce::String VelaParamShapeSeqRate::getText (float x, int maximumStringLength) const
{
    // The 27 names have indices 0..26. The added 0.01 keeps a position such as 14/26 on its own
    // entry, "1/4", when single precision lands the product just under 14.
    if (tempoSync != nullptr && tempoSync->get() > 0.0)
        return divisionNames[toIndex (26.0f * x + 0.01f)];

    // The fourth power gives fine control at slow rates: position 0.5 is about 13.78 Hz.
    const float f = 220.5f * x * x * x * x;
    // Four characters are kept without rounding, so 13.78 shows as "13.7". At the top "220.50" is
    // cut to "220.", and the loop below removes the bare point.
    auto text = juce::String (f, 2).substring (0, 4);
    while (text.endsWithChar ('.'))
        text = text.dropLastCharacters (1);
    return cut (text + " Hz", maximumStringLength);
}

float VelaParamShapeSeqRate::valueForText (const juce::String& text) const
{
    const double p = readNumber (text);

    if (tempoSync != nullptr && tempoSync->get() > 0.0)
    {
        // The entries with a leading zero must come first: replacing ".5" in "0.5" would leave
        // "01/2", which matches no division. A suffix survives, so "0.25 d" becomes "1/4 d".
        static const char* const replacements[][2] = {
            { "0.5", "1/2" },  { "0.25", "1/4" },  { "0.125", "1/8" },  { "0.0625", "1/16" },  { "0.03125", "1/32" },
            { ".5", "1/2" },   { ".25", "1/4" },   { ".125", "1/8" },   { ".0625", "1/16" },   { ".03125", "1/32" },
        };
        auto t = text;
        for (const auto& r : replacements)
            t = t.replace (r[0], r[1]);

        // Names are tried before numbers, so "4" means the division of that name at index 5 and
        // not a position.
        for (int i = 0; i < divisionNames.size(); ++i)
            if (divisionNames[i].equalsIgnoreCase (t))
                return (float) i / 26.0f;

        // A number up to 1 that names no division is taken as the position itself, with negatives
        // raised to 0.
        if (! (p > 1.0))
            return std::max ((float) p, 0.0f);

        // Other numbers snap to a listed whole division: 5 gives "4" at index 5, so 5/26, while 20
        // gives "16" at index 1, so 1/26.
        const char* entry = p <= 6.0 ? "4" : p <= 9.0 ? "8" : p <= 13.0 ? "12" : p <= 24.0 ? "16" : "32";
        return std::max ((float) divisionNames.indexOf (entry) / 26.0f, 0.0f);
    }

    // Written as a negated comparison so that NaN is caught along with zero and negative rates.
    if (! (p > 0.0))
        return 0.0f;
    // The fourth root undoes the display curve. Dividing by 220 makes "220 Hz", the text shown at
    // the top, read back as exactly 1.
    return (float) std::pow (p / 220.0, 0.25);
}

//==============================================================================
void VelaParamShapeSeqStep::setValue (float newValue)
{
    // Storing comes first because the mirror takes the real value from get(), not the position
    // passed in.
    VelaParam::setValue (newValue);
    if (stepValue != nullptr)
        *stepValue = get();
}

//==============================================================================
VelaParamShapeSequencer::VelaParamShapeSequencer (const juce::String& name, const juce::String& label, const juce::String& parameterID,
                                                  double defaultVal)
    : VelaParam (name, label, parameterID, defaultVal),
      patternChanged ([this] { notifyPatternTargets(); })
{
    // Tells the host that changing this parameter changes others as well.
    metaParameter = true;
    shapeSequencerPatterns(); // built here, never first on the audio thread
}

VelaParamShapeSequencer::VelaParamShapeSequencer (const juce::String& name, const juce::String& label, RangePair r,
                                                  const juce::String& parameterID, double defaultVal)
    : VelaParamShapeSequencer (name, label, parameterID, defaultVal)
{
    // Runs after the delegated constructor, which has already done the shared setup.
    setRange (r.first, r.second);
}

int VelaParamShapeSequencer::storeAndTakePattern (float newValue)
{
    // The value is stored even when the pattern stays the same; -1 only tells the caller to leave
    // the targets alone.
    VelaParam::setValue (newValue);

    // Bounded before it indexes the pattern table (NaN reads as pattern 0).
    const double real = get();
    const int p = real >= 0.0 ? (int) std::min (real, (double) randomPattern) : 0;

    // currentPattern starts at 0, so selecting pattern 0 first counts as no change. Real values
    // are cut to whole ones: 41.2 and 41.7 are both pattern 41.
    if (p == currentPattern.load())
        return -1;
    currentPattern.store (p);
    return p;
}

// Recording the pattern here matters later: a setValue that selects the same one again returns
// early and does not overwrite the restored steps.
void VelaParamShapeSequencer::setValueInBulk (float newValue) { storeAndTakePattern (newValue); }

void VelaParamShapeSequencer::setValue (float newValue)
{
    const int p = storeAndTakePattern (newValue);
    // Steps edited by hand survive a repeated selection of the current pattern.
    if (p < 0)
        return;

    if (p == randomPattern)
    {
        // A local generator, seeded anew per call, shares no state between threads or sequencers.
        juce::Random random;
        random.setSeedRandomly();
        for (auto* step : stepParams)
            if (step != nullptr)
                step->setValue (random.nextFloat());
        if (shapeParam != nullptr)
            shapeParam->setValue (random.nextFloat());
    }
    else
    {
        // The index is within 0..99 here, since it was bounded on storing and 100 took the branch
        // above.
        const auto& row = shapeSequencerPatterns()[(size_t) p];
        for (size_t i = 0; i < stepParams.size(); ++i)
            if (stepParams[i] != nullptr)
                stepParams[i]->setValue ((float) row[i]);
        // Entry 16 follows the sixteen steps and holds the shape.
        if (shapeParam != nullptr)
            shapeParam->setValue ((float) row[16]);
    }

    // Triggered after the writes, so the callback finds the new values in place.
    patternChanged.trigger();
}

juce::String VelaParamShapeSequencer::getText (float x, int maximumStringLength) const
{
    // Only the exact top position is random; 0.41 shows 41.
    if (x == 1.0f)
        return cut ("random", maximumStringLength);
    return cut (juce::String (toIndex (100.0f * x)), maximumStringLength);
}

float VelaParamShapeSequencer::valueForText (const juce::String& text) const
{
    if (text.trim().equalsIgnoreCase ("random"))
        return 1.0f; // the text shown for the random pattern
    // The extra 0.1 keeps the position clear of the lower edge of its pattern: "41" gives 0.411, a
    // real value of 41.1, which is cut to 41. "100" exceeds 1 and is clamped to the random
    // position.
    return clamp01 (((float) readInt (text) + 0.1f) * 0.01f);
}

void VelaParamShapeSequencer::notifyPatternTargets()
{
    // Values are read when the callback runs, so listeners get the latest ones even if the pattern
    // has changed again since the trigger.
    for (auto* step : stepParams)
        if (step != nullptr)
            step->sendValueChangedMessageToListeners (step->getValue());
    if (shapeParam != nullptr)
        shapeParam->sendValueChangedMessageToListeners (shapeParam->getValue());
}
