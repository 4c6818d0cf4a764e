/*
 * Checks a stereo filter with six selectable models: slopes, faded model switching, the divider,
 * ringing and bounded output. Both filters read parameters and inputs from a shared rig through
 * bound addresses, so a test changes the rig, calls updateCoefficients, writes the inputs and then
 * calls process. makePair settles the pair on its model first; the switching test leaves that out
 * so that the fade itself runs.
 */
#include "FilterTestSignals.h"

#include "dsp/filters/EvilFilter.h"
#include "dsp/filters/RunsAgainstSubSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace filtertest;

namespace
{
// The filters are bound to addresses inside rig, so a pair must stay where it was built; makePair
// therefore hands out a unique_ptr.
struct EvilPair
{
    EvilFilter left, right;
    FilterRig rig;

    EvilPair()
    {
        auto& l = rig.left;
        auto& r = rig.right;
        left.bindParameters (&l.input, &l.output, &l.cutoffNormalised, &l.resonance, &l.sliderA, &l.sliderB, &l.sliderC,
                             &l.sliderD, &r.input);
        right.bindParameters (&r.input, &r.output, &r.cutoffNormalised, &r.resonance, &r.sliderA, &r.sliderB, &r.sliderC,
                              &r.sliderD, &l.input);
    }

    // Sets the active and requested index alike, so no fade is pending and the first sample
    // already comes from the selected model. It reads sliderB, so setSliders has to come first.
    void settle()
    {
        for (auto* f : { &left, &right })
            f->crossfade.activeIndex = f->crossfade.requestedIndex = ModelCrossfade::selectorIndex (rig.left.sliderB, 5.0, 6);
    }

    /** Left channel only, the right one fed the same sample. */
    double step (double x)
    {
        left.updateCoefficients();
        right.updateCoefficients();
        // Both inputs are written before either filter runs, since each one is also bound to the
        // other's.
        rig.left.input = rig.right.input = x;
        right.process();
        return left.process();
    }
};

std::unique_ptr<EvilPair> makePair (int model, double cutoffHz, double type, double res = 0.0, double drive = 0.0,
                                    double damage = 0.0, double sampleRate = 48000.0, int factor = 1)
{
    auto p = std::make_unique<EvilPair>();
    p->rig.setCutoffHz (cutoffHz, sampleRate, factor);
    p->rig.setResonance (res);
    p->rig.setSliders (type, model / 5.0, drive, damage);
    FilterRig::preparePair (p->left, p->right, sampleRate, factor);
    p->settle();
    return p;
}

// An amplitude of 0.001 keeps the nonlinear models near their linear range, so the result does not
// depend on level.
double modelGainDb (int model, double cutoffHz, double type, double hz)
{
    auto p = makePair (model, cutoffHz, type);
    return sineGainDb ([&] (double x) { return p->step (x); }, hz, 48000.0, 1e-3);
}

// Gain of n equal one-poles, with frequencies compared through tan as the bilinear transform warps
// them. At the cutoff x is 1, so each pole takes 3.01 dB and three take 9.03 dB.
double onePolesDb (int n, bool highpass, double hz, double cutoffHz)
{
    const double w = std::tan (M_PI * hz / 48000.0) / std::tan (M_PI * cutoffHz / 48000.0);
    const double x = highpass ? 1.0 / w : w;
    return -10.0 * n * std::log10 (1.0 + x * x);
}
} // namespace

TEST (EvilFilter, SmallSignalSlopesOfTheSixModels)
{
    // Without drive, damage and resonance model n (1..6) is an n-pole low-pass at TYPE 0 and an n-pole
    // high-pass at TYPE 1, up to a fixed gain; measured against a reference a decade into the pass band.
    for (int model = 0; model < 6; ++model)
    {
        const int n = model + 1;
        const double lowCut = model == 4 ? 12000.0 : 1000.0; // "Phat" boosts below 120 Hz
        // For "Phat" this is 1200 Hz, clear of the boost; a 1000 Hz cutoff would put it at 100 Hz,
        // inside it.
        const double lowRef = lowCut / 10.0;
        // Subtracting two gains cancels the model's fixed gain. For one pole at 1000 Hz the
        // expected drop is -3.01 + 0.04 = -2.97 dB.
        const double lowDrop = modelGainDb (model, lowCut, 0.0, lowCut) - modelGainDb (model, lowCut, 0.0, lowRef);
        EXPECT_NEAR (lowDrop, onePolesDb (n, false, lowCut, lowCut) - onePolesDb (n, false, lowRef, lowCut), 0.25)
            << "low-pass model " << n;

        const double highDrop = modelGainDb (model, 1000.0, 1.0, 1000.0) - modelGainDb (model, 1000.0, 1.0, 10000.0);
        EXPECT_NEAR (highDrop, onePolesDb (n, true, 1000.0, 1000.0) - onePolesDb (n, true, 10000.0, 1000.0), 0.25)
            << "high-pass model " << n;
    }
    // Pass-band levels: "Fizz" 1.5 x, "Warp" 0.5 x the folder's slope 3.104 x 0.5.
    EXPECT_NEAR (modelGainDb (0, 1000.0, 0.0, 30.0), toDb (1.5), 0.05);
    EXPECT_NEAR (modelGainDb (1, 1000.0, 0.0, 30.0), 0.0, 0.05);
    // The product is 0.776, about -2.2 dB.
    EXPECT_NEAR (modelGainDb (5, 1000.0, 0.0, 30.0), toDb (0.25 * 4.0 * (1.0 - 0.224008178776)), 0.05);
}

