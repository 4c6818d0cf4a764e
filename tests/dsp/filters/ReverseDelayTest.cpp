#include "TempoDelayHost.h"

#include "dsp/filters/TempoDelayMath.h"

#include <gtest/gtest.h>

using namespace tempotest;

namespace
{
struct ReversePair
{
    ReverseDelay left { 0 }, right { 1 };
};

/** Plays from bar 0 at the given tempo with PITCH 0.5 (backwards at recorded speed). */
struct ReverseRun
{
    ReverseRun (double bpm, double phase = 0.5, double feedback = 0.0, double time = 0.0, double div = 0.0)
        : host (48000.0, 1)
    {
        host.setTempo (bpm);
        host.setTimePosition (time);
        host.rig.setResonance (feedback);
        host.rig.setSliders (0.5, 0.0, phase, div);
        host.start (p.left, p.right);
        host.play (0.0);
        // Ls, the sixteenth-based length; a head restarts every Ls and plays 2 Ls backwards.
        noteSamples = host.samplesFor (std::exp2 (-4.0 * time) / 16.0 * tempodelay::divisionFactor (div));
        firstRestart = (int) std::ceil (noteSamples) - 1; // the second head's first restart
    }

    juce::AudioBuffer<double> render (const juce::AudioBuffer<double>& in) { return host.render (p.left, p.right, in); }

    /** Sum of the output within 4 samples of i: an impulse read between samples spreads over a few. */
    static double energyAround (const juce::AudioBuffer<double>& out, int i)
    {
        double sum = 0.0;
        for (int k = std::max (0, i - 4); k <= std::min (out.getNumSamples() - 1, i + 4); ++k)
            sum += out.getSample (0, k);
        return sum;
    }

    TempoDelayHost host;
    ReversePair p;
    double noteSamples = 0.0;
    int firstRestart = 0;
};
} // namespace

TEST (ReverseDelay, ImpulseAtAHeadRestartReturnsOneEighthNoteLater)
{
    struct Case
    {
        double bpm, time, div;
    };
    for (const Case c : { Case { 60, 0, 0 }, Case { 120, 0, 0 }, Case { 174, 0, 0 }, Case { 120, 0.25, 1 }, Case { 174, -0.25, -1 } })
    {
        ReverseRun run (c.bpm, 0.5, 0.0, c.time, c.div);
        const int at = run.firstRestart;
        const int length = at + (int) (5 * run.noteSamples);
        const auto out = run.render (impulse (length, at, 0.5, 0.5)); // below the limiter's knee
        EXPECT_NEAR (run.p.left.getNoteSamples(), run.noteSamples, 1e-6 * run.noteSamples);

        // The echo lands one note length T x DIV / 8 bars (2 Ls) after the impulse, at full weight, once.
        const int echo = peakIndex (out, 0);
        EXPECT_NEAR (echo - at, 2.0 * run.noteSamples, 4.0) << c.bpm << " bpm";
        EXPECT_NEAR (ReverseRun::energyAround (out, echo), 0.5, 0.02);
        EXPECT_LT (peakLevel (out, 0, 0, echo - 8), 0.01);
        EXPECT_LT (peakLevel (out, 0, echo + 8, length), 0.01);
    }
}

TEST (ReverseDelay, PlaysBackwards)
{
    ReverseRun run (120.0);
    const int at = run.firstRestart;
    auto in = impulse (at + (int) (4 * run.noteSamples), at, 0.5, 0.5);
    in.setSample (0, at + 100, 0.25);
    in.setSample (1, at + 100, 0.25);
    const auto out = run.render (in);

    const int loud = peakIndex (out, 0);
    const int quiet = peakIndex (out, 0, loud - 150, loud - 50);
    EXPECT_NEAR (quiet, loud - 100, 3.0) << "the later, quieter impulse comes back first";
    EXPECT_NEAR (ReverseRun::energyAround (out, quiet), 0.25, 0.02);
}

TEST (ReverseDelay, PhaseSliderMovesTheHeadRestarts)
{
    const double shifts[][2] = { { 0.25, -0.5 }, { 0.75, 0.5 } }; // PHASE, restart shift in Ls
    for (const auto& s : shifts)
    {
        ReverseRun run (120.0, s[0]);
        const int at = run.firstRestart + (int) std::lround (s[1] * run.noteSamples);
        const auto out = run.render (impulse (at + (int) (3 * run.noteSamples), at, 0.5, 0.5));
        EXPECT_NEAR (peakIndex (out, 0) - at, 2.0 * run.noteSamples, 4.0) << s[0];
        EXPECT_NEAR (ReverseRun::energyAround (out, peakIndex (out, 0)), 0.5, 0.02) << s[0];
    }

    // PHASE 0 and 1 shift by a full half cycle in opposite directions: the same heads.
    ReverseRun zero (120.0, 0.0), one (120.0, 1.0);
    const auto in = noise (20000);
    const auto a = zero.render (in);
    const auto b = one.render (in);
    for (int i = 0; i < 20000; i += 7)
        ASSERT_NEAR (a.getSample (0, i), b.getSample (0, i), 1e-9);
}

TEST (ReverseDelay, FeedbackAddsRepeatsAndZeroFeedbackGivesNone)
{
    for (double feedback : { 0.0, 0.8 })
    {
        ReverseRun run (120.0, 0.5, feedback);
        const int at = run.firstRestart;
        const int length = at + (int) (12 * run.noteSamples);
        const auto out = run.render (impulse (length, at));
        const int echo = peakIndex (out, 0);
        const double later = peakLevel (out, 0, echo + 50, length);
        if (feedback == 0.0)
            EXPECT_LT (later, 0.01);
        else
            EXPECT_GT (later, 0.1);
    }
}

TEST (ReverseDelay, TransportStartParksTheHeadsUntilTheNextSample)
{
    TempoDelayHost host (44100.0, 2);
    ReversePair p;
    host.start (p.left, p.right);
    host.render (p.left, p.right, noise (512));
    EXPECT_GT (p.left.getSpeed(), 0.0);
    p.left.playStateChanged (true);
    EXPECT_EQ (p.left.getSpeed(), 0.0);
    EXPECT_EQ (p.left.getSweep(), 0.0);
    p.left.updateCoefficients();
    EXPECT_GT (p.left.getSweep(), 0.0);
}

TEST (ReverseDelay, FreshlyBuiltPairReadsItsEmptyLineNotTheInput)
{
    for (int factor : { 1, 4 })
    {
        TempoDelayHost host (96000.0, factor);
        ReversePair p;
        host.install (p.left, p.right); // as a new build: reset before prepare, no power-on
        const auto out = host.render (p.left, p.right, noise (6000));
        EXPECT_LT (peakLevel (out, 0), 1e-3) << "factor " << factor;
    }
}
