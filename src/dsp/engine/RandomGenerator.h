#pragma once

#include "core/DSPCap.h"
#include "core/ModulatorRules.h"
#include "dsp/engine/TempoSync.h"

#include <array>
#include <cstdint>

/** Kind 5, "Random": sample-and-hold values at a random number of sub-steps per cycle, optionally
    quantised to a scale, then glided. Each generator draws from its own pseudo-random sequence. */
class RandomGenerator : public DSPCap, public temposync::PhaseState
{
public:
    RandomGenerator();

    double process() override;
    void prepare (double newSampleRate);

    void syncToHost() noexcept { PhaseState::syncToHost (*retrigger > 0.5); }
    /** A note-on with "Rand Retrig" on: a new value at once, phase restarted. */
    void retriggerNow() noexcept;

    /** Seeds the generator's own sequence (done from the clock at construction). */
    void seed (std::uint64_t s) noexcept;
    /** Uniform in [0, 1]. */
    double nextFraction() noexcept;

    const double* rate = &defaultRate;
    const double* glide = &zero;
    const double* rhythm = &zero;
    const double* division = &zero;
    const double* quantize = &zero;
    const double* range = &one;
    std::int32_t* subdivisionOut = &ownSubdivision;
    const double* unipolar = &zero;
    const double* tempoSync = &one;
    const double* retrigger = &zero;
    double freeRateScale = 1.0;
    bool newValueRequest = false;
    double subPhase = 0.0;
    double previousSubPhase = 1.0;
    std::array<std::array<std::int32_t, 8>, 5> rhythmSets;
    modulator::ScaleTable scaleTable;
    double previousPhase = 0.0;
    double heldValue = 0.0;
    modulator::Glide glideState;
    double glideSampleRate = 44100.0;

private:
    static constexpr double zero = 0.0;
    static constexpr double one = 1.0;
    static constexpr double defaultRate = 0.34;
    std::int32_t ownSubdivision = 1;
    std::uint64_t randomState = 0x9e3779b97f4a7c15ull;
};