TEST (EvilFilter, PolesSelectTheModelThroughAFadeWithAReset)
{
    struct Case
    {
        double sliderB;
        int model;
    };
    // The values straddle a rounding step: 0.09 x 5 = 0.45 selects model 0, while 0.1 x 5 = 0.5
    // selects model 1.
    for (const Case c : { Case { 0.0, 0 }, { 0.09, 0 }, { 0.1, 1 }, { 0.4, 2 }, { 0.6, 3 }, { 0.8, 4 }, { 1.0, 5 } })
    {
        EvilPair p;
        p.rig.setSliders (0.0, c.sliderB, 0.0, 0.0);
        FilterRig::preparePair (p.left, p.right, 48000.0, 2);
        // The pair is not settled here, so the run must be long enough for the fade to end on a
        // gain of exactly 1.
        p.rig.run (p.left, p.right, noise (1300, 2, 0.1), 2);
        EXPECT_EQ (p.left.crossfade.activeIndex, c.model) << c.sliderB;
        EXPECT_EQ (p.left.crossfade.fadeGain, 1.0) << c.sliderB;
    }

    // Switching away and straight back still dips to silence, and the model restarts from zero state.
    EvilPair p;
    p.rig.setCutoffHz (800.0, 48000.0, 1);
    FilterRig::preparePair (p.left, p.right, 48000.0, 1);
    const auto in = noise (2000, 4, 0.3);
    double minGain = 1.0;
    bool sawZeroOutputAtSwitch = false;
    for (int i = 0; i < in.getNumSamples(); ++i)
    {
        if (i == 500)
            p.rig.setSliders (0.0, 1.0, 0.0, 0.0);
        // Model 0 is requested again 10 samples later, before the switch is reached, so the switch
        // lands on the model it left.
        if (i == 510)
            p.rig.setSliders (0.0, 0.0, 0.0, 0.0);
        // The state is read before updateCoefficients because that call carries out the switch;
        // the core must be clear before process runs.
        const int stateBefore = p.left.crossfade.fadeState;
        p.left.updateCoefficients();
        p.right.updateCoefficients();
        if (stateBefore == ModelCrossfade::Switching)
        {
            EXPECT_EQ (p.left.fizz.core.state1, 0.0); // reset at the switch
            EXPECT_EQ (p.left.crossfade.activeIndex, 0);
        }
        p.rig.left.input = p.rig.right.input = in.getSample (0, i);
        const double y = p.left.process();
        p.right.process();
        if (stateBefore == ModelCrossfade::Switching)
            sawZeroOutputAtSwitch = (y == 0.0);
        minGain = std::min (minGain, p.left.crossfade.fadeGain);
    }
    EXPECT_EQ (minGain, 0.0);
    EXPECT_TRUE (sawZeroOutputAtSwitch);

    // reset keeps the active model and starts no fade.
    p.rig.setSliders (0.0, 0.6, 0.0, 0.0);
    p.rig.run (p.left, p.right, silence (1500), 1);
    p.left.reset();
    p.left.updateCoefficients();
    EXPECT_EQ (p.left.crossfade.activeIndex, 3);
    EXPECT_EQ (p.left.crossfade.fadeState, ModelCrossfade::Steady);
}

TEST (EvilFilter, GlugDividesTheSumOfBothChannelsByTwo)
{
    auto p = makePair (3, 1000.0, 0.0, 0.0, 0.0, 0.5);
    int flips = 0;
    double previousToggle = p->left.glug.toggle;
    for (int i = 0; i < 48000; ++i)
    {
        p->step (0.3 * std::sin (2.0 * M_PI * 220.0 * i / 48000.0));
        ASSERT_EQ (p->left.glug.toggle, p->right.glug.toggle); // identical channels switch together
        flips += p->left.glug.toggle != previousToggle ? 1 : 0;
        previousToggle = p->left.glug.toggle;
    }
    // 48000 samples are one second, so 220 Hz gives about 220 rising crossings; the margin of 2
    // covers both ends of the run.
    EXPECT_NEAR (flips, 220, 2); // one flip per rising crossing: a square wave at 110 Hz

    // DAMAGE lets the divider move the core's cutoff.
    EXPECT_NE (p->left.glug.modulatedCutoff, std::min (0.999, p->rig.left.cutoffNormalised));
}

