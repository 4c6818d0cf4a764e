#pragma once

#include "dsp/filters/DelayLine.h"
#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/StereoLanes.h"
#include "dsp/filters/ZFPeakingEq.h"

/** Guitar and bass amp with cabinet: envelope-compensated preamp saturation, a three-band tone stack, a
    second saturation, a sixteen-section cabinet equaliser scaled by SIZE, and a four-stage all-pass room
    mixed in by MIC. Ten models; a model change fades through silence. */
class AmpEq : public FilterBaseClass
{
public:
    static constexpr int numModels = 10;
    static constexpr int numSections = 16;

    AmpEq();
    ~AmpEq() override = default;

    double process() override;
    void processStereo (FilterBaseClass& right) override;
    void processStereoRun (FilterBaseClass& right, const StereoRun& run) override;
    void reset() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;
    void setDelayPool (DelayMemoryPool* newPool) override;
    void allocateDelayLines (int factor, double newSampleRate) override;
    void clearDelayLines() override;

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoffPosition = nullptr; // SIZE
    const double* resonance = nullptr;      // CABINATE
    const double* sliderA = nullptr;        // MODEL
    const double* sliderB = nullptr;        // MIC
    const double* sliderC = nullptr;        // GAIN
    const double* sliderD = nullptr;        // TONE
    /** 0 in the left instance, 4 in the right one (which room delay times it uses). */
    int roomOffset = 0;

    /** MODEL slider to model index. */
    static int modelIndex (double model) noexcept;

    /** A two-state section: h = (y - U2 s2 - P s1) Q, v = s1 + g h, l = s2 + g v; the states step to
        s1 + 2 g h and s2 + 2 g v. Its output (h + l + R v for a bell, S h + l + R v for a high shelf,
        h + S v + R l for a low one) is D y + E1 s1 + E2 s2 of the states before the step. */
    struct Section
    {
        int type = 2;
        double frequency = 0.0, bandwidth = 0.0, gain = 1.0;
        double g = 0.0, P = 0.0, Q = 1.0, R = 0.0, S = 0.0, U2 = 1.0;
        double D = 1.0, E1 = 0.0, E2 = 0.0;
        int longForm = 0; // 1: the output from h, v and l
        double s1 = 0.0, s2 = 0.0;
    };

    /** Both channels' cabinet sections side by side (left lane this instance), as the run reads them:
        per section the coefficients and masks in lanes and which step it takes. */
    struct CabinetLanes
    {
        enum Value { g, P, Q, U2, D, E1, E2, R, S, longLanes, bell, high, numValues };
        enum Form { shortForm, shortShelf, longForm, anyForm }; // anyForm: a shelf's long form, or the lanes apart
        alignas (16) double values[numSections][numValues][2] {};
        int form[numSections] {};
    };

    // State and coefficients, readable by tests.
    Section sections[numSections];
    int longSections = 0; // bit i: section i takes the long form
    int switchState = 0; // 0 steady, 1 fading out, 2 switch, 3 fading in
    double fadeGain = 1.0, fadeStep = 80.0 / 44100.0;
    int requestedModel = 0, currentModel = 0;
    double drive = 1.0, makeUp = 1.0, preBlend = 0.5, plainBlend = 0.5;
    double toneValues[9] {};
    double roomDelays[4] {};

private:
    double preamp() noexcept;             // input to the cabinet
    /** The preamp over n samples of one channel or of both in lanes; in holds the finite inputs. */
    template <int N, typename Channels>
    void preampRun (const Channels& channels, const typename Channels::Value* in, typename Channels::Value* out, int n) noexcept;
    double room (double cabinet) noexcept; // cabinet to output
    /** room over n sub-samples into out (and the output cell); the reads in lanes where the lines allow. */
    void roomRun (const double* cabinet, double* out, int n) noexcept;
    template <int N>
    void roomRun (const double* cabinet, double* out, int n) noexcept;
    void loadModel (int model) noexcept;
    void clearStates() noexcept;
    void updateSections (double size, double over, double under) noexcept;
    void invalidateCoefficients() noexcept;

    /** Copies a side's sections into cabinetLanes when they were recomputed since the last copy. */
    void pairCabinetSections (const AmpEq& right) noexcept;
    /** Whether a run takes the wave: not while the sections move from run to run (SIZE gliding), where
        each run would have to copy them first; the first run after they settle copies them again. */
    bool cabinetWaveWorthIt (const AmpEq& right) noexcept;
    CabinetLanes cabinetLanes;
    const AmpEq* cabinetLanesRight = nullptr;
    unsigned sectionsVersion = 0, cabinetLanesVersion[2] {};
    unsigned lastRunVersion[2] {};
    bool sectionsMovedLastRun = false;

    ZFPeakingEq toneStack[3];
    double toneD[3] { 1.0, 1.0, 1.0 }, toneE1[3] {}, toneE2[3] {};
    double eqInput = 0.0, eqOutput[3] {};
    double eqFrequency[3] {}, eqGain[3] {}, eqBandwidth[3] {};

    double attack = 0.0, release = 0.0, envelope = 1.0;
    double mic = 0.0;
    double cabinetScale = 1.0;

    // The inputs the sections, the tone stack, the gains and the room were last computed from.
    bool sectionsValid = false, toneValid = false, gainValid = false, roomValid = false;
    double lastSize = 0.0, lastCabinate = 0.0, lastTone = 0.0, lastGain = 0.0, lastCabinateInput = 0.0;
    int lastGainModel = -1, lastRoomModel = -1, lastRoomOffset = -1;
    double cabinate = 0.0, over = 0.0, under = 1.0;
    // MODEL, MIC, GAIN, TONE, CABINATE, SIZE as the last update saw them; held: nothing moved since.
    static constexpr int numInputs = 6;
    double lastInputs[numInputs] {};
    bool inputsHeld = false;
    DelayLine lines[4];
    DelayMemoryPool* pool = nullptr;
};
