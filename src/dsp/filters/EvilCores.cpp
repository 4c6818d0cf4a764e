/*
 * Computes saturating four-integrator loops and the cutoff modulation that drives them. A derived
 * core's updateCoefficients() works out a cutoff from its control cells and passes it to
 * setCoefficients(); process() then runs the loop with those values and writes the taps through
 * the bound pointers. The damage cores read a tap, the input cell or filtered noise left by an
 * earlier sample, so their modulation is feedback delayed by a sample, outside the loop solve. All
 * cells must be bound before either step runs.
 */
#include "EvilCores.h"

#include "dsp/filters/EvilShapes.h"
#include "dsp/filters/SoftClippers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double infinity = std::numeric_limits<double>::infinity();
} // namespace

//==============================================================================
void EvilFirstOrderCore::reset()
{
    // Only the integrator states are cleared. The coefficients stay, so they still match the
    // inputs remembered by coefficientInputs.
    state1 = state2 = state3 = state4 = 0.0;
}

void EvilFirstOrderCore::setCoefficients (double fc) noexcept
{
    // The cutoff cell is compared as well as fc because the limits below depend on it even when
    // the modulated fc is unchanged.
    if (! coefficientInputs.changed ({ fc, *shapeConstant, *resonanceShape, *cutoff }))
        return;
    g = tanLookup (fc);
    // The shape constants in use (0.5, 0.06, 0.1647712) keep h well away from 0.
    const double h = -0.5 * *shapeConstant - 0.5;
    // In B the h cancels, leaving 6 - 4 * resonanceShape; the shape constant acts through A alone.
    // With shape constant 0.5 and resonance shape 1, h is -0.75, q is 2.667, A is 1.333 and B is
    // 2.
    const double q = (-2.0 / h) * *resonanceShape;
    const double A = 4.0 - q;
    const double B = 2.0 * q * h + 6.0;
    const double g2 = g * g, g3 = g2 * g;
    denominator = (((A * g2 + g3) + B * g) + A) * g + 1.0;
    feedback1 = (B * g + A) + A * g2 + g3;
    feedback2 = (B + A * g) + g2;
    feedback3 = A + g;

    curvature = 6.0 * *cutoff;
    // The limits shrink as the cutoff rises: a curvature of 1 gives 1.5 here and 1.25 for the
    // quintic stages. A cutoff of 0 would divide by zero, so it gets no limit instead.
    cubicLimit = curvature > 0.0 ? 1.5 / std::sqrt (curvature) : infinity;
    quinticLimit = curvature > 0.0 ? 1.0 / (0.8 * std::sqrt (std::sqrt (curvature))) : infinity;
}

double EvilFirstOrderCore::runLoop (double& y1, double& y3) noexcept
{
    const auto t = loop (lanes::OneChannel<EvilFirstOrderCore> { *this }, *input);
    *lowOut = t.low;
    *bandOut = t.band;
    *highOut = t.high;
    y1 = t.y1;
    y3 = t.y3;
    return t.low;
}

double EvilFirstOrderCore::process()
{
    double y1, y3;
    return runLoop (y1, y3);
}

//==============================================================================
Evil1ZFSKAP2::Evil1ZFSKAP2()
{
    reset();
}

void Evil1ZFSKAP2::updateCoefficients()
{
    const double d = *damage;
    const double b = *bandOut;
    const double T = evil::damageShape (d < 0.0 ? evil::damageRow26 : evil::damageRow7, d * b * 2.0 * 0.5);
    // Damage scales the whole sum, so at 0 the band tap has no influence on t.
    const double t = (0.4 * b + 0.3 * T) * d;
    const double m = evil::cutoffMultiplier (50.0 * t);
    const double fc = std::min (0.99999, m * *cutoff);
    setCoefficients (fc);
}

//==============================================================================
Evil2ZFSKAP2::Evil2ZFSKAP2()
    : noiseTable (lookup::tanTableRef())
{
    reset();
}

void Evil2ZFSKAP2::sampleRateChanged (double)
{
    noiseFilter.setGain (lookup::tanLookup (noiseTable, 100.1 * nyquistScale));
}

void Evil2ZFSKAP2::updateCoefficients()
{
    const double d = *damage;
    // With damage 0.5 and noise 0.1, a negative previous input gives t = 0.075 + 0.25 = 0.325, any
    // other -0.175. The cubed damage makes the noise fade out faster than the sign term as damage
    // falls.
    const double k = *input < 0.0 ? 0.5 : -0.5; // the input cell still holds the previous core input
    const double t = d * d * d * noiseValue * 6.0 + k * d;
    const double m = evil::cutoffMultiplier (t);
    setCoefficients (std::min (0.99999, m * *cutoff));
}

