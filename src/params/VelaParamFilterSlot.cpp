/*
 * Gives the filter-slot parameters their own text formats and parsers, and lets some of them
 * follow a published filter type. VelaParamFilther takes its label, text and parsing from
 * getDefinition, which returns either the followed type's slider record or the parameter's own
 * definition. The resonance parameter limits what it stores and checks again afterwards, because
 * the type can change on another thread meanwhile. The other classes convert levels, frequencies,
 * phases, pans and percentages; their valueForText results are normalised and pass through
 * VelaParam::getValueForText, which refuses non-finite ones.
 */
#include "VelaParamFilterSlot.h"

#include "catalogue/FilterTypeRecord.h"
#include "core/Microtuning.h"
#include "core/OutputStage.h"

#include <cmath>

namespace
{
/** Nearest integer, ties to even; false when v is not a finite number in int range. */
bool roundToInt (double v, int& result)
{
    const double r = std::nearbyint (v);
    // Casting a double outside int's range is undefined, so anything beyond 2.0e9 is refused, just
    // inside the limit of 2147483647. On false, result keeps the caller's value.
    if (! std::isfinite (r) || std::abs (r) > 2.0e9)
        return false;
    result = (int) r;
    return true;
}

/** The tuned frequency of the standard tuning, used when no tuning is attached. */
double untunedFrequency (int referenceNote, double normalised, double rangeOctaves)
{
    // Normalised 0.5 is the reference note itself, and the ends lie rangeOctaves below and above
    // it. With note 69 and 5 octaves, 0.6 gives 440 * 2^(0.2 * 5) = 880 Hz.
    return 440.0 * std::exp2 ((referenceNote - 69) / 12.0) * std::exp2 ((2.0 * normalised - 1.0) * rangeOctaves);
}
} // namespace

//==============================================================================
VelaParamFilther::VelaParamFilther (const juce::String& name, const juce::String& label, const juce::String& parameterID, bool bipolar)
    : VelaParam (name, label, parameterID, 0.0),
      tempoDivisions ({ "1/1", "1/t", "1/2d", "1/2", "1/2t", "1/4d", "1/4", "1/4t", "1/8d", "1/8", "1/8t", "1/16d", "1/16", "1/16t",
                        "1/32d", "1/32" }),
      definition (std::make_shared<const FilterParamDefinition>())
{
    setRange (bipolar ? -1.0 : 0.0, 1.0);
}

void VelaParamFilther::setDefinition (const FilterParamDefinition& newDefinition)
{
    // A new object replaces the old one instead of changing it, so a reader that still holds the
    // previous definition keeps it intact and alive.
    std::atomic_store (&definition, std::shared_ptr<const FilterParamDefinition> (std::make_shared<FilterParamDefinition> (newDefinition)));
    // Cleared last with release order: a reader that finds null here already sees the new
    // definition.
    followed.store (nullptr, std::memory_order_release);
}

void VelaParamFilther::followType (const PublishedFilterType* type, int sliderIndex) noexcept
{
    // The index is stored before the pointer's release store, so a reader that acquires the
    // pointer also sees the index. It is limited to 0..3 because getDefinition uses it as an array
    // index.
    followedSlider.store (juce::jlimit (0, 3, sliderIndex), std::memory_order_relaxed);
    followed.store (type, std::memory_order_release);
}

std::shared_ptr<const FilterParamDefinition> VelaParamFilther::getDefinition() const
{
    if (const auto* type = followed.load (std::memory_order_acquire))
    {
        const auto& definitionOfType = type->record().sliders[(size_t) followedSlider.load (std::memory_order_relaxed)];
        // An empty owner makes a shared_ptr that counts no references, so both branches return the
        // same type without copying the record. The record must outlive every use of the result.
        return std::shared_ptr<const FilterParamDefinition> (std::shared_ptr<const FilterParamDefinition>(), &definitionOfType); // not owned
    }
    return std::atomic_load (&definition);
}

juce::String VelaParamFilther::getLabel() const { return getDefinition()->name; }

