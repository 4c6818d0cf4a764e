/*
 * Renders each output sample from eight sub-samples, taken either from a morph between two
 * wavetable frames or from filtered noise. stepControls turns gate, wheel, pitch and glide into an
 * increment; for the table, stepPhases then advances the phase, framesFor picks the frames and
 * readTable interpolates them. The decimator reduces the eight values to one. processHeld runs the
 * serial steps for several samples first and does their table reads together. Phase, glide, gate
 * and filter state carry over between samples, so prepare must come first and samples must be
 * rendered in order.
 */
#include "MorphingClassicOsc.h"

#include "core/CpuFeatures.h"
#include "core/SimdIntrinsics.h"
#include "dsp/engine/TempoSync.h"

#include <algorithm>
#include <cmath>

namespace
{
/** Four Lagrange reads of frame y at the indices j, given as byte offsets 8 j (unsigned, so they need no
    widening): the taps j - 1 .. j + 2 of each sub-sample loaded as a row, then transposed so that each
    register holds one tap of all four. */
MORROWGLADE_TARGET_AVX inline __m256d readFourAvx (const double* y, const unsigned* offset, __m256d w0, __m256d w1, __m256d w2, __m256d w3) noexcept
{
    // The load starts one element before the index, so j = 0 touches y[-1] and j = frameLength
    // touches y[frameLength + 2]; the frame needs guards on both sides. The lambda is a function
    // of its own and so carries the target attribute itself.
    const auto row = [y] (unsigned bytes) MORROWGLADE_TARGET_AVX
    { return _mm256_loadu_pd ((const double*) ((const char*) (y - 1) + bytes)); };
    const __m256d r0 = row (offset[0]), r1 = row (offset[1]), r2 = row (offset[2]), r3 = row (offset[3]);
    // The unpacks pair equal taps of two rows: lo holds taps 0 and 2, hi taps 1 and 3. Selector
    // 0x20 then joins the low halves (taps 0 and 1) and 0x31 the high halves (taps 2 and 3).
    const __m256d lo01 = _mm256_unpacklo_pd (r0, r1), hi01 = _mm256_unpackhi_pd (r0, r1);
    const __m256d lo23 = _mm256_unpacklo_pd (r2, r3), hi23 = _mm256_unpackhi_pd (r2, r3);
    const __m256d y0 = _mm256_permute2f128_pd (lo01, lo23, 0x20), y1 = _mm256_permute2f128_pd (hi01, hi23, 0x20);
    const __m256d y2 = _mm256_permute2f128_pd (lo01, lo23, 0x31), y3 = _mm256_permute2f128_pd (hi01, hi23, 0x31);
    // Multiplies and adds stay separate and in the scalar order; fusing them would round
    // differently from the SSE2 path. w2 is computed without its minus sign, hence the
    // subtraction.
    __m256d v = _mm256_add_pd (_mm256_mul_pd (w0, y0), _mm256_mul_pd (w1, y1));
    v = _mm256_sub_pd (v, _mm256_mul_pd (w2, y2));
    return _mm256_add_pd (v, _mm256_mul_pd (w3, y3));
}

/** The eight table reads of each of n host samples, four sub-samples per AVX register: each lane does the
    SSE2 loop's operations in its order, so the results are the same bit for bit. Host sample s reads its eight
    phases from readPhase + 8 s and its frames from frame0[s], frame1[s]. */
MORROWGLADE_TARGET_AVX MORROWGLADE_FORCE_INLINE inline void readAvxBody (int n, const double* readPhase, const double* amplitude, const double* const* frame0,
                                             const double* const* frame1, double morph, double offsetValue, double sixth,
                                             bool secondFrame, bool muted, double* subSamples) noexcept
{
    const __m256d morph1 = _mm256_set1_pd (morph), morph0 = _mm256_set1_pd (1.0 - morph);
    const __m256d offset = _mm256_set1_pd (offsetValue);
    const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd (1.0), minusOne = _mm256_set1_pd (-1.0);
    const __m256d two = _mm256_set1_pd (2.0), half = _mm256_set1_pd (0.5);
    const __m256d sixthV = _mm256_set1_pd (sixth), length = _mm256_set1_pd ((double) OscillatorWavetable::frameLength);
    const __m256d signBit = _mm256_set1_pd (-0.0);

    for (int i = 0; i < 8 * n; i += 4)
    {
        // With phaseControl and phase within 0 to 1, the sum lies between -1 and 2, so a single
        // wrap is enough.
        __m256d p = _mm256_add_pd (offset, _mm256_loadu_pd (readPhase + i));
        // The masks select 1, -1 or 0 to subtract, which wraps without a branch: phaseControl 0.25
        // gives offset -0.5, so phase 0.25 becomes -0.25 and wraps to 0.75.
        const __m256d above = _mm256_cmp_pd (p, one, _CMP_GE_OQ), below = _mm256_cmp_pd (p, zero, _CMP_LT_OQ);
        p = _mm256_sub_pd (p, _mm256_or_pd (_mm256_and_pd (above, one), _mm256_and_pd (below, minusOne)));
        // On a NaN both instructions return their second operand, so a NaN phase passes the clamp
        // and has to be caught by the index test below.
        p = _mm256_min_pd (one, _mm256_max_pd (zero, p));

        const __m256d r = _mm256_mul_pd (length, p);
        // Truncation equals floor here because r is not negative. p = 1 gives index frameLength
        // with fraction 0, which is why that index counts as valid.
        const __m128i index = _mm256_cvttpd_epi32 (r);
        const __m256d e = _mm256_sub_pd (r, _mm256_cvtepi32_pd (index));
        const __m256d ePlus1 = _mm256_add_pd (e, one), eMinus1 = _mm256_sub_pd (e, one), eMinus2 = _mm256_sub_pd (e, two);
        const __m256d ePlus1TimesE = _mm256_mul_pd (ePlus1, e);
        // The xor with -0.0 flips the sign of e. At e = 0.5, with sixth at 1/6, w0 to w3 are
        // -0.0625, 0.5625, -0.5625 and -0.0625; with w2 subtracted they sum to 1.
        const __m256d w0 = _mm256_mul_pd (_mm256_mul_pd (_mm256_mul_pd (_mm256_xor_pd (e, signBit), eMinus1), eMinus2), sixthV);
        const __m256d w1 = _mm256_mul_pd (_mm256_mul_pd (_mm256_mul_pd (ePlus1, eMinus1), eMinus2), half);
        const __m256d w2 = _mm256_mul_pd (_mm256_mul_pd (ePlus1TimesE, eMinus2), half);
        const __m256d w3 = _mm256_mul_pd (_mm256_mul_pd (ePlus1TimesE, eMinus1), sixthV);

        // An index outside 0..frameLength (only from a NaN phase) reads at 0: kept where min (j, frameLength)
        // taken unsigned is j itself.
        const __m128i valid = _mm_cmpeq_epi32 (_mm_min_epu32 (index, _mm_set1_epi32 (OscillatorWavetable::frameLength)), index);
        alignas (16) unsigned offset[4];
        // Invalid lanes are masked to 0, and the shift by 3 turns indices into byte offsets of
        // doubles.
        _mm_store_si128 ((__m128i*) offset, _mm_slli_epi32 (_mm_and_si128 (index, valid), 3));
        // Two passes of four lanes cover one host sample, so both use the same pair of frames.
        const int s = i >> 3;
        __m256d mixed = _mm256_mul_pd (morph0, readFourAvx (frame0[s], offset, w0, w1, w2, w3));
        if (secondFrame)
            mixed = _mm256_add_pd (mixed, _mm256_mul_pd (morph1, readFourAvx (frame1[s], offset, w0, w1, w2, w3)));
        // amplitude may be null when muted is false, as it is from processHeld, so the load must
        // stay behind this test.
        if (muted)
            mixed = _mm256_mul_pd (mixed, _mm256_loadu_pd (amplitude + i));
        _mm256_storeu_pd (subSamples + i, mixed);
    }
}
/** readAvxBody for one host sample (its loop unrolled) and for n. */
MORROWGLADE_TARGET_AVX void readOneAvx (const double* readPhase, const double* amplitude, const double* frame0, const double* frame1,
                                                double morph, double offsetValue, double sixth, bool secondFrame, bool muted,
                                                double* subSamples) noexcept
{
    // The single frame pointers are passed by address and act as arrays of length one.
    readAvxBody (1, readPhase, amplitude, &frame0, &frame1, morph, offsetValue, sixth, secondFrame, muted, subSamples);
}

MORROWGLADE_TARGET_AVX void readManyAvx (int n, const double* readPhase, const double* amplitude, const double* const* frame0,
                                                 const double* const* frame1, double morph, double offsetValue, double sixth,
                                                 bool secondFrame, bool muted, double* subSamples) noexcept
{
    readAvxBody (n, readPhase, amplitude, frame0, frame1, morph, offsetValue, sixth, secondFrame, muted, subSamples);
}
} // namespace

