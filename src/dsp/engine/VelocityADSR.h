/*
 * Holds the envelope's inputs as pointers that process reads on every call, so they must point at
 * live values; unconnected ones read the constants below, a closed gate at full velocity.
 */
#pragma once

#include "core/DSPCap.h"
#include "dsp/engine/EnvelopeSegment.h"

/** Kind 2, "ADSR": attack/decay/sustain/release driven by the note gate, scaled by velocity. */
class VelocityADSR : public DSPCap
{
public:
    double process() override;
    void prepare (double newSampleRate);

    enum State
    {
        idle = 0,
        attackState = 1,
        decayState = 2,
        sustainState = 3,
        releaseState = 4
    };

    const double* gate = &zero;
    const double* attack = &zero;
    const double* decay = &zero;
    const double* sustain = &zero;
    const double* release = &zero;
    const double* timeScale = &defaultTimeScale;
    const double* velocity = &one;
    const double* velocitySensitivity = &one;
    /* One-shot request: process clears it at the end of each call, whether or not the state used
       it. */
    bool retrigger = false;
    double sampleRate = 44100.0;
    int state = idle;
    EnvelopeSegment segment;

private:
    static constexpr double zero = 0.0;
    static constexpr double one = 1.0;
    static constexpr double defaultTimeScale = 5.0;
};