juce::String VelaParamFilther::getText (float x, int maximumStringLength) const
{
    // Fetched once, so the whole text comes from one definition even if the followed type changes
    // meanwhile.
    const auto def = getDefinition();

    if (def->ownerId == spaceTypeId)
    {
        if (x >= 0.5f)
        {
            // The upper half follows a cubic curve, finer near its start: x = 0.75 gives t = 0.5
            // and 2000 * 0.125 = 250.
            const double t = (x - 0.5) * 2.0;
            return cut (juce::String (toIndex (2000.0 * t * t * t + 0.5)), maximumStringLength);
        }
        // The lower half spreads the 16 divisions in steps of 1/30: x = 0.1 gives 3.5, cut to
        // index 3, "1/2".
        return cut (tempoDivisions[toIndex (30.0f * x + 0.5f)], maximumStringLength);
    }

    if (def->ownerId == decimateTypeId && x == 0.0f)
        return "Off";

    const float v = x * def->lengthFloat + def->startFloat;
    juce::String text;

    if (def->steps == 0 || def->steps == 1)
    {
        text = formatParameterNumber (3, v);
    }
    else
    {
        const int n = def->secondLabels.size();
        int i = -1;
        // Labels are picked by position in the span: with three of them, x = 0.5 gives index 1.
        // Without labels n is 0 and i < n fails, so the value is shown as a whole number; a zero
        // length gives NaN, which roundToInt refuses.
        if (roundToInt ((n - 1) * (double) ((v - def->startFloat) / def->lengthFloat), i) && i >= 0 && i < n)
        {
            text = def->secondLabels[i];
        }
        else
        {
            int whole = 0;
            text = roundToInt (v, whole) ? juce::String (whole) : juce::String();
        }
    }

    return cut (text, maximumStringLength);
}

float VelaParamFilther::valueForText (const juce::String& text) const
{
    const auto def = getDefinition();
    const double p = readNumber (text);

    if (def->ownerId == spaceTypeId)
    {
        double v;
        // Inverts the two halves of getText: "1/2" is entry 3 and gives 0.1, while 250 gives 0.5 +
        // 0.5 * cbrt (0.125) = 0.75.
        if (text.containsChar ('/'))
            v = (double) tempoDivisions.indexOf (text) / 30.0;
        else
            v = 0.5 + 0.5 * std::cbrt (p / 2000.0);
        return (float) juce::jlimit (-1.0, 1.0, v);
    }

    if (def->lengthFloat == 0.0f)
        return getValue();

    if (def->steps != 0 && def->steps != 1 && ! def->secondLabels.isEmpty())
    {
        // A value name reads back at its index, the inverse of the text's index rule.
        const int i = def->secondLabels.indexOf (text);
        const int n = def->secondLabels.size();
        // A single label has no span to divide by, so it maps to 0.
        if (i >= 0)
            return n > 1 ? (float) i / (float) (n - 1) : 0.0f;
    }

    float v = ((float) p - def->startFloat) / def->lengthFloat;
    // Snaps to the nearest step: with 5 steps, 0.6 becomes floor (2.9) / 4 = 0.5. Fewer than 2
    // steps would divide by zero or have nothing to snap to.
    if (def->steps >= 2)
        v = std::floor (v * (float) (def->steps - 1) + 0.5f) / (float) (def->steps - 1);
    return v;
}

//==============================================================================
VelaParamFiltherAmp18::VelaParamFiltherAmp18 (const juce::String& name, const juce::String& label)
    : VelaParamFilther (name, label, name, false)
{
    // 0.75 is the position that valueForText gives for 0 dB; the base constructor had set both
    // value and default to 0.
    value = 0.75;
    defaultValue = 0.75;
    numSteps = 0;

    FilterParamDefinition def;
    def.steps = 0;
    def.tickLabels = { "-inf", "-24", "-10", "0", "18" };
    def.secondLabels = def.tickLabels;
    def.name = label;
    setDefinition (def);
}

