#pragma once

#include "dsp/filters/CoefficientInputs.h"
#include "dsp/filters/FilterBaseClass.h"

#include <limits>

/** Sample-rate and bit-depth reducer with resonance: the (optionally low-passed) input is held at twice the
    cutoff, rebuilt by one of ten reconstruction modes, fed back inverted, and optionally quantised. */
class ResonantDecimator final : public FilterBaseClass
{
public:
    ResonantDecimator();
    ~ResonantDecimator() override = default;

    double process() override;
    void processStereoRun (FilterBaseClass& right, const StereoRun& run) override;
    void reset() override;
    void updateCoefficients() override;
    void clearDelayLines() override;

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoffNormalised = nullptr;
    const double* resonance = nullptr;
    const double* sliderA = nullptr; // INTRPL
    const double* sliderB = nullptr; // SMPL
    const double* sliderC = nullptr; // CRUSH
    const double* sliderD = nullptr; // POS

    /** Rounds half away from zero the way the quantiser does. */
    static double roundHalfAway (double v) noexcept;

    // Read by tests.
    double levels = 1.0, inverseLevels = 1.0;
    int placement = 3;
    bool squareRootLaw = false;
    bool preFilter = false;
    bool averaging = false;
    double k = 0.0;
    double modeGain = 1.0;
    int mode = 0;
    double holdPhase = 0.0;

private:
    double reconstruct (int m) const noexcept;
    double quantise (double x) const noexcept;
    [[gnu::noinline]] void recomputeCoefficients() noexcept;
    void updateCubic() noexcept;
    /** One sub-sample on input x (finite or not); returns the output. */
    double step (double x) noexcept;

    double feedback = 0.0;
    double sum = 0.0;
    int count = 0;
    double h0 = 0.0, h1 = 0.0, h2 = 0.0, h3 = 0.0;
    // The cubic reconstruction's coefficients of the held values, kept while mode 5 is in use.
    double cubic[3] {};
    bool usesCubic = false;
    double stage[4] {};
    double g = 0.0, inverseG1 = 1.0;
    // What levels, g and k were last computed from (NaN: not yet).
    double levelsCrush = std::numeric_limits<double>::quiet_NaN();
    double gCutoff = std::numeric_limits<double>::quiet_NaN();
    double kResonance = std::numeric_limits<double>::quiet_NaN();
    double crush = 0.0;
    double cutoff = 0.0;
    double fraction = 0.0, oneMinusFraction = 1.0;
    bool quantiseInput = false, quantiseOutput = false;
    CoefficientInputs<6> inputs; // cutoff, resonance, sliders A-D
};
