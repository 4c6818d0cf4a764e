#pragma once

#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/DelayLine.h"
#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/HostSyncedPhase.h"

struct TransportInfo;

/** Feedback delay whose time is one of nine note lengths in three divisions at the host tempo. Two
    heads read the line in short grains (a sixth of a beat, synced to the song position) and take a new
    delay time only when their grain restarts, so a change of time never clicks. The read signal passes
    a low-pass (HI DAMP), a high-pass (LO DAMP) and the knee limiter; CROSS FB mixes the partner's output
    into the feedback. A channel whose delay is at most one sample fades its feedback out. */
class GranularTempoDelay final : public FilterBaseClass
{
public:
    static constexpr double lineSeconds = 25.0;
    static constexpr int timeSteps = 9;

    /** Note lengths in bars by division (0 dotted, 1 straight, 2 triplet) and time step. */
    static const double noteBars[3][timeSteps];

    /** Feedback fade states. */
    enum FadeState
    {
        normal = 0,
        ownShort,
        bothShort,
        fadingToOff,
        fadingToCross,
        fadingCrossToOff,
        fadingCrossToNormal,
        fadingOffToNormal,
        fadingOffToCross
    };

    GranularTempoDelay();
    ~GranularTempoDelay() override = default;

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

    /** Time step int(8 TIME + 0.5) and division int(DIV + 1.5), both clamped into the table. */
    static int timeStepFor (double time) noexcept;
    static int divisionFor (double div) noexcept;

    // Bound by the slot; unbound pointers read harmless defaults.
    const double* input;
    double* output;
    const double* cutoffKnob; // TIME: step int(8 TIME + 0.5)
    const double* resonance;  // FEEDBACK 0..1.2
    const double* sliderA;    // LO DAMP: high-pass 2 Hz .. 256 Hz
    const double* sliderB;    // HI DAMP: low-pass 44 kHz .. 1375 Hz
    const double* sliderC;    // CROSS FB
    const double* sliderD;    // DIV: dotted / straight / triplet
    const double* partnerOutput; // the other channel's output sample
    const bool* partnerShort;    // the other instance's shortFlag
    const TransportInfo* transport;

    /** True while this channel's delay is at most one sample; the partner reads it. */
    bool shortFlag = true;
    double lastOutput = 0.0;

    double getDelaySamples() const noexcept { return delay; }
    double getHeadDelay (int head) const noexcept { return head == 0 ? head1 : head2; }
    int getFadeState() const noexcept { return fadeState; }
    double getGrainRate() const noexcept { return grainRate; }
    const HostSyncedPhase& getPhase() const noexcept { return phase; }

private:
    void computeDelay() noexcept;
    double feedbackFade() noexcept;
    /** One sub-sample on input x; returns the output (also in lastOutput and *output). */
    double step (double x) noexcept;
    /** step for the right instance of a pair whose grains run alike (grainsAlike): the grain's phase,
        heads and window `u` are the ones `left` just advanced to. */
    double stepTakingGrain (double x, const GranularTempoDelay& left, double u) noexcept;
    /** Advances the grain phase and heads; returns head 1's window. */
    double advanceGrain() noexcept;
    /** The line, damping and limiter of a sub-sample with its feedback, fade and window worked out. */
    double audioStep (double x, double fb, double f, double u) noexcept;
    /** True when this instance's grain phase, heads and delay hold the same bits as `other`'s: their
        grains then advance alike through a run. */
    bool grainsAlike (const GranularTempoDelay& other) const noexcept;

    double phase1 = 0.0, phase2 = 0.0;
    double head1 = 0.0, head2 = 0.0;
    bool grainRestarted = false;
    DelayLine line;
    HostSyncedPhase phase;
    double lowState = 0.0, highState = 0.0;
    double fade = 0.0;
    double delay = 0.0;
    double oversampledRate = 44100.0;
    double dampScale = 22000.0 * 2.0 / 44100.0;
    CoefficientInputs<2> lowInputs, highInputs; // slider and rate term of each damping pole
    CoefficientInputs<4> delayInputs; // DIV, TIME, tempo and rate that delay was last computed from
    double grainRate = 12.0 * 2.0 / 44100.0;
    double lowOneMinusR = 1.0, lowR = 0.0;
    double highOneMinusA = 1.0, highA = 0.0;
    TableRef exp2Table;
    int fadeState = bothShort;
    double crossFeedback = 0.0;
    double feedbackGain = 0.0;
    double outputSink = 0.0; // where an unbound output goes
    bool partnerShortSink = true;
};