juce::String VelaParamFiltherAmp18::getText (float x, int maximumStringLength) const
{
    if (x <= 0.0f)
        return cut ("-inf", maximumStringLength);

    const double d = 20.0 * std::log10 (outputstage::gainLaw (std::min (1.0, (double) x)));
    const auto text = formatParameterNumber (2, d);
    // The test reads the shortened text, so -100.52, cut to "-100", already shows as "-inf".
    return cut (text.getDoubleValue() <= -100.0 ? juce::String ("-inf") : text, maximumStringLength);
}

float VelaParamFiltherAmp18::valueForText (const juce::String& text) const
{
    const double p = readNumber (text);
    if (p > 18.0)
        return 1.0f;
    if (p < -100.0)
        return 0.0f;

    const double a = std::pow (10.0, p / 20.0);
    // Solves a = 8x² / (9 - 8x²) for x², with a as linear gain. For 0 dB, a = 1 gives 9/16, whose
    // root is 0.75.
    const double b = 9.0 * a / (8.0 * a + 8.0);
    return (float) juce::jlimit (0.0, 1.0, std::sqrt (b));
}

//==============================================================================
void VelaParamFiltherRes::followType (const PublishedFilterType* type) noexcept
{
    followed.store (type);
}

void VelaParamFiltherRes::setSelfResonating (bool shouldSelfResonate) noexcept
{
    ownSelfResonating.store (shouldSelfResonate);
}

bool VelaParamFiltherRes::selfResonating() const noexcept
{
    // One load serves both the null test and the record access, so a concurrent followType cannot
    // swap the pointer between them.
    if (const auto* type = followed.load())
        return type->record().selfResonating;
    return ownSelfResonating.load();
}

float VelaParamFiltherRes::limited (float r) const noexcept
{
    // NaN fails both comparisons and is returned unchanged.
    const float high = clampHighF();
    const float low = clampLowF();
    if (r > high)
        r = high;
    if (r < low)
        r = low;
    return r;
}

void VelaParamFiltherRes::setValue (float x)
{
    storeValue ((double) limited (x * rangeF + minimumF));
    // The type may have narrowed the range since it was read above; a type change limits the value after
    // publishing its record, and this checks again after storing the value (both sequentially consistent),
    // so whichever of the two comes second sees the other and the value ends inside the range.
    limitToRange();
}

void VelaParamFiltherRes::limitToRange() noexcept
{
    // Only a value outside the range moves, to the bound setValue would give; others keep every bit.
    double current = value.load();
    for (;;)
    {
        const double high = (double) clampHighF(), low = (double) clampLowF();
        const double inRange = current > high ? high : (current < low ? low : current);
        if (inRange == current || current != current)
            return; // inside the range, or not a number (which setValue stores as it comes)
        // A failed exchange reloads current, so a value stored by another thread meanwhile is
        // judged afresh, against newly read bounds, rather than overwritten. The host notification
        // is triggered only when this call moved the value.
        if (value.compare_exchange_weak (current, inRange))
        {
            notifyHost.trigger();
            return;
        }
    }
}

juce::String VelaParamFiltherRes::getText (float x, int maximumStringLength) const
{
    float r = (float) denormalise (x);
    // Limits like setValue, so the text shows what would be stored rather than the raw position.
    r = std::max (clampLowF(), std::min (r, clampHighF()));
    const double v = 10.0 * r;

    juce::String text;
    if (v >= 100.0)
        text = juce::String ((int) v);
    else if (v >= 10.0)
        text = juce::String (v, 1);
    else
        text = juce::String (v, 2);
    return cut (text, maximumStringLength);
}

float VelaParamFiltherRes::valueForText (const juce::String& text) const
{
    // Undoes the factor of ten in the display: with a range of 0..1, a typed 5 gives 0.5.
    return clamp01 ((float) (((readNumber (text) - minimum) / range) * 0.1));
}

