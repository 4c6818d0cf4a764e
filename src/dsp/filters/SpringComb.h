#pragma once

#include "dsp/filters/FilterBaseClass.h"
#include "dsp/filters/PrivateDelayLine.h"

/** Spring coils: sixteen slightly detuned damped feedback combs (delays in a geometric series) summed in
    pairs; TYPE sets the feedback polarity and the signs of two pair groups, gliding over 0.1 s. The lines
    own their memory, so the slot's pool is not used. */
class SpringComb : public FilterBaseClass
{
public:
    static constexpr int numLines = 16;

    SpringComb();
    ~SpringComb() override = default; // the lines free their own memory

    double process() override;
    void reset() override;
    void updateCoefficients() override;
    void sampleRateChanged (double newSampleRate) override;
    void playStateChanged (bool playing) override;

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoffNormalised = nullptr;
    const double* resonance = nullptr;
    const double* sliderA = nullptr; // TWIST
    const double* sliderB = nullptr; // DAMP
    const double* sliderC = nullptr; // STEREO
    const double* sliderD = nullptr; // TYPE
    /** 0 in the left instance, 1 in the right one (mirrors the stereo weights). */
    unsigned char channel = 0;

    struct Glide
    {
        double current = 0.0, start = 0.0, target = 0.0, progress = 1.0;

        double step (double newTarget, double increment) noexcept
        {
            if (newTarget != target)
            {
                start = current;
                target = newTarget;
                progress = 0.0;
            }
            progress = progress + increment < 1.0 ? progress + increment : 1.0;
            const double rest = (1.0 - progress) * (1.0 - progress);
            current = rest * start + (1.0 - rest) * target;
            return current;
        }
    };

    /** TYPE step 0..5 from the bipolar slider. */
    static int typeIndex (double ty) noexcept;

    // Coefficients, readable by tests.
    Glide glides[3];
    double polarity[3] = { -1.0, -1.0, -1.0 }; // s1 (feedback), s2 (pairs 2, 3), s3 (pairs 6, 7)
    double delayMultiplier = 1.0;
    double feedbackGain = 0.0, inputLevel = 1.0, inputGain = 4.0;
    double pole = 0.0;
    double oddWeight = 0.5, evenWeight = 0.5;
    double delays[numLines] {};

private:
    PrivateDelayLine lines[numLines];
    delayread::Weights readWeights[numLines] {}; // of delays[], prepared per host sample

    // The inputs the delays and the damping pole were last computed from.
    bool delaysValid = false, poleValid = false;
    double lastCutoff = 0.0, lastTwist = 0.0, lastMultiplier = 0.0, lastDamp = 0.0;
    double dampingState[numLines] {};
    double feedbackValue[numLines] {};
    TableRef exp2Table;
    double glideStep = 10.0 / 44100.0;
    double dampingScale = 0.0;
};
