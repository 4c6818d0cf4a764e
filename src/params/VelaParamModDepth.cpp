/*
 * Converts modulation depths to text and back, and keeps the stereo mode of a left and right depth
 * pair. Display goes from the host position to the real depth, through a curve, then times a scale
 * that subclasses look up on request, so an unchanged depth can read differently once the linked
 * type, resonance or sync setting changes. Parsing undoes those steps in reverse. Where a linked
 * pointer is null, a fallback scale applies.
 */
#include "VelaParamModDepth.h"

#include "VelaParamFilterSlot.h"

#include <cmath>

float VelaParamModulationRange::displayCurve (float r) noexcept
{
    // The branches meet at the edge, as 16 * 0.25^3 = 0.25. A depth of 0.1 gives 0.016, or 1.6 at
    // scale 100.
    return r * ((r > -0.25f && r < 0.25f) ? 16.0f * r * r : 1.0f);
}

double VelaParamModulationRange::inverseDisplayCurve (double b) noexcept
{
    // The sign is handled apart because pow with a negative base and a fractional exponent gives
    // NaN.
    if (b > -0.25 && b < 0.25)
        return b > 0.0 ? std::pow (b / 16.0, 1.0 / 3.0) : -std::pow (-b / 16.0, 1.0 / 3.0);
    return b;
}

juce::String VelaParamModulationRange::getText (float x, int) const
{
    const float r = (float) denormalise (x);
    return formatParameterNumber (3, (double) displayCurve (r) * getDisplayScale());
}

float VelaParamModulationRange::valueForText (const juce::String& text) const
{
    const double scale = getDisplayScale();
    // A slider definition whose start equals its end gives scale 0; the parameter then keeps its
    // present position instead of dividing by it.
    if (scale == 0.0 || ! std::isfinite (scale))
        return getValue();

    // With scale 100 and range -1..1, "1.6" becomes 0.016, then depth 0.1, then position 0.55.
    const double b = inverseDisplayCurve (readNumber (text) / scale);
    return (float) ((b - minimum) / range);
}

double VelaParamModFilterSlider::getDisplayScale() const
{
    if (slider == nullptr)
        return displayScale;
    // The shared pointer keeps this definition alive while both ends are read, even if another is
    // swapped in meanwhile.
    const auto def = slider->getDefinition();
    return def->end - def->start;
}

double VelaParamModFilterFreq::getDisplayScale() const
{
    if (filterType == nullptr || ! modRangeForType)
        return 1.0;
    // Ids outside 0..63 all read the blank record; keep the cast defined for any value.
    const double v = juce::jlimit (-1.0, 64.0, filterType->get());
    return (double) modRangeForType ((int) std::floor (v + 0.5));
}

double VelaParamModFilterResonance::getDisplayScale() const
{
    if (resonance == nullptr)
        return displayScale;
    // Gives 12 for a self-resonating type and 10 otherwise.
    return std::abs (10.0 * resonance->clampHigh());
}

double VelaParamModSeqRate::getDisplayScale() const
{
    if (tempoSync == nullptr)
        return displayScale;
    return tempoSync->get() > 0.5 ? 25.0 : 120.0;
}

//==============================================================================
juce::String VelaParamModHiRes::getText (float x, int maximumStringLength) const
{
    const float r = (float) denormalise (x);
    return cut (formatParameterNumber (3, 100.0f * VelaParamModulationRange::displayCurve (r)), maximumStringLength);
}

float VelaParamModHiRes::valueForText (const juce::String& text) const
{
    float v = (float) readNumber (text) / 100.0f;
    if (v >= 0.0f && v < 0.25f)
        v = std::pow (v / 16.0f, 0.33333334f);
    else if (v > -0.25f && v < 0.0f)
        v = -std::pow (-v / 16.0f, 0.33333334f);
    return normalise (v);
}

//==============================================================================
VelaParamStereoMod::VelaParamStereoMod (const juce::String& name, const juce::String& label, VelaParam* leftDepth,
                                        VelaParam* rightDepth, const juce::String& parameterID)
    : VelaParam (name, label, parameterID, 0.5),
      leftAmount (leftDepth),
      rightAmount (rightDepth),
      notifyHost ([this] {
          if (rightAmount != nullptr)
              rightAmount->sendValueChangedMessageToListeners (rightAmount->getValue());
      })
{
    setRange (0.0, 2.0);
    value = 0.0;
    defaultValue = 0.0;
    numSteps = 3;
    metaParameter = true;
}

void VelaParamStereoMod::setValue (float newValue)
{
    VelaParam::setValue (newValue);

    // Unlinked: the right depth starts as the mirror of the left one.
    if (newValue == 1.0f && leftAmount != nullptr && rightAmount != nullptr)
    {
        // Positions mirror around the centre: left 0.7 gives right 0.3, which on a range of -1..1
        // is 0.4 against -0.4.
        rightAmount->setValue (1.0f - leftAmount->getValue());
        notifyHost.trigger();
    }
}

juce::String VelaParamStereoMod::getText (float, int) const
{
    const double v = get(); // the current mode, whatever value is asked about
    if (v >= 1.0 && v < 2.0)
        return "Stereo (linked)";
    if (v >= 2.0 && v < 3.0)
        return "Stereo (unlinked)";
    return "Mono";
}