//==============================================================================
juce::String VelaParamFrequencyWithTuning::getText (float x, int) const
{
    const double f = microtuning != nullptr ? microtuning->frequencyFromNormalised (referenceNote, x, rangeOctaves)
                                            : untunedFrequency (referenceNote, x, rangeOctaves);
    if (f >= 1000.0)
        return juce::String (f / 1000.0, f >= 10000.0 ? 2 : 3) + "KHz";

    // Fewer decimals as the number grows keep the text short: 5 reads "5.000Hz", 50 reads
    // "50.00Hz" and 440 reads "440.0Hz".
    const int decimals = f < 10.0 ? 3 : (f < 100.0 ? 2 : 1);
    return juce::String (f, decimals) + "Hz";
}

float VelaParamFrequencyWithTuning::valueForText (const juce::String& text) const
{
    // Note names are tried first; a negative result sends the text on to be read as a frequency.
    const int note = noteNameToNumber (text);
    double result;

    if (note >= 0)
    {
        // The reference note sits at 0.5, and with 5 octaves a note 12 higher lands at (1/5 + 1) *
        // 0.5 = 0.6.
        result = microtuning != nullptr ? microtuning->normalisedFromNote (note, referenceNote, rangeOctaves)
                                        : ((note - referenceNote) / 12.0 / rangeOctaves + 1.0) * 0.5;
    }
    else
    {
        double f = readNumber (text);
        if (text.containsAnyOf ("kK"))
            f *= 1000.0;
        if (! (f >= 16.0) || ! std::isfinite (f))
            return getValue(); // too low to mean a cutoff: no change

        // The inverse of untunedFrequency, measured in octaves from its centre: 880 Hz against
        // note 69 with 5 octaves gives 0.6.
        result = microtuning != nullptr
                     ? microtuning->normalisedFromFrequency (referenceNote, f, rangeOctaves)
                     : (std::log2 (f / untunedFrequency (referenceNote, 0.5, rangeOctaves)) / rangeOctaves + 1.0) * 0.5;
    }

    return std::isfinite (result) ? (float) result : getValue();
}

//==============================================================================
juce::String VelaParamPhaseBiPolar::getText (float x, int maximumStringLength) const
{
    const float r = (float) denormalise (x);
    // Real 0..1 spans -360 to 360 degrees, so 0.5 reads as zero and 0.75 as 180.
    return cut (formatParameterNumber (3, r * 720.0f - 360.0f) + juce::String (juce::CharPointer_UTF8 ("\xc2\xb0")), maximumStringLength);
}

float VelaParamPhaseBiPolar::valueForText (const juce::String& text) const
{
    return normalise (((float) readNumber (text) + 360.0f) / 720.0f);
}

//==============================================================================
juce::String VelaParamPanning::getText (float x, int) const
{
    const float b = 100.0f * ((float) (maximum - minimum) * x + (float) minimum);
    if (b == 0.0f)
        return "C";
    return juce::String (b > 0.0f ? "R " : "L ") + formatParameterNumber (1, b);
}

float VelaParamPanning::valueForText (const juce::String& text) const
{
    // getText writes the left side as "L -50.0", with both letter and sign, so the magnitude is
    // taken here and the side decided below. The minus is tested before the letters, which makes
    // "R -20" a left position.
    const double a = std::abs (readNumber (text.retainCharacters ("0123456789.-")));
    double v;
    if (text.containsAnyOf ("-lL"))
        v = -a;
    else if (text.containsAnyOf ("rR"))
        v = a;
    else if (text.containsAnyOf ("cC"))
        v = 0.0;
    else
        v = readNumber (text);
    // The text is in hundredths of the real value: "L -50.0" gives v = -50 and a real value of
    // -0.5.
    return normalise (v / 100.0);
}

//==============================================================================
juce::String VelaParamPercent::getText (float x, int maximumStringLength) const
{
    return cut (formatParameterNumber (3, 100.0f * x) + " %", maximumStringLength);
}

float VelaParamPercent::valueForText (const juce::String& text) const
{
    // A typed 150 ends at 1; NaN passes through clamp01 and is refused by getValueForText.
    return clamp01 ((float) readNumber (text) / 100.0f);
}
