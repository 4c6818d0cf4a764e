#pragma once

#include "dsp/filters/FilterBaseClass.h"

/** Two one-pole stages in series with positive feedback from the second stage to the input, resolved
    without delay. The linear low-pass-first block; the Evil type's saturating low-pass-first and
    high-pass-first variants follow. */
class ZFSallenKey1PoleLPLinear : public FilterBaseClass
{
public:
    ZFSallenKey1PoleLPLinear();

    /** Writes the second stage's high-pass to `output`; returns the first stage's low-pass. */
    double process() override;
    void reset() override;
    void updateCoefficients() override;

    const double* input = nullptr;
    double* output = nullptr;
    const double* cutoff = nullptr;
    const double* resonance = nullptr;

    double state1 = 0.0, state2 = 0.0;
    double g = 0.0, k = 0.0, G1 = 1.0, G2 = 1.0, norm = 1.0;

protected:
    void computeCoefficients() noexcept;
};

/** Low-pass first, both stage values through the quadratic limiter; writes the second stage's high-pass,
    returns the saturated first-stage low-pass. */
class Evil6ZFSK1PLP final : public ZFSallenKey1PoleLPLinear
{
public:
    Evil6ZFSK1PLP() = default;

    double process() override;
    void updateCoefficients() override;

    double curvature = 0.0, limit = 0.0;
};

/** High-pass first, feedback from the second stage's low-pass; writes the saturated low-pass of the
    high-pass, returns the first-stage high-pass. */
class Evil6ZFSK1PHP final : public ZFSallenKey1PoleLPLinear
{
public:
    Evil6ZFSK1PHP() = default;

    double process() override;
    void updateCoefficients() override;

    double curvature = 0.0, limit = 0.0;
};
