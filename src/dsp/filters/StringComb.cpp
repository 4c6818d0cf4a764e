/*
 * Models two strings as delay loops driven by the same clipped input, and averages their clipped
 * pickups. Each string uses two delay lines in series, then an all-pass, a low-pass and a
 * high-pass, and a final clipper gives the feedback for the next sample. updateCoefficients tunes
 * both strings, the second one detuned, and shortens their delays by what the filters add. The
 * damping low-pass coefficients are shared, while the filter states belong to each string.
 */
#include "StringComb.h"

#include "dsp/filters/DelayLineSet.h"
#include "dsp/filters/FiniteInput.h"
#include "dsp/filters/SoftClippers.h"
#include "dsp/filters/StringModelTables.h"

namespace
{
constexpr double smallestFrequency = 1.0e-9; // string frequencies below this give the longest loop anyway

// A NaN fails the first comparison and gives lo.
inline double clamp (double v, double lo, double hi) noexcept { return v > lo ? (v < hi ? v : hi) : lo; }

/** Clamp +-2.25, v - 0.0001691599 v^9: peaks at 2. */
inline double clipNinth (double x) noexcept
{
    // At the clamp the power term is about 0.25 and the slope about 0, so the curve meets its flat
    // limit of 2 without a corner.
    const double v = clamp (x, -2.25, 2.25);
    const double v2 = v * v, v4 = v2 * v2;
    return v - 0.0001691599 * ((v4 * v4) * v);
}
} // namespace

StringComb::StringComb()
    : exp2Table (lookup::exp2TableRef())
{
    StringModelTables::get();
    reset();
}

void StringComb::reset()
{
    sampleRateChanged (sampleRate);
}

void StringComb::sampleRateChanged (double)
{
    dampingScale = 33075.0 * nyquistScale;
}

void StringComb::setDelayPool (DelayMemoryPool* newPool)
{
    pool = newPool;
    for (auto& l : lines)
        l.setPool (newPool);
}

void StringComb::allocateDelayLines (int factor, double newSampleRate)
{
    delaylineset::allocate (lines, 4, DelayLine::lengthFor (factor, newSampleRate, 4.0), pool);
}

void StringComb::clearDelayLines()
{
    delaylineset::takeMemory (lines, 4, pool);
}

void StringComb::playStateChanged (bool playing)
{
    if (! playing)
        return;
    clearDelayLines();
    // clearDelayLines deals only with the lines, so the loop's remaining memory is zeroed here;
    // otherwise the old feedback would sound in the new note.
    for (auto& s : strings)
        s.feedback = s.allPassState = s.lowPassState = s.highPassState = 0.0;
}

void StringComb::updateCoefficients()
{
    if (! coefficientInputs.changed ({ *resonance, *cutoffNormalised, *sliderA, *sliderB, *sliderC, *sliderD, detuneSign,
                                       dampingScale }))
        return;

    const auto& tables = StringModelTables::get();
    const double r = clamp (*resonance, 0.0, 1.0);
    // Rises steeply at first and reaches 1 at full resonance: r = 0.1 already gives 1.6 / 2.5 =
    // 0.64.
    loopGain = 16.0 * r / (15.0 * r + 1.0);
    outputGain = (1.0 - 0.5 * loopGain) * 0.5;

    const double fc = clamp (*cutoffNormalised, 0.0, 1.0);
    const double dt = clamp (*sliderD, -1.0, 1.0);
    strings[0].frequency = fc;
    // The cube keeps the sign of dt and makes the middle of the slider fine: 0.5 shifts by an
    // eighth of an octave when detuneSign is 1.
    const double detuned = fc * lookup::exp2Lookup (exp2Table, dt * dt * dt * detuneSign);
    strings[1].frequency = detuned < 1.0 ? detuned : 1.0;

    const double z = 2.0 * (0.5 - clamp (*sliderC, 0.0, 1.0));
    // Slider C at 0, 0.5 and 1 gives h = 10, 0 and -10 octaves, and the divisor flattens the
    // middle: z = 0.5 gives only about 1.67.
    const double h = 10.0 * z * 0.19999998807907104 / (1.0 - 0.800000011920929 * (z < 0.0 ? -z : z));
    const double e = lookup::exp2Lookup (exp2Table, h);

    const double b = lookup::exp2Lookup (exp2Table, -6.0 * clamp (*sliderB, 0.0, 1.0)) * dampingScale;
    dampingCorner = b < 1.0 ? b : 1.0;
    lowPassGain = tanLookup (dampingCorner);
    lowPassNorm = 1.0 / (1.0 + lowPassGain);

    const double split = 0.5 - 0.49 * clamp (*sliderA, 0.0, 1.0);

    for (auto& s : strings)
    {
        const double f = s.frequency;
        const double t = f * e;
        s.corner = t < 0.99 ? t : 0.99;
        s.allPassGain = tanLookup (s.corner);
        s.allPassNorm = 1.0 / (1.0 + s.allPassGain);
        s.highPassGain = tanLookup (f / 64.0);
        s.highPassNorm = 1.0 / (1.0 + s.highPassGain);

        // One sample goes to the feedback, which is written a sample late, and the rest to the
        // phase delays of the two filters, so the whole loop lasts 2 / f samples.
        s.loopDelay = 2.0 / (f > smallestFrequency ? f : smallestFrequency) - 1.0 - tables.allPassDelay (s.corner, f)
                    - tables.lowPassDelay (dampingCorner, f);
        s.firstDelay = (1.0 - split) * s.loopDelay;
        s.secondDelay = split * s.loopDelay;
    }
}

double StringComb::runString (String& s, DelayLine* stringLines, double u) noexcept
{
    stringLines[0].write (u + s.feedback);
    const double m = stringLines[0].readHeld (s.firstDelay);
    stringLines[1].write (m);
    const double end = stringLines[1].readHeld (s.secondDelay);

    // Zero-delay one-poles: all-pass (timbre), low-pass (damping), high-pass (DC).
    double hp = (end - s.allPassState) * s.allPassNorm;
    double d = s.allPassGain * hp;
    double lp = s.allPassState + d;
    s.allPassState = lp + d;
    const double allPassed = lp - hp;

    hp = (allPassed - s.lowPassState) * lowPassNorm;
    d = lowPassGain * hp;
    lp = s.lowPassState + d;
    s.lowPassState = lp + d;

    // Only the high-passed part is fed back, which keeps an offset from circulating when loopGain
    // is 1.
    hp = (lp - s.highPassState) * s.highPassNorm;
    d = s.highPassGain * hp;
    s.highPassState = s.highPassState + d + d;

    s.feedback = clipNinth (loopGain * hp);
    return m - end;
}

double StringComb::process()
{
    const double u = softClipQuintic (finiteOrZero (*input));
    const double pickup1 = runString (strings[0], lines, u);
    const double pickup2 = runString (strings[1], lines + 2, u);
    // Each clipped pickup stays within +-1, so their average does too.
    const double out = 0.5 * (softClipRational2 (outputGain * pickup1) + softClipRational2 (outputGain * pickup2));
    *output = out;
    return out;
}
