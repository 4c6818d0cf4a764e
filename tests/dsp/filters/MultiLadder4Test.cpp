/*
 * Compares MultiLadder4 with the analytic response of a four-pole ladder and checks its
 * coefficients, self-oscillation and output limits. Response tests go through ladderGain, which
 * builds a new pair for each reading so that no ringing carries over, and feed a sine too small to
 * bring out the filter's nonlinearity. The remaining tests set the rig, prepare the pair and
 * either read the fields, step it sample by sample or hand a list of settings to the shared sweep.
 */
#include "FilterTestSignals.h"

#include "dsp/filters/MultiLadder4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace filtertest;

namespace
{
using LadderPair = filtertest::RigPair<MultiLadder4>;

// Gain in dB of one sine through a pair tuned to 1000 Hz at 48000. The controls are set before
// preparePair, so the filter starts out with them.
double ladderGain (double type, double poles, double res, double hz, double drive = 0.0)
{
    constexpr double sr = 48000.0;
    LadderPair p;
    p.rig.setCutoffHz (1000.0, sr, 1);
    p.rig.setResonance (res);
    p.rig.setSliders (type, poles, drive, 0.0);
    FilterRig::preparePair (p.left, p.right, sr, 1);
    return sineGainDb ([&] (double x) { return p.step (x); }, hz, sr, 1e-3);
}
} // namespace

TEST (MultiLadder4, ResponseTable)
{
    using Complex = std::complex<double>;
    constexpr double sr = 48000.0, fc = 1000.0;
    // Low-pass: (k/2 + 1) / ((s + 1)^4 + k) for 4 poles; the n-pole taps divide by (s + 1)^n of the same loop.
    auto lowpass = [&] (int n, double res, double hz)
    {
        const double k = 8.0 * res / (res + 1.0);
        // The tangents apply the frequency warping of the bilinear transform, making s exactly j
        // at the cutoff. With four poles and no resonance the gain there is 1 / |j + 1|^4 = 1/4,
        // or -12.04 dB.
        const Complex s (0.0, std::tan (M_PI * hz / sr) / std::tan (M_PI * fc / sr));
        // u is the signal at the loop input after feedback. At resonance 0.5, k is 4 / 1.5 = 2.67,
        // and the factor k/2 + 1 makes up part of the loss: the gain at DC is 2.33 / 3.67, about
        // -3.9 dB.
        const Complex u = 1.0 / (1.0 + k / std::pow (s + 1.0, 4));
        return toDb (std::abs ((k / 2.0 + 1.0) * u / std::pow (s + 1.0, n)));
    };
    struct Case
    {
        int n;
        double res, hz;
    };
    // The POLES slider is (n - 1) / 3, so n = 1 to 4 covers its whole range.
    for (const Case c : { Case { 4, 0.0, 1000.0 }, { 4, 0.0, 4000.0 }, { 4, 0.0, 250.0 }, { 4, 0.5, 1000.0 }, { 4, 0.5, 50.0 },
                          { 4, 0.9, 1000.0 }, { 1, 0.0, 1000.0 }, { 1, 0.0, 8000.0 }, { 2, 0.0, 1000.0 }, { 3, 0.3, 2000.0 } })
        EXPECT_NEAR (ladderGain (0.0, (c.n - 1) / 3.0, c.res, c.hz), lowpass (c.n, c.res, c.hz), 0.1)
            << c.n << " poles, res " << c.res << " at " << c.hz;

    // High-pass and band-pass at zero resonance: s^n / (s + 1)^n and s / (s + 1)^2 (one-pole band).
    EXPECT_NEAR (ladderGain (1.0, 1.0, 0.0, 1000.0), -12.04, 0.05);
    EXPECT_NEAR (ladderGain (1.0, 0.0, 0.0, 1000.0), -3.01, 0.05);
    EXPECT_NEAR (ladderGain (0.5, 0.0, 0.0, 1000.0), -6.02, 0.05);
    // Warping steepens the slope towards half the sample rate: this octave falls by nearly 26 dB,
    // hence the wide tolerance. The high-pass octaves below lie far under the cutoff and can be
    // held tighter.
    EXPECT_NEAR (ladderGain (0.0, 1.0, 0.0, 4000.0) - ladderGain (0.0, 1.0, 0.0, 8000.0), 24.0, 3.0);
    EXPECT_NEAR (ladderGain (1.0, 1.0, 0.0, 125.0) - ladderGain (1.0, 1.0, 0.0, 62.5), 24.0, 0.5);
    EXPECT_NEAR (ladderGain (1.0, 1.0 / 3.0, 0.0, 125.0) - ladderGain (1.0, 1.0 / 3.0, 0.0, 62.5), 12.0, 0.3);
    // Resonance lifts the peak and lowers the pass band.
    EXPECT_GT (ladderGain (0.0, 1.0, 0.8, 1000.0), ladderGain (0.0, 1.0, 0.8, 50.0) + 10.0);
}