double Evil2ZFSKAP2::process()
{
    // The noise advances here once per sample, whatever the damage; updateCoefficients() only
    // reads the stored value.
    noiseValue = noiseFilter.lowpass (noiseState, evil::nextNoise (noiseSeed));
    double y1, y3;
    const double low = runLoop (y1, y3);
    *diffOut = y1 - y3;
    return low;
}

//==============================================================================
Evil4ZFSKAP2::Evil4ZFSKAP2()
{
    reset();
}

void Evil4ZFSKAP2::updateCoefficients()
{
    setCoefficients (*cutoff);
}

//==============================================================================
void EvilSecondOrderCore::reset()
{
    state1 = state2 = state3 = state4 = 0.0;
}

void EvilSecondOrderCore::setCoefficients (double fc) noexcept
{
    g = tanLookup (fc);
    const double B = 6.0 - 4.0 * *resonanceShape;
    const double g2 = g * g, g3 = g2 * g;
    feedback1 = 4.0 * g2 + (B * g + 4.0) + g3;
    feedback2 = 4.0 * g + B + g2;
    feedback3 = 4.0 + g;
    denominator = feedback1 * g + 1.0;

    // Curvature and limit follow the modulated fc here, whereas the first-order core takes them
    // from the cutoff cell.
    curvature = 6.0 * fc;
    limit = curvature > 0.0 ? 1.0 / (0.8 * std::sqrt (std::sqrt (curvature))) : infinity;
}

double EvilSecondOrderCore::runLoop (double offset) noexcept
{
    const double x = *input;
    // Solves for the first stage's input as if no stage limited. With g = 1 and resonance shape 1,
    // feedback1 is 11 and the denominator 12, so from cleared states an input of 3 gives u = 1.
    const double u = (4.0 * x - (((feedback1 * state1 + feedback2 * state2) + feedback3 * state3) + state4)) / denominator;

    double gx = g * u;
    const double y1 = evil::quinticStage (state1 + gx, curvature, limit);
    state1 = gx + y1;
    // state1 is stored before the offset goes in, and state2 before it comes off, so the offset
    // itself is not integrated into its own stage's state; the later stages and the taps see the
    // shifted values.
    const double y1p = y1 + offset;
    gx = g * y1p;
    const double y2 = evil::quinticStage (state2 + gx, curvature, limit);
    state2 = gx + y2;
    const double y2p = y2 - offset;
    gx = g * y2p;
    const double y3 = evil::quinticStage (state3 + gx, curvature, limit);
    state3 = gx + y3;
    gx = g * y3;
    const double y4 = evil::quinticStage (state4 + gx, curvature, limit);
    state4 = gx + y4;

    const double low = 0.25 * ((y3 + y3) + y2p + y4);
    *lowOut = low;
    *bandOut = 0.25 * ((y2p + y2p) + y1p + y3);
    *highOut = 0.25 * ((y1p + y1p) + u + y2p);
    return low;
}

double EvilSecondOrderCore::process()
{
    return runLoop (0.0);
}

//==============================================================================
Evil3ZFSK2P::Evil3ZFSK2P()
{
    reset();
}

void Evil3ZFSK2P::updateCoefficients()
{
    const double d = *damage;
    const double b = *lowOut;
    const double T = evil::damageShape (d >= 0.0 ? evil::damageRow23 : evil::damageRow4, b * d * 0.5);
    const double m = evil::cutoffMultiplier (2.0 * T * d);
    setCoefficients (std::min (0.9999, m * *cutoff));
}

double Evil3ZFSK2P::process()
{
    const double d = *damage;
    const double Q = *modSource;
    // The previous result is fed back with opposite sign, scaled by damage. With Q = 0.4, damage 1
    // and memory 0 the table argument is 0.5; a memory of 0.5 lowers it to 0.4625.
    modMemory = evil::damageShape (evil::damageRow16, (2.5 * (Q * d) - 0.15 * modMemory * d) * 0.5);
    return runLoop (modMemory * d);
}

//==============================================================================
Evil5ZFSK2P::Evil5ZFSK2P()
{
    reset();
}

void Evil5ZFSK2P::updateCoefficients()
{
    // The cutoff goes in without modulation or the cap that the damage cores apply.
    setCoefficients (*cutoff);
}
