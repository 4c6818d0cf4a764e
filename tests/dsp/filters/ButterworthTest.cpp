/*
 * Checks the fixed-order Butterworth cascades on their own, then the multi-order filter that
 * crossfades among six of them. A small rig binds a cascade to plain doubles, and the sine gain
 * measured through it is compared with the analogue response at the warped frequency. The
 * multi-order tests drive left and right filters through a shared rig and read the crossfade
 * state, gain stages and integrator states directly. A new order takes over through a fade, so
 * tests that need a given order either run silence first or force the index with settle().
 */
#include "FilterTestSignals.h"

#include "dsp/filters/MultiButterworth.h"
#include "dsp/filters/SoftClippers.h"
#include "dsp/filters/ZFButterworth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>

using namespace filtertest;

namespace
{
/** One cascade bound to its own values, driven at the host rate (factor 1). */
template <class Cascade>
struct CascadeRig
{
    Cascade f;
    // Cutoff is a fraction of Nyquist, so 0.1 means 2400 Hz at 48 kHz. Type runs from 0 (low-pass)
    // through 0.5 (band-pass) to 1 (high-pass).
    double in = 0.0, out = 0.0, cutoff = 0.1, resonance = 0.0, type = 0.0;

    explicit CascadeRig (double sampleRate = 48000.0)
    {
        // The cascade keeps the addresses of this rig's own members, so a copied or moved rig
        // would leave it reading and writing the old object.
        f.input = &in;
        f.output = &out;
        f.cutoff = &cutoff;
        f.resonance = &resonance;
        f.type = &type;
        f.prepare (256, 1, sampleRate);
    }

    double step (double x)
    {
        // Coefficients are recomputed before each sample, so a test may change cutoff, resonance
        // or type between steps and have it count at once.
        f.updateCoefficients();
        in = x;
        return f.process();
    }
};

/** Expected dB of an analogue Butterworth of n poles at the warped frequency ratio w (trapezoidal,
    exactly prewarped at the cutoff). mode 0 low-pass, 1 band-pass cascade, 2 high-pass. */
double expectedDb (const double* damping, int sections, int mode, double w)
{
    const std::complex<double> s (0.0, w);
    std::complex<double> h (1.0, 0.0);
    for (int i = 0; i < sections; ++i)
    {
        // At w = 1 the s * s and 1 terms cancel and leave j * damping. With damping 1.4142 the
        // low-pass and high-pass magnitudes are then 0.7071 (-3.01 dB), while the band-pass,
        // scaled by the damping, is exactly 1.
        const auto den = s * s + damping[i] * s + 1.0;
        h *= mode == 0 ? 1.0 / den : (mode == 1 ? damping[i] * s / den : s * s / den);
    }
    return toDb (std::abs (h));
}

// Compares the cascade with its formula at seven frequencies in the three responses. The dampings
// are read from an idle instance, so the expected curve follows the cascade's own k values; the -3
// dB and slope figures in CutoffLevelAndSlopePerOctave do not depend on them.
template <class Cascade>
void checkResponseTable (const char* name)
{
    constexpr double sr = 48000.0;
    Cascade probe;
    // Eight sections are enough for the 16-pole cascade, at two poles a section.
    double damping[8];
    for (size_t i = 0; i < probe.sections.size(); ++i)
        damping[i] = probe.sections[i].k;
    const int sections = (int) probe.sections.size();

    const double fc = 1000.0;
    const double cutoff = fc * 2.0 / sr;
    for (int mode = 0; mode < 3; ++mode)
        for (double ratio : { 0.25, 0.5, 0.8, 1.0, 1.25, 2.0, 4.0 })
        {
            // A fresh rig for each point keeps the ringing of one measurement out of the next.
            CascadeRig<Cascade> rig (sr);
            rig.cutoff = cutoff;
            rig.type = 0.5 * mode;
            const double hz = fc * ratio;
            const double measured = sineGainDb ([&] (double x) { return rig.step (x); }, hz, sr, 1e-3);
            // The bilinear transform stretches frequency towards Nyquist. At 4000 Hz with a 1000
            // Hz cutoff, tan gives 0.26795 / 0.06554 = 4.09 rather than 4, which already matters
            // at high orders.
            const double w = std::tan (M_PI * hz / sr) / std::tan (M_PI * fc / sr);
            const double expected = expectedDb (damping, sections, mode, w);
            if (expected < -150.0)
                continue; // below the measurement floor of a short render
            // The tolerance widens with depth: 0.05 dB near 0 dB, but 0.25 dB at -100 dB.
            EXPECT_NEAR (measured, expected, 0.05 + 0.002 * std::abs (expected))
                << name << " mode " << mode << " at " << hz << " Hz";
        }
}
} // namespace

