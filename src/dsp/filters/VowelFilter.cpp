/*
 * Shapes the input with a soft clipper, runs it through four parallel formant filters and mixes
 * their saturated outputs. updateCoefficients turns the controls into cells of this object, which
 * the formants read through the pointers set by bindChildren, so bindChildren has to run before
 * the first update. The per-sample code is one template, used for a single channel and for two
 * SIMD lanes.
 */
#include "VowelFilter.h"

#include "dsp/filters/FiniteInput.h"
#include "dsp/filters/SoftClippers.h"


const double VowelFilter::vowelTable[7][4] = {
    { 0.5187319885, 3.521917185, 4.550280601, 5.546792052 },
    { 0.7219778553, 3.168512058, 4.081601699, 5.534657971 },
    { 1.164871834, 2.021841347, 3.825269225, 5.592294858 },
    { 0.5733353557, 1.51220992, 3.553769149, 5.091763992 },
    { 0.7538298195, 1.380251782, 3.729713332, 5.132716518 },
    { 0.9889276505, 1.51220992, 3.849537388, 5.287426058 },
    { 0.9889276505, 1.51220992, 3.849537388, 5.287426058 },
};

namespace
{
const double typeTable1[5] = { 0.0, 0.0, 0.5, 0.5, 0.5 };
const double typeTable2[5] = { 0.5, 1.0, 0.5, 1.0, 1.0 };

} // namespace

VowelFilter::VowelFilter()
{
    reset();
}

// The formants keep pointers into this object, so it must stay at the same address afterwards.
void VowelFilter::bindChildren()
{
    for (int k = 0; k < 4; ++k)
    {
        formants[k].input = &shapedInput;
        formants[k].output = &formantOutput[k];
        formants[k].cutoff = &formantCutoff[k];
        formants[k].resonance = &formantResonance;
    }
    formants[0].type = &typeValue1;
    formants[1].type = &bandPassType;
    formants[2].type = &bandPassType;
    formants[3].type = &typeValue2;
}

void VowelFilter::reset()
{
    coefficientInputs.invalidate(); // the formants' reset clears their coefficients
    clearChildren();
    for (auto& f : formants)
    {
        addChild (&f);
        f.reset();
    }
}

void VowelFilter::updateCoefficients()
{
    const double r = *resonance;
    const double d = *drive;

    // Nothing to do while every input holds.
    if (! coefficientInputs.changed ({ r, d, *type, *lips, *tongue, *cutoff }))
        return;

    // Resonance 0.75 already gives 12 / 12.25 = 0.98, and 1 gives exactly 1.
    formantResonance = 16.0 * r / (15.0 * r + 1.0); // 15 r + 1 > 0 on the bound range 0..1.2

    // Moves the drive from the formants to the output stage as resonance goes from 0.5 to 1. With
    // r = 0.75 and d = 1, q is 0.5, formantGain 9, outputGain 5 and outputCompensation 0.2.
    const double q = clamp01 (2.0 * r - 1.0);
    outputGain = 8.0 * q * d + 1.0;
    formantGain = 16.0 * (1.0 - q) * d + 1.0;
    outputCompensation = 1.0 / (4.0 * d + 1.0); // drive is 0..1

    // Type 0 gives t = 1.5, so i = 1 and phi = 0.5, and the values become 0.25 and 0.75. At t = 3
    // the read of i + 1 lands on the fifth entry with weight 0.
    double t = (*type + 1.0) * 1.5;
    t = t > 0.0 ? (t < 3.0 ? t : 3.0) : 0.0;
    const int i = (int) t;
    const double phi = t - i;
    typeValue1 = (1.0 - phi) * typeTable1[i] + phi * typeTable1[i + 1];
    typeValue2 = (1.0 - phi) * typeTable2[i] + phi * typeTable2[i + 1];

    // At full lips j is 2 and lambda 0, so rows 3 and 6 are read with weight 0; row 6 exists to
    // keep j + 4 in range.
    const double l = 2.0 * clamp01 (*lips);
    const int j = (int) l;
    const double lambda = l - j;
    const double front = clamp01 (*tongue);
    const double x = *cutoff;
    for (int k = 0; k < 4; ++k)
    {
        const double frontValue = (1.0 - lambda) * vowelTable[j][k] + lambda * vowelTable[j + 1][k];
        const double backValue = (1.0 - lambda) * vowelTable[j + 3][k] + lambda * vowelTable[j + 4][k];
        formantCutoff[k] = clamp01 ((frontValue * front + backValue * (1.0 - front)) * x);
        formants[k].updateCoefficients();
    }
}

namespace
{
double formantTick (const lanes::OneChannel<VowelFilter>& c, int k, double x) noexcept { return c.f.formants[k].tick (x); }

lanes::Pair formantTick (const lanes::TwoChannels<VowelFilter>& c, int k, lanes::Pair x) noexcept
{
    return c.l.formants[k].tickPair (c.r.formants[k], x);
}
} // namespace

template <typename Channels>
void VowelFilter::tick (const Channels& c) noexcept
{
    using V = typename Channels::Value;
    const V x = softClipSeptic (c.input());
    // Keeps the cell behind the formants' input pointers current, although the formants receive x
    // directly.
    c.set (&VowelFilter::shapedInput, x);
    V formant[4];
    for (int k = 0; k < 4; ++k)
    {
        formant[k] = 0.5 * softClipQuintic (formantTick (c, k, x) * c.get (&VowelFilter::formantGain));
        c.set (&VowelFilter::formantOutput, k, formant[k]);
    }
    const V y = formant[0] + formant[1] - 0.5 * formant[2] + 0.25 * formant[3];
    c.output (softClipQuintic (y * c.get (&VowelFilter::outputGain)) * c.get (&VowelFilter::outputCompensation));
}

// The template body lives in this source file, so users elsewhere link against these two
// instantiations.
template void VowelFilter::tick (const lanes::OneChannel<VowelFilter>&) noexcept;
template void VowelFilter::tick (const lanes::TwoChannels<VowelFilter>&) noexcept;
