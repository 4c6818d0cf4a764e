/*
 * Plays up to 16 step values in a loop as a smoothed modulation signal. process() takes the
 * position from the phase left by the previous call, advances, then finds the swung step and its
 * successor. Weights derived from the shape control blend the two steps, fade the result and set
 * how strongly it is smoothed. Two one-pole smoothers carry their state between calls; prepare()
 * and retriggerNow() clear it.
 */
#include "ShapeSequencerSmooth.h"

#include <algorithm>
#include <cmath>

void ShapeSequencerSmooth::prepare (double newSampleRate)
{
    // The coefficient shrinks as the rate rises (0.0125 at 48000), so the smoothing time in
    // seconds stays about the same.
    outputCoefficient = 600.0 / newSampleRate;
    freeRateScale = 44100.0 / newSampleRate;
    PhaseState::prepare (newSampleRate);
    phase = -1.0;
    increment = 0.0;
    shapedValue = 0.0;
    outputValue = 0.0;
}

void ShapeSequencerSmooth::retriggerNow() noexcept
{
    phase = -1.0;
    increment = 0.0;
    shapedValue = 0.0;
    outputValue = 0.0;
}

double ShapeSequencerSmooth::process()
{
    stepCountReal = *length + 0.5;
    stepCount = std::clamp ((int) stepCountReal, 1, 16);
    const int n = stepCount;
    const double position = (phaseOut + 1.0) * 0.5 * n;

    const double modulation = *rateModulation;
    if (*tempoSync > 0.5)
    {
        increment = tempoIncrement (*rate + modulation);
    }
    else
    {
        const double r = *rate;
        // The rate modulation mostly holds over a block: its power of two is worked out when it moves.
        if (! (modulation == lastRateModulation))
        {
            lastRateModulation = modulation;
            // A modulation of 0.1 doubles the free rate, and -0.1 halves it.
            rateModulationFactor = std::exp2 (10.0 * modulation);
        }
        increment = std::clamp (rateModulationFactor * r * r * r * r * 0.01 * freeRateScale, 0.0, 1.0);
    }
    if (! std::isfinite (increment))
        increment = 0.0;

    advance();

    // Steps and swing: the first step of each pair lasts 1 + swing, the second 1 - swing.
    const double swingAmount = std::clamp (*swing, -0.9, 0.9);
    // With swing 0.5 the first step lasts 1.5: position 1.3 is still in step 0, while 1.7 is in
    // step 1, which starts at 1.5 and lasts 0.5. The swing limit keeps both lengths at 0.1 or
    // more, so the later division never meets zero.
    const double pairStart = 2.0 * (int) (position * 0.5);
    const double within = position - pairStart;
    const double first = swingAmount + 1.0;
    int current;
    if (within > first)
    {
        // With an odd step count the last step has no partner and fills the second half of its
        // pair itself.
        current = pairStart + 1 < n ? (int) pairStart + 1 : (int) pairStart;
        stepStart = pairStart + first;
        stepLength = 1.0 - swingAmount;
    }
    else
    {
        current = (int) pairStart;
        stepStart = pairStart;
        stepLength = first;
    }
    if (current >= n)
        current -= n;
    current = std::clamp (current, 0, 15);
    const int next = current >= n - 1 ? 0 : current + 1;

    double a = steps[current];
    double b = steps[next];
    if (*unipolar > 0.5)
    {
        a = a * 0.5 + 0.5;
        b = b * 0.5 + 0.5;
    }

    // Falls from 1 at the start of the step to 0 at its end.
    const double f = 1.0 - (position - stepStart) / stepLength;

    // The shape's four weights, worked out when the shape moves.
    if (! (*shape == lastShape))
    {
        lastShape = *shape;
        const double v = 2.0 * lastShape;
        // Shape -1 leaves all four at 0, the smoothest setting. At -0.5 g1 reaches 1 and the lag
        // ends, at 0 g0 reaches 1 for hard steps, at 0.5 g2 gives a straight fade, and at 1 g3 is
        // 6 and bends it.
        g0 = v < -1.0 ? 0.0 : std::min (v, 0.0) + 1.0;
        g1 = std::min (v, -1.0) + 2.0;
        g2 = v < 0.0 ? 0.0 : std::min (v, 1.0);
        g3 = v < 1.0 ? 0.0 : (std::min (v, 2.0) - 1.0) * 6.0;
    }
    const double k = std::min (1.0, increment * n);

    const double w = g0 + (1.0 - g0) * f;
    const double crossFaded = a * w + b * (1.0 - w);
    const double e = 1.0 - g2 * (1.0 - f);
    // Without the pulses' decay (g3 == 0) the divisor is exactly 1.
    const double e2 = g3 == 0.0 ? e : e / (1.0 + g3 * (1.0 - e));
    const double kf = g1 + (1.0 - g1) * k;
    shapedValue = kf * (e2 * crossFaded) + (1.0 - kf) * shapedValue;

    outputValue = outputCoefficient * shapedValue + (1.0 - outputCoefficient) * outputValue;
    return outputValue;
}