TEST (ZFButterworth, MeasuredResponseMatchesButterworthAtEveryOrder)
{
    checkResponseTable<ZFButterworth2> ("2");
    checkResponseTable<ZFButterworth4> ("4");
    checkResponseTable<ZFButterworth6> ("6");
    checkResponseTable<ZFButterworth8> ("8");
    checkResponseTable<ZFButterworth12> ("12");
    checkResponseTable<ZFButterworth16> ("16");
}

TEST (ZFButterworth, CutoffLevelAndSlopePerOctave)
{
    // Far from Nyquist so the warping is small: -3 dB at the cutoff, 6 dB per pole per octave.
    struct Case
    {
        int poles;
        std::function<double (double, double)> gain; // (hz, type) -> dB
    };
    // The argument is a typed null pointer that is not dereferenced; its pointee type alone
    // selects the cascade. This lets six different cascade types share one array of std::function.
    auto make = [] (auto* tag)
    {
        using C = std::remove_pointer_t<decltype (tag)>;
        return [] (double hz, double type)
        {
            auto rig = std::make_unique<CascadeRig<C>> (48000.0);
            rig->cutoff = 200.0 * 2.0 / 48000.0;
            rig->type = type;
            return sineGainDb ([&] (double x) { return rig->step (x); }, hz, 48000.0, 1e-3);
        };
    };
    const Case cases[] = {
        { 2, make ((ZFButterworth2*) nullptr) },   { 4, make ((ZFButterworth4*) nullptr) },
        { 6, make ((ZFButterworth6*) nullptr) },   { 8, make ((ZFButterworth8*) nullptr) },
        { 12, make ((ZFButterworth12*) nullptr) }, { 16, make ((ZFButterworth16*) nullptr) },
    };
    // Octave pairs above (below) the cutoff where both levels stay well above the measurement floor.
    auto octaveDrop = [] (int poles, double w)
    {
        // Attenuation of an ideal n-pole Butterworth at x times the cutoff. For 2 poles and w = 3,
        // db (6) is 31.13 and db (3) is 19.14, so the octave drops 11.99 dB, just under the
        // asymptotic 12.04.
        auto db = [poles] (double x) { return 10.0 * std::log10 (1.0 + std::pow (x, 2.0 * poles)); };
        return db (2.0 * w) - db (w);
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR (c.gain (200.0, 0.0), -3.01, 0.05) << c.poles;
        EXPECT_NEAR (c.gain (200.0, 1.0), -3.01, 0.05) << c.poles;
        EXPECT_NEAR (c.gain (200.0, 0.5), 0.0, 0.05) << c.poles; // band-pass sections have unity peaks
        // Higher orders start closer to the cutoff. From w = 3 the 16-pole cascade would be about
        // 249 dB down one octave later; from 1.2 it reaches 2.4 times the cutoff at about 122 dB.
        const double w = c.poles <= 8 ? 3.0 : (c.poles == 12 ? 1.5 : 1.2);
        const double lowSlope = c.gain (200.0 * w, 0.0) - c.gain (400.0 * w, 0.0);
        // The high-pass mirrors the low-pass about the cutoff, so dividing by w instead of
        // multiplying lets the same octaveDrop value serve both slopes.
        const double highSlope = c.gain (200.0 / w, 1.0) - c.gain (100.0 / w, 1.0);
        EXPECT_NEAR (lowSlope, octaveDrop (c.poles, w), 0.25) << c.poles;
        EXPECT_NEAR (highSlope, octaveDrop (c.poles, w), 0.25) << c.poles;
        EXPECT_GT (lowSlope, 5.8 * c.poles) << c.poles;
    }
}