MorphingClassicOsc::MorphingClassicOsc()
    : wavetable (OscillatorWavetable::get()),
      tanTable (lookup::tanTableRef())
{
    // Decided once, so that one oscillator's table reads and decimator stay on the same path for
    // its whole life.
    avxLanes = cpuHasAvx();
}

double MorphingClassicOsc::startIncrement() const noexcept
{
    // Pitch from coarse and fine alone, without note, bend, glide or partial. The 0.125 and the
    // half step per sub-sample give the frequency: 480 Hz at 48000 gives 0.02, then 0.0025, and
    // eight steps of 0.00125 make 0.01 cycle per sample.
    const double m = fastExp2 (5.0 * (*fine * fineScale + *coarse)) * baseIncrement;
    return std::clamp (m, 0.0, 1.0) * 0.125;
}

void MorphingClassicOsc::prepare (double sampleRate)
{
    glideSampleRate = sampleRate;
    baseIncrement = 2.0 * baseFrequency / sampleRate;
    // One-pole coefficient for the pitch wheel with a time constant of 50 ms: 1 / 2400 at 48000
    // Hz.
    smoothing = 1.0 / (0.05 * sampleRate);
    oneMinusSmoothing = 1.0 - smoothing;
    // The increment is frequency / (4 * sampleRate), so the rate cancels out: the bands change at
    // 220.5 Hz and 2205 Hz whatever the host rate.
    bandThreshold0 = 0.125 * 44100.0 / (100.0 * sampleRate);
    bandThreshold1 = 0.125 * 44100.0 / (10.0 * sampleRate);
    // All three start equal, so the first sample does not glide up from an old or zero pitch.
    targetIncrement = glidedIncrement = increment = startIncrement();
}

