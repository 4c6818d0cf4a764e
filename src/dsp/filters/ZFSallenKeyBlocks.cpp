/*
 * Runs two one-pole stages with the second stage's output fed back to the input by k, solving for
 * the stage input u before either state moves. computeCoefficients supplies the shared gains and
 * norm; the two saturating variants reuse them and add limits taken from the cutoff. Each process
 * call yields two results, one returned and one written to output.
 */
#include "ZFSallenKeyBlocks.h"

#include "dsp/filters/EvilShapes.h"

#include <limits>

ZFSallenKey1PoleLPLinear::ZFSallenKey1PoleLPLinear()
{
    ZFSallenKey1PoleLPLinear::reset();
}

void ZFSallenKey1PoleLPLinear::reset()
{
    state1 = state2 = 0.0;
}

void ZFSallenKey1PoleLPLinear::computeCoefficients() noexcept
{
    g = tanLookup (*cutoff);
    k = 2.0 * *resonance;
    G1 = 1.0 / (g + 1.0);
    // Equals G1 squared, the product of both stage divisors. With k = 2 and g = 1 the loop gain is
    // 2 x 1 / 4 = 0.5, so norm is 2.
    G2 = 1.0 / ((g + g) + g * g + 1.0);
    // The loop gain G2 k g reaches 1 only for k >= 4 (resonance 2); keep the solve finite beyond that.
    double loop = 1.0 - G2 * (k * g);
    if (loop < 1.0e-9 && loop > -1.0e-9)
        loop = 1.0e-9;
    norm = 1.0 / loop;
}

void ZFSallenKey1PoleLPLinear::updateCoefficients()
{
    computeCoefficients();
}

double ZFSallenKey1PoleLPLinear::process()
{
    const double x = *input;
    const double u = (k * state1 * G2 + (x - k * state2 * G1)) * norm;

    const double w1 = g * (u - (g * u + state1) * G1);
    const double y1 = state1 + w1;
    state1 = w1 + y1;

    const double h2 = (y1 - state2) * G1;
    state2 = state2 + g * h2 + g * h2;

    *output = h2;
    return y1;
}

static void setStageLimits (double cutoffValue, double& curvature, double& limit) noexcept
{
    curvature = 6.0 * cutoffValue;
    // A cutoff of 0.25 gives curvature 1.5 and limit 0.667; zero, negative or NaN gives an
    // infinite limit.
    limit = curvature > 0.0 ? 1.0 / curvature : std::numeric_limits<double>::infinity();
}

void Evil6ZFSK1PLP::updateCoefficients()
{
    computeCoefficients();
    setStageLimits (*cutoff, curvature, limit);
}

double Evil6ZFSK1PLP::process()
{
    const double x = *input;
    // u comes from the linear equations; the limiter acts afterwards on the stage values, and the
    // limited values enter the states.
    const double u = (k * state1 * G2 + (x - k * state2 * G1)) * norm;

    const double w1 = g * (u - (g * u + state1) * G1);
    const double y1 = evil::quadraticStage (state1 + w1, curvature, limit);
    state1 = w1 + y1;

    const double h2 = (y1 - state2) * G1;
    const double w2 = g * h2;
    const double y2 = evil::quadraticStage (state2 + w2, curvature, limit);
    state2 = y2 + w2;

    *output = h2;
    return y1;
}

void Evil6ZFSK1PHP::updateCoefficients()
{
    computeCoefficients();
    setStageLimits (*cutoff, curvature, limit);
}

double Evil6ZFSK1PHP::process()
{
    const double x = *input;
    // The feedback here is the second stage's low-pass, so the state terms change sign against the
    // low-pass-first form while norm stays the same.
    const double u = ((k * state2 * G1 + x) - (k * g) * state1 * G2) * norm;

    const double h1 = (u - state1) * G1;
    const double w1 = g * h1;
    const double h2 = h1 - (g * h1 + state2) * G1;
    const double w2 = g * h2;

    const double y1 = evil::quadraticStage (state1 + w1, curvature, limit);
    const double y2 = evil::quadraticStage (state2 + w2, curvature, limit);
    state1 = w1 + y1;
    state2 = w2 + y2;

    *output = y2;
    return h1;
}
