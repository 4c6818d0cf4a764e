#pragma once

#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/EvilShapes.h"
#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/SoftClippers.h"
#include "dsp/filters/StereoLanes.h"
#include "dsp/filters/ZFOnePole.h"

#include <cstdint>

/** Four saturating trapezoidal integrators in a zero-delay loop, solved linearly for the input and then
    run through per-stage limiters (the solve uses the previous sample's saturated states). Taps are
    shaped like first-order low / band / high responses. */
class EvilFirstOrderCore : public FilterBaseClass
{
public:
    double process() override;
    void reset() override;

    const double* input = nullptr;
    const double* cutoff = nullptr;
    const double* resonanceShape = nullptr;
    const double* shapeConstant = nullptr;
    double* lowOut = nullptr;
    double* bandOut = nullptr;
    double* highOut = nullptr;

    double state1 = 0.0, state2 = 0.0, state3 = 0.0, state4 = 0.0;
    double denominator = 1.0, feedback1 = 0.0, feedback2 = 0.0, feedback3 = 0.0;
    double g = 0.0, curvature = 0.0, cubicLimit = 0.0, quinticLimit = 0.0;
    CoefficientInputs<4> coefficientInputs; // fc, shape constant, resonance shape, cutoff

    template <typename V>
    struct Taps
    {
        V low, band, high, y1, y3;
    };
    /** The loop on input x over one core (lanes::OneChannel) or two (lanes::TwoChannels): states move,
        the taps come back. */
    template <typename Channels>
    static Taps<typename Channels::Value> loop (const Channels& c, typename Channels::Value x) noexcept
    {
        using V = typename Channels::Value;
        using Core = EvilFirstOrderCore;
        constexpr double third = 0.3333333333333333;
        const V g = c.get (&Core::g), curvature = c.get (&Core::curvature);
        const V cubicLimit = c.get (&Core::cubicLimit), quinticLimit = c.get (&Core::quinticLimit);
        const V s1 = c.get (&Core::state1), s2 = c.get (&Core::state2), s3 = c.get (&Core::state3), s4 = c.get (&Core::state4);
        const V u = (6.0 * x - (((c.get (&Core::feedback1) * s1 + c.get (&Core::feedback2) * s2) + c.get (&Core::feedback3) * s3) + s4))
                    / c.get (&Core::denominator);

        V gx = g * u;
        const V y1 = evil::quinticStage (s1 + gx, curvature, quinticLimit);
        c.set (&Core::state1, gx + y1);
        gx = g * y1;
        const V y2 = evil::cubicStage (s2 + gx, curvature, cubicLimit);
        c.set (&Core::state2, gx + y2);
        gx = g * y2;
        const V y3 = evil::quinticStage (s3 + gx, curvature, quinticLimit);
        c.set (&Core::state3, gx + y3);
        gx = g * y3;
        const V y4 = evil::cubicStage (s4 + gx, curvature, cubicLimit);
        c.set (&Core::state4, gx + y4);

        return { 0.5 * (y4 * third + ((y1 * third + y2) + y3)), 0.5 * ((y1 * third + y2) + y3 * third),
                 0.5 * (((u * third + y1) + y2) + y3 * third), y1, y3 };
    }

protected:
    EvilFirstOrderCore() = default;
    /** Loop coefficients at the (possibly modulated) cutoff fc; limits from the unmodulated cutoff. */
    void setCoefficients (double fc) noexcept;
    /** Runs the loop; y1 and y3 are kept for the difference tap. */
    double runLoop (double& y1, double& y3) noexcept;
};

/** "Fizz" core: cutoff moved by the band tap through damage rows 7 / 26. */
class Evil1ZFSKAP2 final : public EvilFirstOrderCore
{
public:
    Evil1ZFSKAP2();
    void updateCoefficients() override;

    const double* damage = nullptr;
};

/** "Spit" core: cutoff moved by slow noise and the sign of the previous input; adds a difference tap. */
class Evil2ZFSKAP2 final : public EvilFirstOrderCore
{
public:
    Evil2ZFSKAP2();
    double process() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;

    double* diffOut = nullptr;
    const double* damage = nullptr;

    TableRef noiseTable;
    double noiseState = 0.0;
    std::int32_t noiseSeed = 9342;
    double noiseValue = 0.0;
    ZFOnePole noiseFilter; // 100.1 Hz
};

/** "Glug" core: no damage of its own (its owner moves the cutoff). */
class Evil4ZFSKAP2 final : public EvilFirstOrderCore
{
public:
    Evil4ZFSKAP2();
    void updateCoefficients() override;
};

/** Four quintic-limited integrators with two-pole shaped taps (A fixed at 4, input gain 4). */
class EvilSecondOrderCore : public FilterBaseClass
{
public:
    double process() override;
    void reset() override;

    const double* input = nullptr;
    const double* cutoff = nullptr;
    const double* resonanceShape = nullptr;
    double* lowOut = nullptr;
    double* bandOut = nullptr;
    double* highOut = nullptr;

    double state1 = 0.0, state2 = 0.0, state3 = 0.0, state4 = 0.0;
    double g = 0.0, curvature = 0.0, limit = 0.0;
    double denominator = 1.0, feedback1 = 0.0, feedback2 = 0.0, feedback3 = 0.0;

protected:
    EvilSecondOrderCore() = default;
    void setCoefficients (double fc) noexcept;
    /** Runs the loop; `offset` is added after stage 1 and taken off after stage 2. */
    double runLoop (double offset) noexcept;
};

/** "Howl" core: cutoff moved by the low tap through rows 23 / 4, stages offset by a table-shaped
    modulation of `modSource`. */
class Evil3ZFSK2P final : public EvilSecondOrderCore
{
public:
    Evil3ZFSK2P();
    double process() override;
    void updateCoefficients() override;

    const double* damage = nullptr;
    const double* modSource = nullptr;
    double modMemory = 0.0; // kept across reset
};

/** "Phat" core: plain second-order core (its owner moves cutoff and resonance). */
class Evil5ZFSK2P final : public EvilSecondOrderCore
{
public:
    Evil5ZFSK2P();
    void updateCoefficients() override;
};