void MorphingClassicOsc::start()
{
    oneShotRunning = 0;
    noteStarted = false;
    // A gate that is already high then counts as a new note at the next sample.
    previousGateState = 0;
    sounding = 1.0;
    // The noise generator only multiplies its state, so a state of 0 would stay 0 for good.
    noiseState = 2;
    noiseStage1 = noiseStage2 = 0.0;
    smoothedWheel = 0.0;
    bendUp = bendDown = 1.0;
    targetIncrement = glidedIncrement = increment = startIncrement();
    // Needs the increment set just above. The phase follows from the song position, so the same
    // place with the same increment starts at the same phase; with the transport stopped, phase
    // keeps its value.
    if (transport != nullptr && transport->isPlaying)
        phase = temposync::frac (increment * transport->wholeNotePosition * transport->samplesPerTwoBeats);
}

void MorphingClassicOsc::syncToHost() noexcept
{
    // Realigns just when the host starts or jumps; in between, the phase runs freely from
    // stepPhases.
    if (transport != nullptr && (transport->started || transport->jumped))
        phase = temposync::frac (increment * transport->wholeNotePosition * transport->samplesPerTwoBeats);
}

MorphingClassicOsc::TableRead MorphingClassicOsc::tableRead() const noexcept
{
    // phaseControl 0.5 means no offset and 0.75 moves the read half a cycle ahead.
    return tableReadAt (2.0 * *phaseControl - 1.0 + phase);
}

double MorphingClassicOsc::readFrame (const TableRead& t, const double* y) const noexcept
{
    const int j = t.index;
    // Wrapping by mask needs frameLength to be a power of two; for j = 0 the tap before it is the
    // frame's last sample. The vector reads rely on guard samples instead.
    const int mask = frameLength - 1;
    const double ym1 = y[(j - 1) & mask], y0 = y[j & mask], y1 = y[(j + 1) & mask], y2 = y[(j + 2) & mask];
    return t.weights[0] * ym1 + t.weights[1] * y0 - t.weights[2] * y1 + t.weights[3] * y2;
}

