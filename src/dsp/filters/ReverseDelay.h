#pragma once

#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/DelayLine.h"
#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/HostSyncedPhase.h"

struct TransportInfo;

/** Tempo-synced delay that plays its buffer backwards: two heads run backwards through the input line
    at PITCH speed, restart once per cycle and are cross-faded. The output, scaled by FEEDBACK, goes into
    a second line that two more heads play backwards at recorded speed; that signal, scaled again, is
    subtracted from the input. The cycle follows the host tempo and song position; PHASE shifts it. */
class ReverseDelay final : public FilterBaseClass
{
public:
    static constexpr double lineSeconds = 12.5;

    /** The channel (0 left, 1 right) is accepted for the slot's uniform construction; it is not used. */
    explicit ReverseDelay (int channel = 0);
    ~ReverseDelay() override = default;

    double process() override;
    /** Reads both channels' lines in SIMD lanes while their heads sit at the same delays. */
    void processStereo (FilterBaseClass& right) override;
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
    const double* cutoffPosition; // TIME: note length factor 2^(-4 TIME)
    const double* resonance;      // FEEDBACK 0..1.2
    const double* sliderA;        // PITCH: backward speed 2^(4 PITCH - 2)
    const double* sliderB;        // DAMP
    const double* sliderC;        // PHASE: heads shifted by 1 - 2 PHASE
    const double* sliderD;        // DIV
    const double* partner;        // bound for symmetry with the pitch delay; never read
    const TransportInfo* transport;

    /** The last output sample (fed into the feedback line one sample later). */
    double lastOutput = 0.0;

    /** Ls: the note length T x DIV / 16 bars in oversampled samples; a cycle lasts 2 Ls. */
    double getNoteSamples() const noexcept { return noteSamples; }
    double getRate() const noexcept { return rate; }
    double getSweep() const noexcept { return sweep; }
    double getSpeed() const noexcept { return speed; }
    const HostSyncedPhase& getPhase() const noexcept { return phase; }

private:
    /** One sub-sample of the pair, this instance left. */
    void stereoStep (ReverseDelay& other) noexcept;
    /** stereoStep for a pair whose heads are alike (headsAlike) and whose four lines are steady and in
        step: heads advanced once, the writes at one position, the reads without the lines' checks. */
    void stereoStepSteady (ReverseDelay& other) noexcept;
    /** The run through stereoStepSteady (kept apart so the general run's reads stay inline). */
    [[gnu::noinline]] void runSteady (ReverseDelay& other, const StereoRun& run) noexcept;
    void computeRate() noexcept;

    struct Heads
    {
        double d1, d2, e1, e2;
    };
    /** Advances the cycle and the heads; returns their delays in the input and feedback lines. */
    Heads advanceHeads() noexcept;
    /** True when this instance's cycle and heads hold the same bits as `other`'s, with the same rate,
        sweep and PHASE: advanceHeads then gives both the same. */
    bool headsAlike (const ReverseDelay& other) const noexcept;
    /** Takes the cycle and heads `other` just advanced from a state alike (headsAlike) to this one's. */
    Heads takeHeadsOf (const ReverseDelay& other, const Heads& heads) noexcept;
    /** The damped, limited input into the input line. */
    void writeInput() noexcept { inputLine.write (nextInput()); }
    /** Advances the damping; returns the limited sample for the input line. */
    double nextInput() noexcept;
    /** Takes the four head reads: out = the input line's cross-fade. */
    void finish (double in1, double in2, double fb1, double fb2) noexcept;

    DelayLine inputLine, feedbackLine;
    DelayLine::HeldWeights headWeights[2]; // the heads' last read weights (pair reads)
    double dampState = 0.0;
    double phase1 = 0.0, phase2 = 0.0;
    double window = 0.5, windowInverse = 0.5;
    double speed = 0.0, speed1 = 0.0, speed2 = 0.0;
    double rate = 0.0, sweep = 0.0, noteSamples = 0.0;
    double feedbackValue = 0.0;
    double gain = 0.0;
    double dampR = 0.0, dampOneMinusR = 1.0;
    CoefficientInputs<6> rateInputs; // what computeRate last ran on in updateCoefficients
    CoefficientInputs<2> dampInputs;
    double oversampledRate = 44100.0;
    double dampScale = 22000.0 * 2.0 / 44100.0;
    HostSyncedPhase phase;
    TableRef exp2Table;
    double outputSink = 0.0; // where an unbound output goes
};
