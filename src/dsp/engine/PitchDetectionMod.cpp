/*
 * Picks or averages a signal from four tap pointers, feeds it to the pitch tracker and returns the
 * tracker's frequency after gliding. process runs per sample, while applyRange turns the range
 * parameter into a preset and reconfigures the tracker only when the index changes.
 */
#include "PitchDetectionMod.h"

#include "core/DisplayStore.h"

#include <cmath>

PitchDetectionMod::PitchDetectionMod()
{
    taps.fill (&zero);
}

const PitchDetectionMod::RangePreset& PitchDetectionMod::rangePreset (int index) noexcept
{
    static const RangePreset presets[3] = {
        { 4, 4000.0, 100.0, 700.0, 25.0 },
        { 2, 4000.0, 200.0, 1000.0, 40.0 },
        { 2, 8000.0, 400.0, 2000.0, 40.0 },
    };
    return presets[index < 0 ? 0 : (index > 2 ? 2 : index)];
}

void PitchDetectionMod::applyRange() noexcept
{
    // The parameter is the range's one source; the synthesiser's copy of it is the same value.
    const double r = *rangeParameter + 0.5;
    // Adding 0.5 and truncating rounds to the nearest index, so 1.4 gives 1; a NaN fails r > 0 and
    // gives 0.
    range = r > 0.0 ? (r >= 2.0 ? 2 : (int) r) : 0;

    if (range == lastRange)
        return;
    lastRange = range;
    const auto& p = rangePreset (range);
    tracker.configure (p.decimation, p.bandLimit, p.smoothingLowPass, p.highestPitch, p.lowestPitch);
    // Must follow configure, which sets frequencyOut from the lowest pitch.
    tracker.frequencyOut = PitchTracker::resetFrequency / tracker.sampleRate;
}

void PitchDetectionMod::prepare (double newSampleRate, int blockSize)
{
    sampleRate = newSampleRate;
    tracker.prepare (newSampleRate);
    meter.setBlockRate (newSampleRate / (blockSize > 0 ? blockSize : 128));
}

double PitchDetectionMod::process()
{
    const double s = *source + 0.5;
    const int index = s > 0.0 ? (s >= 5.0 ? 5 : (int) s) : 0;
    double u;
    switch (index)
    {
        case 0: u = *taps[0]; break;
        case 1: u = *taps[1]; break;
        case 2: u = *taps[2]; break;
        case 3: u = *taps[3]; break;
        case 4: u = (*taps[0] + *taps[1]) * 0.5; break;
        default: u = (*taps[2] + *taps[3]) * 0.5; break;
    }
    if (! std::isfinite (u))
        u = 0.0;

    meter.addSample (std::abs (u));
    tracker.process (u);

    // Stores hertz, taken before the glide: a fraction of 0.01 at 44100 Hz gives 220.5.
    if (frequencyDisplay != nullptr)
        display::store (frequencyDisplay, (float) (tracker.frequencyOut * sampleRate * 0.5));
    return glideState.process (tracker.frequencyOut, *glide, sampleRate);
}
