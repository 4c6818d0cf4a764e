/*
 * Computes a modulation value from the level of a chosen input, one sample per process call. A
 * peak detector with instant rise and slow fall drives a state machine: a rise through a nonzero
 * threshold starts an attack to 1 and then a release to 0, while a threshold of 0 makes the output
 * follow the input continuously. A state change takes effect on the next call. The detector's fall
 * rate comes from prepare, which has to run again when the sample rate changes.
 */
#include "EnvelopeFollowerAR.h"

#include <cmath>

EnvelopeFollowerAR::EnvelopeFollowerAR()
{
    taps.fill (&zero);
}

void EnvelopeFollowerAR::prepare (double newSampleRate, int blockSize)
{
    state = idle;
    value = 0.0;
    previousLevel = 0.0;
    // A fall time constant of 50 ms: at 48000 Hz the factor is 1/2400 per sample.
    detectorRelease = 1000.0 / (50.0 * newSampleRate);
    meter.setBlockRate (newSampleRate / (blockSize > 0 ? blockSize : 128));
}

int EnvelopeFollowerAR::sourceIndex() const noexcept
{
    const double s = *source + 0.5;
    return s > 0.0 ? (s >= 8.0 ? 8 : (int) s) : 0; // also catches NaN
}

double EnvelopeFollowerAR::selectedInput() const noexcept
{
    switch (sourceIndex())
    {
        case 0: return *taps[0];
        case 1: return *taps[1];
        case 2: return *taps[2];
        case 3: return *taps[3];
        case 4: return (*taps[0] + *taps[1]) * 0.5;
        case 5: return (*taps[2] + *taps[3]) * 0.5;
        case 6: return *taps[4];
        case 7: return *taps[5];
        default: return (*taps[4] + *taps[5]) * 0.5;
    }
}

double EnvelopeFollowerAR::process()
{
    double x = selectedInput();
    if (! std::isfinite (x)) // a broken sample counts as silence, so the detector cannot stick at NaN
        x = 0.0;
    const double a = std::abs (x);
    meter.addSample (a);

    if (a >= detectorLevel)
        detectorLevel = a;
    else
        detectorLevel = detectorRelease * a + (1.0 - detectorRelease) * detectorLevel;

    const double d = detectorLevel;
    const double t = *threshold;
    const double sr = *sampleRate;
    // True only on the sample that crosses; a level that stays above cannot start another attack
    // until it has dropped to the threshold.
    const bool risenThroughThreshold = d > t && t >= previousLevel;

    switch (state)
    {
        case attackState:
        {
            // The cube gives finer control of short times: 0.5 means 0.625 s, 1 means 5 s.
            const double seconds = *attack * *attack * *attack * 5.0;
            if (seconds != 0.0)
                value = segment.advance (seconds, sr);
            if (value >= 1.0 || t == 0.0 || seconds == 0.0)
            {
                state = releaseState;
                value = 1.0;
                segment.begin (1.0, 0.0);
            }
            break;
        }
        case releaseState:
        {
            const double seconds = *release * *release * *release * 5.0;
            if (seconds != 0.0)
                value = segment.advance (seconds, sr);
            if (risenThroughThreshold)
            {
                state = attackState;
                // Starts at the current value, so a new attack during the release does not jump to
                // 0.
                segment.begin (value, 1.0);
            }
            if (value <= 0.0 || t == 0.0 || seconds == 0.0)
            {
                state = idle;
                value = 0.0;
                segment.sampleCount = 0.0;
            }
            break;
        }
        case followState:
        {
            // Peaks at 1 for an input of 1 and falls beyond it: 0.5 and 2 both give 0.8.
            double y = 2.0 * x / (x * x + 1.0);
            y = y < -1.0 ? -1.0 : (y > 1.0 ? 1.0 : y);
            const double b = std::abs (y);
            // An attack of 0 makes the coefficient 4 / 4 = 1, so the level rises at once.
            const double coefficient = b > followLevel ? 4.0 / (sr * *attack * *attack * *attack + 4.0)
                                                       : 0.5 / (sr * *release * *release * *release + 0.5);
            followLevel += (b - followLevel) * coefficient;
            value = 1.5 * followLevel;
            if (t != 0.0)
                state = idle;
            break;
        }
        default:
            state = idle;
            value = 0.0;
            if (t == 0.0)
            {
                state = followState;
                followLevel = 0.0;
            }
            else if (risenThroughThreshold)
            {
                state = attackState;
                segment.begin (0.0, 1.0);
            }
            break;
    }

    previousLevel = d;
    return value;
}
