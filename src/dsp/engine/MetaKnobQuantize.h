#pragma once

#include "core/DSPCap.h"
#include "core/LinearSmoother.h"
#include "core/ModulatorRules.h"

/** Kind 0, "Meta Knob": the smoothed knob plus its modulation, quantised to equal steps or a scale, with glide. */
class MetaKnobQuantize : public DSPCap
{
public:
    MetaKnobQuantize();

    double process() override;
    void prepare (double newSampleRate);

    const double* knobValue = &zero;
    const double* knobOffset = &zero;
    LinearSmoother knobSmoother;
    modulator::Glide glideState;
    double sampleRate = 44100.0;
    modulator::ScaleTable scaleTable;
    const double* quantize = &zero;
    const double* glide = &zero;
    double* displayValue = nullptr;

    /** The quantiser alone (exposed for tests): v in -1..1, q the "Meta Quantize" value. */
    static double quantise (double v, double q, const modulator::ScaleTable& table) noexcept;

private:
    static constexpr double zero = 0.0;
};