TEST (ZFButterworth, ResonancePeakAndMorph)
{
    constexpr double sr = 48000.0;
    CascadeRig<ZFButterworth2> rig (sr);
    rig.cutoff = 1000.0 * 2.0 / sr;
    // A 2-pole cascade has a single section, which is therefore also the last. Its gain at the
    // cutoff rises from 0.707 to 1.414, or from -3.01 to +3.01 dB.
    rig.resonance = 0.5;
    // Last section damping halves: the low-pass gain at the cutoff is 1 / ((1 - r) k).
    EXPECT_NEAR (sineGainDb ([&] (double x) { return rig.step (x); }, 1000.0, sr, 1e-3), toDb (1.0 / (0.5 * 1.414213562)), 0.05);
    // Band output is scaled by r + k (1 - r).
    CascadeRig<ZFButterworth2> band (sr);
    band.cutoff = rig.cutoff;
    band.resonance = 0.5;
    band.type = 0.5;
    // In numbers: 1.2071 / 0.7071 = 1.707, about 4.6 dB.
    EXPECT_NEAR (sineGainDb ([&] (double x) { return band.step (x); }, 1000.0, sr, 1e-3),
                 toDb ((0.5 + 1.414213562 * 0.5) / (0.5 * 1.414213562)), 0.05);

    // type 0.25: 0.625 low + 0.625 band of the same section.
    CascadeRig<ZFButterworth2> mix (sr), low (sr), mid (sr);
    for (auto* r : { &mix, &low, &mid })
        r->cutoff = 0.05;
    mix.type = 0.25;
    mid.type = 0.5;
    auto in = noise (256);
    for (int i = 0; i < 256; ++i)
    {
        const double x = 0.01 * in.getSample (0, i);
        // The three rigs see the same input and cutoff, and type only weights the section's
        // outputs, so their states stay alike and the sum holds sample by sample. With several
        // sections the mix of one would feed the next, and the result would no longer split into a
        // low and a band part.
        EXPECT_NEAR (mix.step (x), 0.625 * low.step (x) + 0.625 * mid.step (x), 1e-12);
    }
}

TEST (ZFButterworth, SilenceZeroCutoffAndSelfOscillation)
{
    // From cleared states, silence has to give exactly 0, so a tiny offset or added noise would
    // fail here.
    CascadeRig<ZFButterworth16> quiet;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (quiet.step (0.0), 0.0);

    // Cutoff 0: g = 0, linear, states stand still, no NaN.
    CascadeRig<ZFButterworth8> zero;
    zero.cutoff = 0.0;
    for (double type : { 0.0, 0.5, 1.0 })
    {
        zero.type = type;
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE (std::isfinite (zero.step (i % 2 ? 1.0 : -1.0)));
    }

    // Above resonance 1 the last section rings on, bounded by its limiter, at about the cutoff.
    constexpr double sr = 48000.0;
    CascadeRig<ZFButterworth4> ring (sr);
    ring.cutoff = 500.0 * 2.0 / sr;
    // This evaluates to 1.04348, the value MultiButterworth maps a resonance setting of 1.2 to.
    // The last section's damping is scaled by 1 - r, which is now negative, so the oscillation
    // grows until the limiter holds it.
    ring.resonance = 4.0 * 1.2 / (3.0 * 1.2 + 1.0);
    // One non-zero sample is needed to start the oscillation, since zero states fed with silence
    // would stay at zero.
    ring.step (0.1);
    int crossings = 0;
    double previous = 0.0, maxLate = 0.0;
    const int n = 96000;
    for (int i = 0; i < n; ++i)
    {
        const double y = ring.step (0.0);
        ASSERT_TRUE (std::isfinite (y));
        if (i > n / 2)
        {
            maxLate = std::max (maxLate, std::abs (y));
            // Counting rising crossings gives one per cycle. The second half of the render lasts
            // 48000 samples, one second, so the count is the frequency in Hz.
            if (previous <= 0.0 && y > 0.0)
                ++crossings;
        }
        previous = y;
    }
    EXPECT_GT (maxLate, 0.05);
    EXPECT_LT (maxLate, 20.0);
    EXPECT_NEAR (crossings / ((n / 2) / sr), 500.0, 50.0);
}

namespace
{
// Two multi-order filters whose cascades are bound to their slot's output, cutoff and sliderA, the
// response type. The children are given addresses inside this object's rig, so the pair has to
// stay where it was constructed.
struct DeepCutterPair : filtertest::RigPair<MultiButterworth>
{
    DeepCutterPair()
    {
        for (auto [f, c] : { std::pair { &left, &rig.left }, { &right, &rig.right } })
            f->bindChildren (&c->output, &c->cutoffNormalised, &c->sliderA);
    }