TEST (EvilFilter, GlugRunsMatchSubSampleCalls)
{
    // "Glug" steps a run stage by stage, the dividers last: DAMAGE below zero (the output feeds the
    // divider) and above (the divider moves the cutoff), loud input, then TYPE apart (no lanes).
    filtertest::expectRunsMatchSubSampleCalls (2, 5000, 4.0,
                                               [] (TypePairRig& rig, int ch, int i)
                                               {
                                                   rig.setCutoffKnob (ch, 0.55 + 0.3 * std::sin (i / 400.0 + ch));
                                                   auto& v = rig.channel[ch];
                                                   v.resonance = 0.9;
                                                   v.slider[0] = i < 4000 ? 0.3 : 0.3 + 0.5 * ch; // TYPE
                                                   v.slider[1] = 0.6;                             // POLES: "Glug"
                                                   v.slider[2] = 0.5;
                                                   v.slider[3] = i < 2500 ? -0.6 : 0.7;           // DAMAGE
                                               });
}

TEST (EvilFilter, ResonanceAboveOneRingsForTheCoreModels)
{
    // "Fizz", "Spit" and "Howl" ring on by themselves above resonance 1; "Glug" and "Phat" too.
    for (int model = 0; model < 5; ++model)
    {
        auto ringing = makePair (model, 700.0, 0.0, 1.2);
        auto damped = makePair (model, 700.0, 0.0, 0.9);
        // One sample sets the core going; from zero state silence stays silent, which the last
        // test checks even at resonance 1.2.
        ringing->step (0.5);
        damped->step (0.5);
        double lateRinging = 0.0, lateDamped = 0.0;
        for (int i = 0; i < 24000; ++i)
        {
            const double a = ringing->step (0.0);
            const double b = damped->step (0.0);
            // Only the second half counts, after a quarter of a second in which the damped pair
            // dies away.
            if (i > 12000)
            {
                lateRinging = std::max (lateRinging, std::abs (a));
                lateDamped = std::max (lateDamped, std::abs (b));
            }
        }
        EXPECT_GT (lateRinging, 1e-3) << model;
        EXPECT_LT (lateDamped, 1e-6) << model;
    }
}

TEST (EvilFilter, StaysFiniteAndBoundedEverywhere)
{
    // Peak limits indexed by model. The first is 1.5 because that model's pass-band gain is 1.5;
    // the others stay at about 1 even for noise of amplitude 100000.
    const double bounds[6] = { 1.5, 1.0000000001, 1.0, 1.0000000001, 1.0, 1.0 };
    std::vector<Setting> settings;
    for (int model = 0; model < 6; ++model)
    {
        const std::string m = "model" + std::to_string (model + 1);
        const double b = model / 5.0;
        settings.push_back ({ m + " plain", 0.5, 0.0, 0.0, b, 0.0, 0.0 });
        settings.push_back ({ m + " bp max", 0.5, 1.2, 0.5, b, 1.0, 1.0 });
        settings.push_back ({ m + " hp min damage", 0.7, 1.2, 1.0, b, 1.0, -1.0 });
        settings.push_back ({ m + " knob 0", 0.0, 1.2, 0.25, b, 0.5, 1.0 });
        settings.push_back ({ m + " knob 1", 1.0, 1.2, 0.75, b, 1.0, -1.0 });
    }
    // 30 settings at 4 rates, 4 factors and 5 signals make 2400 renders, so each is kept to 768
    // host samples, or 384 at factor 8.
    sweepRatesAndSettings<EvilPair> (
        settings,
        [&] (const std::string& what, const Setting& s, const Buffer& out, const std::string& signal)
        {
            // This has to come before the peak check: std::max (p, NaN) keeps p, so peak would
            // pass over a NaN. A failure leaves only this callback, and the sweep goes on.
            ASSERT_TRUE (allFinite (out)) << what << " " << signal;
            const int model = ModelCrossfade::selectorIndex (s.b, 5.0, 6);
            EXPECT_LE (peak (out), bounds[model] + 1e-9) << what << " " << signal;
            if (signal == "silence")
                EXPECT_EQ (peak (out), 0.0) << what;
        },
        768);
}
