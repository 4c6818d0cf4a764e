#pragma once

#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/DelayLine.h"
#include "dsp/filters/FilterBaseClass.h"

#include <algorithm>

/** Tempo-synced feedback delay with taps at one to four delay times. One of eight routing patterns
    sends the taps to the output, the own feedback and the other channel; the left and right instances
    use mirrored routing sets and exchange signals through their partner pointers. PATTERN blends
    neighbouring patterns, STEREO blends the own set with the mirrored one, and a change of delay time
    glides over 0.1 s. Output is the delayed signal only. */
class PingPongDelay final : public FilterBaseClass
{
public:
    static constexpr double lineSeconds = 25.0;

    /** Three values produced by a routing pattern from the taps. */
    struct Route
    {
        double out, feedback, exported;
    };

    /** channel 0 (left) routes by the first set, channel 1 (right) by the mirrored one. */
    explicit PingPongDelay (int channel = 0);

    /** Chooses the routing sets after construction (for builders that construct both instances alike). */
    void setChannel (int channel) noexcept;
    ~PingPongDelay() override = default;

    double process() override;
    /** Reads both channels' line in SIMD lanes while their delays agree. */
    void processStereo (FilterBaseClass& right) override;
    void processStereoRun (FilterBaseClass& right, const StereoRun& run) override;
    void reset() override;
    void perBlockUpdate() override {}
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;
    void playStateChanged (bool playing) override;
    void setDelayPool (DelayMemoryPool* pool) override;
    void allocateDelayLines (int factor, double newSampleRate) override;
    void clearDelayLines() override;

    /** Pattern 0..8 (8 repeats 7) of routing set 0 or 1 for taps a1..a4, the partner's exported value
        and the partner's second tap. */
    static Route route (int set, int pattern, double a1, double a2, double a3, double a4,
                        double partnerExported, double partnerTap) noexcept;

    // Bound by the slot; unbound pointers read harmless defaults.
    const double* input;
    double* output;
    const double* cutoffPosition; // TIME: note length factor 2^(-4 TIME)
    const double* resonance;      // FEEDBACK 0..1.2
    const double* sliderA;        // PATTERN: 7 x PATTERN
    const double* sliderB;        // DAMP
    const double* sliderC;        // STEREO: own set (0) .. mirrored set (1)
    const double* sliderD;        // DIV
    const double* bpm;            // the bpm field of the host transport
    const double* partnerExported; // the other instance's exportedValue
    const double* partnerSecondTap; // the other instance's secondTap

    /** Values the partner instance reads. */
    double exportedValue = 0.0;
    double secondTap = 0.0;

    double getTargetDelay() const noexcept { return targetDelay; }
    double getCurrentDelay() const noexcept { return currentDelay; }

private:
    /** One sub-sample of the pair, this instance left. */
    void stereoStep (PingPongDelay& other) noexcept;
    double computeTargetDelay() const noexcept;
    /** Writes the input into the line and glides the delay; returns the delay. */
    double advance() noexcept;
    /** The four taps at 4d - 1 (not below 0), 3d, 2d and d, by their index 0..3. */
    static double tapDelay (double d, int k) noexcept { return k == 0 ? std::max (0.0, 4.0 * d - 1.0) : (4 - k) * d; }
    /** Routes the taps (a4, a3, a2, a1) with the partner's exported value and second tap. */
    double mixTaps (const double (&taps)[4], double pe, double pt) noexcept;

    int ownSet = 0, mirroredSet = 1;
    DelayLine line;
    DelayLine::HeldWeights held[4]; // the taps' weights while the delay holds
    double dampState = 0.0;
    double feedbackValue = 0.0;
    double feedbackGain = 0.0;
    double targetDelay = 0.0;
    double oversampledRate = 44100.0;
    TableRef exp2Table;
    double dampOneMinusR = 1.0, dampR = 0.0;
    CoefficientInputs<4> targetInputs; // what targetDelay was last computed from in updateCoefficients
    CoefficientInputs<2> dampInputs;
    double dampScale = 22000.0 * 2.0 / 44100.0;
    int pattern = 0;
    double blend = 0.0, blendInverse = 1.0;
    double stereo = 0.0, stereoInverse = 1.0;
    double currentDelay = 0.0, startDelay = 0.0, previousTarget = 0.0;
    double glideProgress = 1.0, glideStep = 10.0 / 44100.0;
    double outputSink = 0.0; // where an unbound output goes
};