int MorphingClassicOsc::bandFor (double phaseIncrement) const noexcept
{
    // An increment exactly on a threshold belongs to the higher band.
    return phaseIncrement < bandThreshold0 ? 0 : (phaseIncrement < bandThreshold1 ? 1 : 2);
}

const double* MorphingClassicOsc::frameFor (int frameIndex) const noexcept
{
    return wavetable.frame (bandFor (increment), std::clamp (frameIndex, 0, frameCount));
}

double MorphingClassicOsc::readWavetable (int frameIndex) const noexcept
{
    return readFrame (tableRead(), frameFor (frameIndex));
}

void MorphingClassicOsc::renderNoise (double* subSamples, int mode, double shapeValue, double filterIncrement) noexcept
{
    // filterIncrement is the previous host sample's increment, while noiseGain below uses the
    // current one.
    const double g = lookup::tanLookup (tanTable, filterIncrement);
    const double a1 = 1.0 / (1.0 + g);
    const double a2 = a1 * a1;
    // Solves the feedback loop in closed form instead of delaying it by a sample. feedback is at
    // most 0.99 and g * a2 at most 0.25 for g of 0 or more, so the divisor stays at or above
    // 0.505.
    const double d = 1.0 / (1.0 - 2.0 * feedback * g * a2);
    // A lower cutoff lets less noise through, so the gain rises: a quarter of the increment
    // doubles it. An increment of 0 would divide by zero and gives silence.
    noiseGain = increment > 0.0 ? std::sqrt (2.0 / (3.141592653589793 * increment)) : 0.0;
    // Lowers the level as shape raises the feedback: 0.99288 at shape 0, about 0.113 at shape 1.
    const double shapeLevel = 0.99288 - 0.3076 * shapeValue - 0.571815 * shapeValue * shapeValue;

    for (int i = 0; i < 8; ++i)
    {
        double amplitude = 1.0;
        if (mode == 1 && noteStarted)
        {
            // Seeding from phaseControl makes each note repeat the same noise: phaseControl 0.5
            // gives seed 360 and state 362. The + 2 keeps the state from being 0 when the seed is
            // 0.
            noiseState = (std::uint32_t) (phaseSeed + 2);
            noiseStage1 = noiseStage2 = 0.0;
        }
        else if (mode == 2)
        {
            if (oneShotRunning)
            {
                // In mode 2, phase serves as a timer: the burst lasts one cycle of the target
                // pitch, without glide or partial.
                phase += targetIncrement * 0.5;
                if (phase >= 1.0)
                {
                    phase = 0.0;
                    oneShotRunning = 0;
                }
            }
            else
            {
                phase = 0.0;
                // Between bursts just the filter's input is silenced, so its ringing dies away
                // naturally. A new note arms the burst from the next sub-sample on; a note
                // arriving during a burst does not restart it.
                amplitude = 0.0;
                if (noteStarted)
                {
                    noiseState = (std::uint32_t) (phaseSeed + 2);
                    noiseStage1 = noiseStage2 = 0.0;
                    oneShotRunning = 1;
                }
            }
        }
        // Unsigned arithmetic wraps modulo 2^32, as the generator needs; a signed product would
        // overflow.
        noiseState *= 16807u;
        // Read as signed and scaled by about 2^-31, the state covers -1 to 1.
        const double n = (double) (std::int32_t) noiseState * 4.6566129e-10 * amplitude;

        // The solution of u = n + 2 * feedback * w, where w further down is the first stage's
        // output less the second stage's lowpass.
        const double u = (n - 2.0 * feedback * noiseStage2 * a1 + 2.0 * feedback * noiseStage1 * a2) * d;
        const double dd = g * (u - (g * u + noiseStage1) * a1);
        const double lp1 = noiseStage1 + dd;
        // Each stage stores its output plus the same step again, the trapezoidal integrator state
        // for the next sub-sample. w must be taken before noiseStage2 is updated.
        noiseStage1 = lp1 + dd;
        const double w = (lp1 - noiseStage2) * a1;
        noiseStage2 = noiseStage2 + 2.0 * g * w;
        noiseSample = lp1;

        subSamples[i] = lp1 * noiseGain * shapeLevel;
    }
}

