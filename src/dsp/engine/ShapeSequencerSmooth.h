#pragma once

#include "core/DSPCap.h"
#include "dsp/engine/TempoSync.h"

#include <limits>

/** Kind 4, "Sequencer": up to 16 steps at a free rate or a tempo division, with swing and a shape
    control from smooth glides through hard steps to decaying pulses. */
class ShapeSequencerSmooth : public DSPCap, public temposync::PhaseState
{
public:
    double process() override;
    void prepare (double newSampleRate);

    /** Once per block while this kind runs. */
    void syncToHost() noexcept { PhaseState::syncToHost (*retrigger > 0.5); }
    /** A note-on with "Seq Retrig" on. */
    void retriggerNow() noexcept;

    double stepCountReal = 16.0;
    int stepCount = 16;
    const double* steps = zeros; // 16 values, -1..1
    const double* length = &sixteen;
    const double* rate = &defaultRate;
    const double* shape = &minusOne;
    const double* unipolar = &zero;
    const double* swing = &zero;
    const double* rateModulation = &zero;
    const double* tempoSync = &one;
    const double* retrigger = &zero;
    double freeRateScale = 1.0;
    double stepLength = 1.0;
    double stepStart = 0.0;
    double outputCoefficient = 600.0 / 44100.0;
    double shapedValue = 0.0;
    double outputValue = 0.0;
    double lastRateModulation = 0.0, rateModulationFactor = 1.0;
    double lastShape = std::numeric_limits<double>::quiet_NaN();
    double g0 = 0.0, g1 = 0.0, g2 = 0.0, g3 = 0.0;

private:
    static constexpr double zero = 0.0;
    static constexpr double one = 1.0;
    static constexpr double minusOne = -1.0;
    static constexpr double sixteen = 16.0;
    static constexpr double defaultRate = 0.34;
    static constexpr double zeros[16] {};
};
