/*
 * Reads the knob and its offset through pointers each sample, sums and limits them, snaps the sum
 * to a grid and passes it through the glide, so steps are chosen before gliding between them.
 */
#include "MetaKnobQuantize.h"

#include "core/DisplayStore.h"

MetaKnobQuantize::MetaKnobQuantize()
    : scaleTable (modulator::scaleTable())
{
}

void MetaKnobQuantize::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    knobSmoother.setRampLength ((int) (0.05 * newSampleRate));
}

double MetaKnobQuantize::quantise (double v, double q, const modulator::ScaleTable& table) noexcept
{
    if (q >= 24.5)
    {
        // With v 0.3 and q 25, n is 5 and 0.65 * 5 + 0.5 truncates to 3, giving 0.2.
        const int n = 30 - (int) (q > 29.0 ? 29.5 : q + 0.5); // 25 -> 5 levels apart, 29 -> 1
        return (double) (int) ((v * 0.5 + 0.5) * n + 0.5) / n * 2.0 - 1.0;
    }
    if (q > 0.5)
    {
        const int row = (int) (q + 0.5);
        const double f = (v + 1.0) * 10.0;
        const int octave = (int) f;
        double slotPosition = (f - octave) * 12.0 + 0.5;
        // Keeps the index inside twelve entries: a fraction of 0.99 would otherwise give 12.
        if (slotPosition > 11.0)
            slotPosition = 11.0;
        const int slot = slotPosition < 0.0 ? 0 : (int) slotPosition;
        return (table[(std::size_t) row][(std::size_t) slot] / 12.0 + octave) / 10.0 - 1.0;
    }
    return v;
}

double MetaKnobQuantize::process()
{
    knobSmoother.setTarget (*knobValue);
    double v = knobSmoother.getNextValue() + *knobOffset;
    // NaN fails both comparisons and passes this clamp, hence the self-comparison after it.
    v = v < -1.0 ? -1.0 : (v > 1.0 ? 1.0 : v);
    if (! (v == v))
        v = 0.0;

    v = quantise (v, *quantize, scaleTable);
    const double y = glideState.process (v, *glide, sampleRate);
    if (displayValue != nullptr)
        display::storeDrawn (displayValue, y);
    return y;
}