    // Sets the active and requested index to the order sliderB asks for, so no fade is pending.
    // Both sides take the left slot's slider, so this fits settings shared by the two channels.
    void settle()
    {
        for (auto* f : { &left, &right })
            f->crossfade.activeIndex = f->crossfade.requestedIndex = ModelCrossfade::selectorIndex (rig.left.sliderB, 5.0, 6);
    }
};
} // namespace

TEST (MultiButterworth, PolesSelectTheOrderAfterAFade)
{
    struct Case
    {
        double sliderB;
        int index;
    };
    // The slider is scaled by 5 and rounded, with halves going up: 0.09 gives 0.45 and order 0,
    // 0.1 gives 0.5 and order 1, 0.5 gives 2.5 and order 3.
    for (const Case c : { Case { 0.0, 0 }, { 0.09, 0 }, { 0.1, 1 }, { 0.29, 1 }, { 0.3, 2 }, { 0.49, 2 }, { 0.5, 3 }, { 0.6, 3 }, { 0.8, 4 }, { 0.9, 5 }, { 1.0, 5 } })
    {
        DeepCutterPair p;
        p.rig.setSliders (0.0, c.sliderB, 0.0, 0.0);
        FilterRig::preparePair (p.left, p.right, 48000.0, 2);
        p.rig.run (p.left, p.right, silence (1300), 2);
        EXPECT_EQ (p.left.crossfade.activeIndex, c.index) << c.sliderB;
        // A gain back at exactly 1 shows that the fade has finished, not just that the index has
        // switched.
        EXPECT_EQ (p.left.crossfade.fadeGain, 1.0);
    }
}

TEST (MultiButterworth, DriveGainsAndResponse)
{
    DeepCutterPair p;
    p.rig.setSliders (0.0, 0.0, 1.0, 0.0);
    p.rig.setResonance (1.2);
    FilterRig::preparePair (p.left, p.right, 48000.0, 1);
    p.left.updateCoefficients();
    EXPECT_DOUBLE_EQ (p.left.preGain, 3.0);
    EXPECT_DOUBLE_EQ (p.left.postGain, 6.0);
    EXPECT_DOUBLE_EQ (p.left.makeupGain, 0.25);
    // This is 4r / (3r + 1) at r = 1.2, that is 4.8 / 4.6.
    EXPECT_DOUBLE_EQ (p.left.mappedResonance, 1.0434782608695652);

    // Drive 0: an input of 1 enters the cascade as 1 - 0.05665279428.
    DeepCutterPair q;
    FilterRig::preparePair (q.left, q.right, 48000.0, 1);
    q.step (1.0);
    EXPECT_DOUBLE_EQ (q.left.driveInput, 1.0 - 0.05665279428);

    // Output never exceeds the make-up gain, whatever the input.
    DeepCutterPair loud;
    loud.rig.setSliders (0.5, 1.0, 1.0, 0.0);
    loud.rig.setResonance (1.2);
    FilterRig::preparePair (loud.left, loud.right, 48000.0, 2);
    EXPECT_LE (peak (loud.rig.run (loud.left, loud.right, noise (4000, 3, 50.0), 2)), 0.25 + 1e-9);

    // Small-signal low-pass at 2 poles: -3 dB at the cutoff, through the slot's cutoff mapping.
    struct Case
    {
        double sliderB, typeA, hz, expectedDb, tolerance;
    };
    // sliderB picks the order: 0.4 times 5 is 2, the 6-pole cascade, whose high-pass is about 36
    // dB down one octave below the cutoff. At 1.0 it is the 16-pole one, already 48 dB down at
    // 1414 Hz.
    const Case cases[] = {
        { 0.0, 0.0, 1000.0, -3.01, 0.1 }, { 0.0, 0.0, 4000.0, -24.5, 0.6 }, { 1.0, 0.0, 1000.0, -3.01, 0.1 },
        { 1.0, 0.0, 1414.0, -48.2, 1.0 }, { 0.4, 1.0, 1000.0, -3.01, 0.1 }, { 0.4, 1.0, 500.0, -36.1, 0.6 },
        { 0.6, 0.5, 1000.0, 0.0, 0.1 },
    };
    for (const auto& c : cases)
    {
        DeepCutterPair f;
        f.rig.setCutoffHz (1000.0, 48000.0, 1);
        f.rig.setSliders (c.typeA, c.sliderB, 0.0, 0.0);
        FilterRig::preparePair (f.left, f.right, 48000.0, 1);
        f.rig.run (f.left, f.right, silence (2000), 1); // let the order fade finish
        const double db = sineGainDb ([&] (double x) { return f.step (x); }, c.hz, 48000.0, 1e-3);
        EXPECT_NEAR (db, c.expectedDb, c.tolerance) << c.sliderB << " " << c.typeA << " " << c.hz;
    }
}

