#pragma once

#include "core/DSPCap.h"
#include "core/ModulatorRules.h"
#include "core/SimdIntrinsics.h"
#include "core/TransportInfo.h"
#include "dsp/engine/MorphingClassicOscDecimator.h"
#include "dsp/engine/OscillatorWavetable.h"
#include "dsp/engine/OversamplingFilters.h"
#include "dsp/filters/LookupTables.h"

#include <algorithm>
#include <cstdint>
#include <limits>

/** Kind 6, "Oscillator": a morphing band-limited wavetable or resonant-filtered noise, eight sub-samples
    per host sample decimated by its own anti-alias filter. Free running, restarted per note, or one cycle per note. */
class MorphingClassicOsc : public DSPCap
{
public:
    MorphingClassicOsc();

    double process() override;
    void prepare (double sampleRate);

    /** The next n outputs, as n calls of process would give them, while every input holds (the same values
        at each of those calls). False, with nothing done, for the noise and the one-cycle mode (and n out of
        1..maxHeld): process them one by one. */
    bool processHeld (double* out, int n) noexcept;
    static constexpr int maxHeld = 32;

    /** The state a slot starts from when it switches to this kind. */
    void start();
    /** Per block: follow the song position when playing starts or jumps. */
    void syncToHost() noexcept;

    double readWavetable (int frame) const noexcept;

    double smoothedWheel = 0.0;
    double bendUp = 1.0;
    double bendDown = 1.0;
    double smoothing = 0.00045351473922902497;
    double oneMinusSmoothing = 0.999546485260771;
    const double* coarse = &zero;
    const double* fine = &zero;
    const double* partial = &zero;
    const double* shape = &zero;
    const double* table = &zero;
    const double* formant = &zero; // bound but has no effect on the sound
    const double* phaseControl = &half;
    const double* glide = &zero;
    const double* midi = &one;
    const double* gate = &zero;
    const double* retriggerMode = &zero;
    const double* notePitch = &zero;
    const double* pitchWheel = &zero;
    const double* wheelUpParam = &zero;
    const double* wheelDownParam = &zero;
    const TransportInfo* transport = nullptr;
    double fineScale = 1.0 / 6000.0;
    double targetIncrement = 0.01;
    double glidedIncrement = 0.01;
    double increment = 0.01;
    double glideSampleRate = 44100.0;
    double baseFrequency = modulator::note76Frequency;
    double baseIncrement = 2.0 * modulator::note76Frequency / 44100.0;
    double pitchScale = 5.0;
    int oversampling = 8;
    double oversamplingInverse = 0.125;
    OscillatorDecimator decimator; // the X8 anti-alias filter, first output of every eight
    int frameCount = OscillatorWavetable::frameCount;
    int frameLength = OscillatorWavetable::frameLength;
    const OscillatorWavetable& wavetable;
    double phase = 0.0;
    double bandThreshold0 = 55.125 / 44100.0;
    double bandThreshold1 = 551.25 / 44100.0;
    int gateState = 0;
    int previousGateState = 0;
    bool noteStarted = false;
    int oneShotRunning = 0;
    int phaseSeed = 0;
    double noiseStage1 = 0.0, noiseStage2 = 0.0;
    std::uint32_t noiseState = 2; // wraps as unsigned, read as signed
    double noiseSample = 0.0;
    double feedback = 0.0;
    double noiseGain = 0.0;
    double sounding = 1.0;
    /** The wavetable's reads run four sub-samples per AVX register (where the CPU has them), else two per
        SSE2 register, and the decimator four sections per AVX register, else two; the results are the same
        bit for bit. */
    bool avxLanes = false;

private:
    /** Where the phase reads the frames: band, sample index and the four interpolation weights. */
    struct TableRead
    {
        int index;
        double weights[4];
    };

    double startIncrement() const noexcept;
    TableRead tableRead() const noexcept;
    /** Lagrange weights take a sixth by multiplying (renderWavetable does the same per lane). */
    static constexpr double sixth = 1.0 / 6.0;

    /** The read at phase plus the phase control's offset (wrapped once, then clamped to 0..1). */
    TableRead tableReadAt (double p) const noexcept
    {
        if (p >= 1.0)
            p -= 1.0;
        else if (p < 0.0)
            p += 1.0;
        p = std::clamp (p, 0.0, 1.0);

        TableRead t;
        const double r = frameLength * p;
        t.index = (int) r;
        const double e = r - t.index;
        t.weights[0] = -e * (e - 1.0) * (e - 2.0) * sixth;
        t.weights[1] = (e + 1.0) * (e - 1.0) * (e - 2.0) * 0.5;
        t.weights[2] = (e + 1.0) * e * (e - 2.0) * 0.5;
        t.weights[3] = (e + 1.0) * e * (e - 1.0) * sixth;
        return t;
    }
    /** The frames a host sample reads and their morph. */
    struct Frames
    {
        const double* first = nullptr;
        const double* second = nullptr;
        double morph = 0.0;
        bool both = false; // the second frame has a weight
    };

    /** The gate's edge, the wheel and the increment of one host sample; returns the increment before it. */
    double stepControls() noexcept;
    /** The eight sub-samples' read phases (and a one-cycle note's amplitudes), advancing the phase. */
    void stepPhases (double* readPhase, double* amplitude, int mode) noexcept;
    int bandFor (double phaseIncrement) const noexcept;
    Frames framesFor (double shapeValue, int band) const noexcept;
    /** The table reads of n host samples: sample s at readPhase + 8 s from frame0[s] and frame1[s]. */
    void readTable (int n, const double* readPhase, const double* amplitude, const double* const* frame0,
                    const double* const* frame1, const Frames& frames, bool muted, double* subSamples) const noexcept;
    void renderNoise (double* subSamples, int mode, double shapeValue, double filterIncrement) noexcept;
    double readFrame (const TableRead& t, const double* frame) const noexcept;
    const double* frameFor (int frameIndex) const noexcept;

    // process's values kept while their inputs hold (NaN: none yet).
    double heldOctaves = std::numeric_limits<double>::quiet_NaN(), heldBaseIncrement = 0.0, heldTarget = 0.0;
    double heldGlide = std::numeric_limits<double>::quiet_NaN(), heldGlideRate = 0.0, glideK = 1.0;

    TableRef tanTable;
    static constexpr double zero = 0.0;
    static constexpr double one = 1.0;
    static constexpr double half = 0.5;
};