[[gnu::always_inline]] inline void MorphingClassicOsc::stepPhases (double* readPhase, double* amplitude, int mode) noexcept
{
    // Each sub-sample reads at the phase before its step.
    for (int i = 0; i < 8; ++i)
    {
        readPhase[i] = phase;
        // increment is at most 1, so a step is at most half a cycle and one subtraction wraps the
        // phase.
        phase += increment * 0.5;
        if (phase >= 1.0)
        {
            phase -= 1.0;
            // The wrap ends a one-cycle note; the mode 2 branch below then mutes this sub-sample
            // and holds the phase at 0.
            oneShotRunning = 0;
        }

        if (mode == 1)
        {
            // The reset comes after readPhase was stored, so the first sub-sample of a new note
            // still reads the old phase.
            if (noteStarted)
                phase = 0.0;
            sounding = 1.0;
        }
        else if (mode == 2)
        {
            sounding = 1.0;
            // Written in mode 2 alone, which lets processHeld pass a null amplitude after refusing
            // that mode.
            amplitude[i] = 1.0; // read only for these notes (muted below)
            if (! oneShotRunning)
            {
                sounding = 0.0;
                phase = 0.0;
                amplitude[i] = 0.0;
                // This sub-sample stays silent and the next one starts the cycle at phase 0.
                if (noteStarted)
                    oneShotRunning = 1;
            }
        }
        else
        {
            sounding = 1.0;
        }
    }
}

MorphingClassicOsc::Frames MorphingClassicOsc::framesFor (double shapeValue, int band) const noexcept
{
    // Shape and increment hold for the host sample: so do the two frames read and their morph.
    const double position = (frameCount - 1) * shapeValue;
    // Truncation is floor here, as shapeValue is not negative. With 255 steps, shape 0.5 gives
    // position 127.5: frames 127 and 128, morph 0.5.
    const int f = (int) position;
    Frames frames;
    frames.first = wavetable.frame (band, std::clamp (f, 0, frameCount));
    // At shape 1, f + 1 equals frameCount; that frame is looked up, though its weight is 0.
    frames.second = wavetable.frame (band, std::clamp (f + 1, 0, frameCount));
    frames.morph = position - f;
    // On a frame (shape 0, 1, or k / 255) the second frame's weight is 0 and its term a zero of either sign,
    // which the decimator's output cannot show (a zero input's sign reaches only zeros in its state).
    frames.both = frames.morph != 0.0;
    return frames;
}

