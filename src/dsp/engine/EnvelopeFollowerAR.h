#pragma once

#include "core/AudioMeter.h"
#include "core/DSPCap.h"
#include "dsp/engine/EnvelopeSegment.h"

#include <array>

/** Kind 1, "Env. Follower": an attack/release envelope started each time the selected signal's level
    rises through the threshold, or (threshold 0, "Follow") the signal's level followed continuously. */
class EnvelopeFollowerAR : public DSPCap
{
public:
    EnvelopeFollowerAR();

    double process() override;
    /** Rate-dependent set-up; the meter steps once per block of blockSize samples. */
    void prepare (double newSampleRate, int blockSize);

    enum State
    {
        idle = 0,
        attackState = 1,
        releaseState = 2,
        followState = 3
    };

    /** Input taps: main in L/R, side-chain L/R, output L/R. */
    std::array<const double*, 6> taps;
    const double* threshold = &zero;
    const double* source = &defaultSource;
    const double* attack = &defaultAttack;
    const double* release = &defaultRelease;
    const double* sampleRate = &defaultSampleRate;
    int state = idle;
    double value = 0.0;
    EnvelopeSegment segment;
    double followLevel = 0.0;
    double previousLevel = 0.0;
    double detectorRelease = 20.0 / 44100.0;
    double detectorLevel = 0.0;
    AudioMeter meter;

    /** The selected input of this sample (index = "Follower Input Source", clamped to 0..8). */
    double selectedInput() const noexcept;
    /** The input selected reads the voice's output (taps 4 and 5, the previous sample's output). */
    bool readsOutput() const noexcept { return sourceIndex() >= 6; }

private:
    int sourceIndex() const noexcept;

    static constexpr double zero = 0.0;
    static constexpr double defaultSource = 4.0;
    static constexpr double defaultAttack = 0.2;
    static constexpr double defaultRelease = 0.5;
    static constexpr double defaultSampleRate = 44100.0;
};