TEST (MultiButterworth, OrderChangeFadesWithoutJumpAndKeepsInactiveState)
{
    DeepCutterPair p;
    p.rig.setCutoffHz (300.0, 48000.0, 1);
    FilterRig::preparePair (p.left, p.right, 48000.0, 1);
    const auto in = sine (100.0, 48000.0, 4000, 0.5);
    const auto out = p.rig.run (p.left, p.right, in, 1, 256,
                                [&] (int i)
                                {
                                    if (i == 2000)
                                        p.rig.setSliders (0.0, 1.0, 0.0, 0.0);
                                });
    EXPECT_EQ (p.left.crossfade.activeIndex, 5);
    double maxStep = 0.0;
    // The search starts at sample 1000 to leave out the onset; the order changes at 2000, so the
    // whole fade is covered.
    for (int i = 1000; i < out.getNumSamples(); ++i)
        maxStep = std::max (maxStep, std::abs (out.getSample (0, i) - out.getSample (0, i - 1)));
    EXPECT_LT (maxStep, 0.01); // a 100 Hz sine of 0.5 moves at most 0.0066 per sample
    // The inactive 2-pole cascade kept its state.
    EXPECT_NE (p.left.butterworth2.sections[0].s2, 0.0);
}

TEST (MultiButterworth, RingsAboveResonanceOneAtEveryOrder)
{
    for (int order = 0; order < 6; ++order)
    {
        DeepCutterPair p;
        p.rig.setCutoffHz (500.0, 48000.0, 2);
        p.rig.setResonance (1.2);
        p.rig.setSliders (0.0, order / 5.0, 0.0, 0.0);
        FilterRig::preparePair (p.left, p.right, 48000.0, 2);
        // Without this the impulse at sample 0 could fall into a fade and excite another order
        // than the one under test.
        p.settle();
        auto in = silence (24000);
        in.setSample (0, 0, 0.5);
        in.setSample (1, 0, 0.5);
        const auto out = p.rig.run (p.left, p.right, in, 2);
        // Sample 20000 is about 0.42 s after the impulse, so what remains there is sustained
        // oscillation and not the first response.
        EXPECT_GT (peak (out, 20000), 0.05) << order;
    }
}

TEST (MultiButterworth, StaysFiniteAndBoundedEverywhere)
{
    std::vector<Setting> settings;
    // Every order, the three responses spread across them; the corners on the 16-pole order.
    for (int pole = 0; pole < 6; ++pole)
        for (double type : { 0.5 * (pole % 3), 0.25 })
            settings.push_back ({ "poles" + std::to_string (pole) + " type" + std::to_string (type), 0.5, 1.2, type, pole / 5.0, 1.0, 0.0 });
    for (double knob : { 0.0, 1.0 })
        for (double res : { 0.0, 1.2 })
            for (double drive : { 0.0, 1.0 })
                settings.push_back ({ "knob" + std::to_string (knob) + " res" + std::to_string (res) + " drive" + std::to_string (drive),
                                      knob, res, 0.0, 1.0, drive, 0.0 });

    sweepRatesAndSettings<DeepCutterPair> (settings,
                                           [] (const std::string& what, const Setting& s, const Buffer& out, const std::string& signal)
                                           {
                                               ASSERT_TRUE (allFinite (out)) << what << " " << signal;
                                               // The bound is the make-up gain as a function of
                                               // drive: 1 at drive 0, and 1 - 0.75 = 0.25 at drive
                                               // 1, the figure DriveGainsAndResponse checks.
                                               const double bound = 1.0 + 0.75 * (-9.0 * s.c / (8.0 * s.c + 1.0));
                                               EXPECT_LE (peak (out), bound + 1e-9) << what << " " << signal;
                                               if (signal == "silence")
                                                   EXPECT_EQ (peak (out), 0.0) << what;
                                               // The tail is tested below resonance 1 only, because
                                               // above it the cascade keeps ringing by design.
                                               if (signal == "impulse" && s.resonance < 1.0)
                                                   EXPECT_LT (peak (out, out.getNumSamples() - 64), 1e-3) << what;
                                           });
}