void MorphingClassicOsc::readTable (int n, const double* readPhase, const double* amplitude, const double* const* frame0,
                                    const double* const* frame1, const Frames& frames, bool muted, double* subSamples) const noexcept
{
    const double offsetValue = 2.0 * *phaseControl - 1.0;
    // One morph and one offset serve all n samples: they depend on shape and phaseControl, which
    // hold, while a change of band shows in the frame pointers alone.
    if (avxLanes)
    {
        if (n == 1)
            readOneAvx (readPhase, amplitude, *frame0, *frame1, frames.morph, offsetValue, sixth, frames.both, muted, subSamples);
        else
            readManyAvx (n, readPhase, amplitude, frame0, frame1, frames.morph, offsetValue, sixth, frames.both, muted, subSamples);
        return;
    }

    const __m128d morph1 = _mm_set1_pd (frames.morph), morph0 = _mm_set1_pd (1.0 - frames.morph);
    const __m128d offset = _mm_set1_pd (offsetValue);
    const __m128d zero = _mm_setzero_pd(), one = _mm_set1_pd (1.0), minusOne = _mm_set1_pd (-1.0);
    const __m128d two = _mm_set1_pd (2.0), half = _mm_set1_pd (0.5);
    const __m128d sixthV = _mm_set1_pd (sixth), length = _mm_set1_pd ((double) frameLength);
    const __m128d signBit = _mm_set1_pd (-0.0);

    // Two sub-samples at a time, one per lane; each lane does the single read's operations (see tableReadAt
    // and readFrame), clamps as max (0, p) and min (1, p) in the operand order of std::clamp.
    for (int i = 0; i < 8 * n; i += 2)
    {
        // Wrapped once: p - 1 at or above 1, p - (-1) (that is p + 1) below 0, p - 0 otherwise.
        __m128d p = _mm_add_pd (offset, _mm_loadu_pd (readPhase + i));
        const __m128d above = _mm_cmpge_pd (p, one), below = _mm_cmplt_pd (p, zero);
        p = _mm_sub_pd (p, _mm_or_pd (_mm_and_pd (above, one), _mm_and_pd (below, minusOne)));
        p = _mm_min_pd (one, _mm_max_pd (zero, p));

        const __m128d r = _mm_mul_pd (length, p);
        const __m128i index = _mm_cvttpd_epi32 (r);
        const __m128d e = _mm_sub_pd (r, _mm_cvtepi32_pd (index));
        const __m128d ePlus1 = _mm_add_pd (e, one), eMinus1 = _mm_sub_pd (e, one), eMinus2 = _mm_sub_pd (e, two);
        const __m128d ePlus1TimesE = _mm_mul_pd (ePlus1, e);
        const __m128d w0 = _mm_mul_pd (_mm_mul_pd (_mm_mul_pd (_mm_xor_pd (e, signBit), eMinus1), eMinus2), sixthV);
        const __m128d w1 = _mm_mul_pd (_mm_mul_pd (_mm_mul_pd (ePlus1, eMinus1), eMinus2), half);
        const __m128d w2 = _mm_mul_pd (_mm_mul_pd (ePlus1TimesE, eMinus2), half);
        const __m128d w3 = _mm_mul_pd (_mm_mul_pd (ePlus1TimesE, eMinus1), sixthV);

        // j is 0 to frameLength, so the four taps lie in the frame's guards; a NaN phase (no valid j)
        // reads at 0, as the index taken modulo frameLength would.
        const auto valid = [] (int j) noexcept { return (unsigned) j <= (unsigned) OscillatorWavetable::frameLength ? j : 0; };
        const int ja = valid (_mm_cvtsi128_si32 (index)), jb = valid (_mm_cvtsi128_si32 (_mm_shuffle_epi32 (index, 1)));
        const auto read = [&] (const double* y) noexcept
        {
            const double *ya = y + ja, *yb = y + jb;
            // Each load pair puts sub-sample a in the low lane and b in the high lane, one tap at
            // a time.
            __m128d v = _mm_add_pd (_mm_mul_pd (w0, _mm_loadh_pd (_mm_load_sd (ya - 1), yb - 1)),
                                    _mm_mul_pd (w1, _mm_loadh_pd (_mm_load_sd (ya), yb)));
            v = _mm_sub_pd (v, _mm_mul_pd (w2, _mm_loadh_pd (_mm_load_sd (ya + 1), yb + 1)));
            return _mm_add_pd (v, _mm_mul_pd (w3, _mm_loadh_pd (_mm_load_sd (ya + 2), yb + 2)));
        };
        const int s = i >> 3;
        __m128d mixed = _mm_mul_pd (morph0, read (frame0[s]));
        if (frames.both)
            mixed = _mm_add_pd (mixed, _mm_mul_pd (morph1, read (frame1[s])));
        // As in the AVX path, amplitude may be null unless muted is set.
        if (muted)
            mixed = _mm_mul_pd (mixed, _mm_loadu_pd (amplitude + i));
        _mm_storeu_pd (subSamples + i, mixed);
    }
}

