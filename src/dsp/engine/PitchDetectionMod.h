#pragma once

#include "core/AudioMeter.h"
#include "core/DSPCap.h"
#include "core/ModulatorRules.h"
#include "dsp/engine/PitchTracker.h"

#include <array>

/** Kind 7, "Pitch Detect": the fundamental of one input, as a fraction of the Nyquist frequency,
    glided. One instance serves every slot of this kind. */
class PitchDetectionMod : public DSPCap
{
public:
    PitchDetectionMod();

    /** One host sample; returns the glided detected frequency (fraction of Nyquist). */
    double process() override;

    /** Per block: a changed range reconfigures the tracker and resets its output to note 76. */
    void applyRange() noexcept;

    void prepare (double newSampleRate, int blockSize);

    struct RangePreset
    {
        int decimation;
        double bandLimit, smoothingLowPass, highestPitch, lowestPitch;
    };
    /** "Low", "Mid", "Hi". */
    static const RangePreset& rangePreset (int index) noexcept;

    /** The detection measure: the correlation of the last local refinement. */
    double detection() const noexcept { return tracker.lastCorrelation; }

    /** Main in L/R, side-chain L/R. */
    std::array<const double*, 4> taps;
    const double* source = &defaultSource;
    const double* glide = &zero;
    const double* rangeParameter = &defaultRange;
    float* frequencyDisplay = nullptr;
    PitchTracker tracker;
    modulator::Glide glideState;
    double sampleRate = 44100.0;
    int lastRange = -1;
    int range = 1;
    AudioMeter meter;

private:
    static constexpr double zero = 0.0;
    static constexpr double defaultSource = 4.0;
    static constexpr double defaultRange = 1.0;
};