TEST (MultiLadder4, CoefficientsAtTheEdges)
{
    LadderPair p;
    p.rig.setResonance (1.2);
    p.rig.setSliders (0.0, 1.0 / 3.0, 1.0, 0.0);
    FilterRig::preparePair (p.left, p.right, 48000.0, 1);
    p.left.updateCoefficients();
    EXPECT_EQ (p.left.poleIndex, 1);
    // The fraction must be exactly 0, so that a whole pole setting takes nothing from the next
    // tap.
    EXPECT_EQ (p.left.poleFraction, 0.0);
    // k = 8r / (r + 1), here 9.6 / 2.2.
    EXPECT_NEAR (p.left.feedback, 4.363636363636, 1e-9);
    EXPECT_DOUBLE_EQ (p.left.inputDrive, 5.0);
    EXPECT_DOUBLE_EQ (p.left.outputDrive, 3.0);
    EXPECT_DOUBLE_EQ (p.left.outputCompensation, 0.25);

    p.rig.left.cutoffNormalised = 0.0;
    p.left.updateCoefficients();
    // A cutoff of zero is a legal input: g vanishes, G becomes 1 and the clip limit turns
    // infinite, so code using these fields must cope with infinity.
    EXPECT_EQ (p.left.g, 0.0);
    EXPECT_EQ (p.left.G, 1.0);
    EXPECT_TRUE (std::isinf (p.left.clipLimit));
}

TEST (MultiLadder4, SelfOscillatesFromResonanceOne)
{
    constexpr double sr = 48000.0;
    // Peak level in the second half second after a small kick, and the ring's frequency.
    auto ring = [] (double res, int* crossingsOut)
    {
        LadderPair p;
        p.rig.setCutoffHz (600.0, sr, 1);
        p.rig.setResonance (res);
        p.rig.setSliders (0.0, 1.0, 0.0, 0.0);
        FilterRig::preparePair (p.left, p.right, sr, 1);
        p.step (0.05);
        int crossings = 0;
        double previous = 0.0, late = 0.0;
        for (int i = 0; i < 48000; ++i)
        {
            const double y = p.step (0.0);
            // The first half second lets the ring settle; what remains is a half-second window, so
            // crossings times 2 is the frequency in Hz.
            if (i >= 24000)
            {
                late = std::max (late, std::abs (y));
                crossings += (previous <= 0.0 && y > 0.0) ? 1 : 0;
            }
            previous = y;
        }
        *crossingsOut = crossings;
        return late;
    };
    int crossings = 0;
    const double sustained = ring (1.2, &crossings);
    // The ring must still exceed the kick of 0.05 that started it; at resonance 1.2 k is about
    // 4.36, above the edge.
    EXPECT_GT (sustained, 0.05);
    EXPECT_LE (sustained, 2.0);
    EXPECT_NEAR (crossings * 2.0, 600.0, 40.0);
    // k = 4 is the edge: the ring outlasts a slightly lower resonance by far.
    EXPECT_GT (ring (1.0, &crossings), 100.0 * ring (0.9, &crossings));
}

TEST (MultiLadder4, StaysFiniteAndBoundedEverywhere)
{
    std::vector<Setting> settings;
    for (double type : { 0.0, 0.5, 1.0 })
        for (double poles : { 0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0 })
            settings.push_back ({ "type" + std::to_string (type) + " poles" + std::to_string (poles), 0.6, 1.2, type, poles, 0.5, 0.0 });
    for (double knob : { 0.0, 1.0 })
        for (double res : { 0.0, 1.0, 1.2 })
            for (double drive : { 0.0, 1.0 })
                settings.push_back ({ "knob" + std::to_string (knob) + " res" + std::to_string (res) + " drive" + std::to_string (drive),
                                      knob, res, 0.25, 0.5, drive, 0.0 });
    sweepRatesAndSettings<LadderPair> (settings,
                                       [] (const std::string& what, const Setting& s, const Buffer& out, const std::string& signal)
                                       {
                                           ASSERT_TRUE (allFinite (out)) << what << " " << signal;
                                           // The output compensation as a function of drive (s.c):
                                           // 1 at drive 0, 0.325 at 0.5 and 0.25 at 1. The peak
                                           // may reach twice that.
                                           const double comp = 1.0 + 0.75 * (-9.0 * s.c) / (8.0 * s.c + 1.0);
                                           EXPECT_LE (peak (out), 2.0 * comp + 1e-9) << what << " " << signal;
                                           if (signal == "silence")
                                               EXPECT_EQ (peak (out), 0.0) << what;
                                           // The tail has to decay where the loop is below
                                           // self-oscillation and the cutoff knob is off zero. At
                                           // resonance 1 or above it may ring on, so those
                                           // settings are left out.
                                           if (signal == "impulse" && s.resonance < 1.0 && s.knob > 0.0)
                                               EXPECT_LT (peak (out, out.getNumSamples() - 64), 0.5 * peak (out) + 1e-9) << what;
                                       });
}
