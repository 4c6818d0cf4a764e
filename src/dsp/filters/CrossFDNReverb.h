#pragma once

#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/InterleavedLines.h"

#include <limits>

/** Feedback-delay-network reverberator of the "Space" type: three damped diffusion all-passes, then eight
    units (a damped all-pass and a modulated nested all-pass each) coupled by two 4 x 4 Householder blocks.
    Delays scale with 10 / cutoff. The left and right networks swap their unit-4 outputs every sample. */
class CrossFDNReverb : public FilterBaseClass
{
public:
    static constexpr int numUnits = 8;
    static constexpr int numLines = 3 + 3 * numUnits;
    /** The values the slot binds to the room-tone and dry-share inputs. */
    static constexpr double defaultRoomTone = 0.25;
    static constexpr double defaultDryShare = -1.0;

    CrossFDNReverb();
    ~CrossFDNReverb() override = default;

    double process() override;
    /** One sample of this network (left lane) and `right` (right lane), each lane with the arithmetic of
        process(), the unit-4 exchange as running this network and then `right` gives. Needs
        lanesReadyWith (right). */
    void processWith (CrossFDNReverb& right) noexcept;
    /** Every line has wrapped once. */
    bool lanesReady() noexcept;
    /** `right`'s lines sit beside this network's, sample by sample (lanesReadyWith needs it). */
    void shareLinesWith (CrossFDNReverb& right) noexcept;
    /** Both networks' lines share memory (shareLinesWith), one length and one write position, and both are
        in their first pass or both past it. */
    bool lanesReadyWith (const CrossFDNReverb& right) const noexcept;
    void reset() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;
    void playStateChanged (bool playing) override;
    void setDelayPool (DelayMemoryPool* newPool) override;
    void allocateDelayLines (int factor, double newSampleRate) override;
    void clearDelayLines() override;

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoffNormalised = nullptr;
    const double* resonance = nullptr;
    const double* sliderB = nullptr; // DAMP
    const double* roomTone = &defaultRoomTone; // a fixed value of the slot
    const double* sliderA = nullptr; // DIFFUSE
    const double* sliderC = nullptr; // DETUNE
    const double* dryShare = &defaultDryShare; // a fixed value of the slot, shared by both channels
    /** The other network's exported value. */
    const double* partner = &exported;

    /** This network's unit-4 output, read by the partner. */
    double exported = 0.0;

    /** Delay factors: a delay is factor x room scale (diffusion: x diffusion scale). */
    double diffusionFactors[3];
    double unitFactors[numUnits][3]; // first, outer, inner

    // Coefficients, readable by tests.
    double roomScale = 0.0, diffusionScale = 0.0, allPassCoefficient = -0.25;
    double matrixGain = 0.0, dry = 0.0;
    double depth[2] {}, increment[2] {};

private:
    double dampedAllPass (int line, int next, double& z, double& lp, double q, double delay) noexcept;
    void updateDamping() noexcept;

    delaylanes::HeldWeights heldWeights[numLines]; // of each line and the right network's

    /** Lines whose delays follow one scale (both lanes): the scale their kept weights were worked out from,
        at which line length, and the scale of the sample before. */
    struct WeightGroup
    {
        alignas (16) double kept[2] { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN() };
        alignas (16) double last[2] { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN() };
        int keptLength = 0;

        /** Kept weights when the scale is the kept one, else worked out (and kept once it held a sample). */
        delaylanes::Weights modeFor (lanes::Pair scale, int length) noexcept;
    };
    WeightGroup diffusionWeights, roomWeights;

    template <bool steady>
    void processLanes (CrossFDNReverb& right) noexcept;

    InterleavedLines lines { numLines }; // diffusion 0..2, then per unit: first, outer, inner
    TableRef exp2Table;

    double diffusionZ[3] {}, diffusionLp[3] {};
    double firstZ[numUnits] {}, firstLp[numUnits] {};
    double outerZ[numUnits] {}, outerLp[numUnits] {}, innerZ[numUnits] {};
    double returns[numUnits] {}, matrixState[numUnits] {};
    double phase[2] {}, taps[numUnits] {}, smoothedTaps[numUnits] {};
    double smoothingPole[2] {};
    double inverseResonance1 = 1.0, dampFactor = 1.0, toneFactor = 2.0;
    double E1 = 0.0, E2 = 0.0;
    double lastDampArgument = -1.0, lastToneArgument = -1.0; // E1 and E2 were computed from these
    double fiveA = 0.0, nyquistA = 0.0;
    // The knob values the held coefficients were computed from (NaN: none yet).
    double heldResonance = std::numeric_limits<double>::quiet_NaN(), heldDamp = std::numeric_limits<double>::quiet_NaN();
    double heldTone = std::numeric_limits<double>::quiet_NaN(), heldDetune = std::numeric_limits<double>::quiet_NaN();
    double heldK = 0.0, heldDepth[2] {};
};

/** The right network: seven delay factors differ so the two channels are not copies. */
class CrossFDNReverbR : public CrossFDNReverb
{
public:
    CrossFDNReverbR();
};
