#pragma once

#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/DelayLine.h"
#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/HostSyncedPhase.h"

struct TransportInfo;

/** Tempo-synced feedback delay whose repeats are pitch-shifted: two heads sweep one 25-second line at
    a slope set by PITCH, restart once per cycle and are cross-faded by a raised-cosine window. The cycle
    is a note length at the host tempo and follows the song position while the host plays. Output is
    the delayed signal only. */
class PitchDelay final : public FilterBaseClass
{
public:
    static constexpr double lineSeconds = 25.0;

    /** The channel (0 left, 1 right) is accepted for the slot's uniform construction; it is not used. */
    explicit PitchDelay (int channel = 0);
    ~PitchDelay() override = default;

    double process() override;
    void processStereoRun (FilterBaseClass& right, const StereoRun& run) override;
    void reset() override;
    void perBlockUpdate() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;
    void playStateChanged (bool playing) override;
    void setDelayPool (DelayMemoryPool* pool) override;
    void allocateDelayLines (int factor, double newSampleRate) override;
    void clearDelayLines() override;

    // Bound by the slot; unbound pointers read harmless defaults.
    const double* input;
    double* output;
    const double* cutoffPosition; // TIME: cycle length 2^(-4 TIME)
    const double* resonance;      // FEEDBACK 0..1.2
    const double* sliderA;        // PITCH: repeats at 2^(4 PITCH - 2)
    const double* sliderB;        // DAMP
    const double* sliderC;        // CROSS FB
    const double* sliderD;        // DIV: 1.5 dotted .. 1 .. 2/3 triplet
    const double* partner;        // the other instance's lastOutput
    const TransportInfo* transport;

    /** This channel's last output sample; the partner instance reads it for its cross-feedback. */
    double lastOutput = 0.0;

    /** N: half a cycle in oversampled samples, the delay of both heads at PITCH 0.5. */
    double getCycleSamples() const noexcept { return cycleSamples; }
    double getRate() const noexcept { return rate; }
    const HostSyncedPhase& getPhase() const noexcept { return phase; }
    double getHeadDelay (int head) const noexcept { return head == 0 ? delay1 : delay2; }

private:
    void computeRateAndSlope() noexcept;
    /** One sub-sample on input x; returns the output (also in lastOutput and *output). */
    double step (double x) noexcept;

    DelayLine line;
    double dampState = 0.0;
    double dcState = 0.0;
    double slope = 1.0, slope1 = 1.0, slope2 = 1.0;
    double phase1 = 0.0, phase2 = 0.0;
    double window = 0.5, windowInverse = 0.5;
    double delay1 = 0.0, delay2 = 0.0;
    double rate = 0.0, cycleSamples = 0.0;
    double oversampledRate = 44100.0;
    double feedbackGain = 0.0;
    double dampR = 0.0, dampOneMinusR = 1.0;
    CoefficientInputs<5> rateInputs; // what computeRateAndSlope last ran on in updateCoefficients
    CoefficientInputs<2> dampInputs;
    double dcA = 0.0, dcOneMinusA = 1.0;
    double crossK = 0.0, crossOneMinusK = 1.0;
    double dampScale = 22000.0 * 2.0 / 44100.0;
    HostSyncedPhase phase;
    TableRef exp2Table;
    double outputSink = 0.0; // where an unbound output goes
};