[[gnu::always_inline]] inline double MorphingClassicOsc::stepControls() noexcept
{
    // Rounds the gate, so 0.5 already counts as on. noteStarted lasts one host sample and needs
    // the gate to have been seen at 0; a release and a new note between two samples leave no edge.
    gateState = (int) (*gate + 0.5);
    noteStarted = gateState == 1 && previousGateState == 0;
    previousGateState = gateState;

    smoothedWheel = oneMinusSmoothing * smoothedWheel + smoothing * *pitchWheel;
    const double bend = modulator::wheelBend (smoothedWheel, bendUp, bendDown);

    // With midi off, neither note nor wheel moves the pitch; the wheel's smoothing above runs on,
    // so switching it back on meets a current value.
    const double note = *midi >= 0.5 ? *notePitch + bend : 0.0;
    // notePitch is in tenths of an octave, so with pitchScale 5 a note one octave up gives 5 * 2 *
    // 0.1 = 1.
    const double octaves = pitchScale * (2.0 * note + *coarse + *fine * fineScale);
    // The exponential and the glide coefficient are worked out again only when their inputs moved.
    if (! (octaves == heldOctaves && baseIncrement == heldBaseIncrement))
    {
        // The negated equality is also true when either side is NaN, so a NaN is worked out again
        // and not taken as held.
        heldOctaves = octaves;
        heldBaseIncrement = baseIncrement;
        heldTarget = std::clamp (fastExp2 (octaves) * baseIncrement, 0.0, 1.0) * 0.125;
    }
    // The noise filter tunes to the increment of the previous host sample.
    const double previousIncrement = increment;
    targetIncrement = heldTarget;

    if (! (*glide == heldGlide && glideSampleRate == heldGlideRate))
    {
        heldGlide = *glide;
        heldGlideRate = glideSampleRate;
        // Glide 0 gives 1, an immediate jump; glide 0.1 at 48000 Hz gives 1 / 49. The cube leaves
        // fine control over short glides.
        glideK = 1.0 / (*glide * *glide * *glide * glideSampleRate + 1.0);
    }
    const double k = glideK;
    glidedIncrement = k * targetIncrement + (1.0 - k) * glidedIncrement;
    // partial is rounded to a whole number, then 0 plays the fundamental and 1 twice its
    // frequency. It multiplies after the glide, so a change of partial takes effect at once.
    increment = std::clamp ((std::floor (*partial + 0.5) + 1.0) * glidedIncrement, 0.0, 1.0);
    return previousIncrement;
}

double MorphingClassicOsc::process()
{
    const int mode = (int) *retriggerMode;
    const double shapeValue = std::clamp (*shape, 0.0, 1.0);
    // Must run before either branch: both read noteStarted and the increment it sets.
    const double previousIncrement = stepControls();

    alignas (16) double subSamples[8];
    if ((int) (*table + 0.5) == 1)
    {
        phaseSeed = (int) (*phaseControl * 720.0);
        // Stays below 1 so that the noise filter's loop keeps a positive divisor.
        feedback = 0.99 * shapeValue;
        renderNoise (subSamples, mode, shapeValue, previousIncrement);
    }
    else
    {
        alignas (16) double readPhase[8];
        alignas (16) double amplitude[8];
        stepPhases (readPhase, amplitude, mode);
        const Frames frames = framesFor (shapeValue, bandFor (increment));
        readTable (1, readPhase, amplitude, &frames.first, &frames.second, frames, mode == 2, subSamples);
    }
    return avxLanes ? decimator.processEightAvx (subSamples) : decimator.processEight (subSamples);
}

bool MorphingClassicOsc::processHeld (double* out, int n) noexcept
{
    // The noise's filter and a one-cycle note's muting stay sample by sample.
    const int mode = (int) *retriggerMode;
    // Refuses before touching any state, so the caller can fall back to process for the same
    // sample. The limit on n also bounds the local arrays.
    if (n < 1 || n > maxHeld || mode == 2 || (int) (*table + 0.5) == 1)
        return false;

    // First every sample's controls, phases and frames (the serial part), then the reads and the decimator
    // over all of them: the same operations on the same values as n calls of process.
    const double shapeValue = std::clamp (*shape, 0.0, 1.0);
    alignas (32) double readPhase[maxHeld * 8];
    const double* first[maxHeld];
    const double* second[maxHeld];
    Frames frames {};
    // No real band is -1, so the first sample fetches its frames; later ones do so when a glide or
    // bend crosses a threshold.
    int band = -1;
    for (int s = 0; s < n; ++s)
    {
        // The returned previous increment matters to the noise filter alone and is dropped here.
        // The inputs are read afresh for each sample, so they must hold for the whole run.
        stepControls();
        stepPhases (readPhase + 8 * s, nullptr, mode);
        const int b = bandFor (increment);
        if (b != band)
        {
            band = b;
            frames = framesFor (shapeValue, band);
        }
        first[s] = frames.first;
        second[s] = frames.second;
    }

    alignas (32) double subSamples[maxHeld * 8];
    // frames comes from the last band met, but just its morph and both are used, and these are the
    // same for all bands.
    readTable (n, readPhase, nullptr, first, second, frames, false, subSamples);
    if (avxLanes)
        decimator.processManyAvx (subSamples, out, n);
    else
        for (int s = 0; s < n; ++s)
            out[s] = decimator.processEight (subSamples + 8 * s);
    // True means that out holds n samples and that phase, glide and decimator have moved on by n;
    // calling process for them again would skip ahead.
    return true;
}
