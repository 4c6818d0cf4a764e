#pragma once

#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/EvilCores.h"
#include "dsp/filters/EvilModel.h"
#include "dsp/filters/StereoLanes.h"
#include "dsp/filters/ZFOnePole.h"

/** "Glug": a zero-crossing divider on the sum of both channels makes a square wave an octave down,
    which DAMAGE lets move the core's cutoff; two-pole pre- and post-filters around the core. */
class EvilFilter4 final : public EvilModel
{
public:
    EvilFilter4();

    double process() override;
    void reset() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;

    /** One sub-sample of one instance (lanes::OneChannel) or of a pair in lanes (lanes::TwoChannels,
        both at the same TYPE index); returns the output before the model fade. */
    template <typename Channels>
    typename Channels::Value tick (const Channels& c) noexcept;

    /** n sub-samples (n <= maxRun) of a pair in lanes (both at the same TYPE index), in[ch][j] the inputs
        (each channel's partner is the other's input): the pre-filters run ahead over the run, then the
        core, then the rest, the dividers last. Per lane the arithmetic of n tick calls; out[j] takes the
        outputs before the model fade. */
    static constexpr int maxRun = 8;
    static void runPair (EvilFilter4& left, EvilFilter4& right, const double* const* in, lanes::Pair* out, int n) noexcept;

    const double* partner = &silentPartner; // the other channel's input sample

    Evil4ZFSKAP2 core;
    double coreInput = 0.0;
    double modulatedCutoff = 0.0;
    double resonanceShape = 0.0;
    double shapeConstant = 0.1647712;
    double taps[4] {}; // low, band, high, guard

    ZFOnePole onePole1000, cutoffPole;
    double dividerState = 0.0, bandState = 0.0, mixState = 0.0, allpassStates[2] {};
    double preStates[3] {}, postStates[2] {};
    double prevSum = 0.0, toggle = -1.0, octave = 0.0, zPrev = 0.0;
    CoefficientInputs<2> poleInputs; // cutoff, resonance
    int typeIndex = 0;
    double typeFraction = 0.0;

protected:
    void bindCore() override;

private:
    void runDivider() noexcept { runDivider (*input, *partner); }
    void runDivider (double in, double partnerIn) noexcept;
    static constexpr double silentPartner = 0.0;
};
