/*
 * Checks PingPongDelay by rendering impulses and noise through a left and a right instance under a
 * simulated tempo host. Tempo, time position and sliders are set on the host first, host.start
 * then readies both instances, and host.render returns the stereo output. Echo times are compared
 * with delays derived from the note length, always one sample shorter than the note. Other tests
 * follow the routing between the sides and the glide of the delay after a tempo change.
 */
#include "TempoDelayHost.h"

#include "dsp/filters/TempoDelayMath.h"

#include <gtest/gtest.h>

using namespace tempotest;

namespace
{
struct PingPongPair
{
    PingPongDelay left { 0 }, right { 1 };
};

double centroidAround (const juce::AudioBuffer<double>& out, int channel, int peak)
{
    // A fractional delay spreads an impulse over neighbouring samples, and the weighted mean
    // recovers the position between them: 0.25 at 100 and 0.75 at 101 give 100.75. The peak must
    // be a real echo, because the sum of the window is the divisor.
    double sum = 0.0, weighted = 0.0;
    for (int i = std::max (0, peak - 3); i <= std::min (out.getNumSamples() - 1, peak + 3); ++i)
    {
        sum += out.getSample (channel, i);
        weighted += i * out.getSample (channel, i);
    }
    return weighted / sum;
}

/** PATTERN slider value of a pattern 0..7. */
double patternSlider (int pattern) { return pattern / 7.0; }
} // namespace

TEST (PingPongDelay, PatternZeroIsAPlainDelayOfTheNoteLengthLessOneSample)
{
    struct Case
    {
        double bpm, time, div;
    };
    for (const Case c : { Case { 60, 0, 0 }, Case { 120, 0, 0 }, Case { 174, 0, 0 }, Case { 120, 0.5, 1 }, Case { 174, -0.25, -1 } })
    {
        TempoDelayHost host (48000.0, 1);
        host.setTempo (c.bpm);
        host.setTimePosition (c.time);
        host.rig.setSliders (patternSlider (0), 0.0, 0.0, c.div);
        PingPongPair p;
        host.start (p.left, p.right);

        // The note length in bars is 2^(-4 * time) / 8, scaled by the division: time 0.5 gives
        // 1/32 of a bar, time -0.25 gives 1/4.
        const double d = host.samplesFor (std::exp2 (-4.0 * c.time) / 8.0 * tempodelay::divisionFactor (c.div)) - 1.0;
        const int at = 10;
        const auto out = host.render (p.left, p.right, impulse ((int) (2 * d) + 100, at, 0.5, 0.5));
        EXPECT_NEAR (p.left.getTargetDelay(), d, 1e-6 * d);
        // Left (first set) plays A1 at D, right (mirrored set) A2 at 2D.
        EXPECT_NEAR (centroidAround (out, 0, peakIndex (out, 0)) - at, d, 0.05) << c.bpm << " bpm";
        EXPECT_NEAR (centroidAround (out, 1, peakIndex (out, 1)) - at, 2 * d, 0.05) << c.bpm << " bpm";
    }
}

TEST (PingPongDelay, PatternZeroKeepsEachSideToItselfPatternOneBouncesAcross)
{
    for (int pattern : { 0, 1 })
    {
        TempoDelayHost host (44100.0, 2);
        host.rig.setResonance (0.8);
        host.rig.setSliders (patternSlider (pattern), 0.0, 0.0, 0.0);
        PingPongPair p;
        host.start (p.left, p.right);
        // samplesFor counts at the oversampled rate, so the result is divided by the factor 2 to
        // index the rendered buffer.
        const double d = host.samplesFor (0.125) / 2.0; // host samples
        const auto out = host.render (p.left, p.right, impulse ((int) (10 * d), 0, 0.5, 0.0));
        EXPECT_GT (peakLevel (out, 0), 0.3);
        if (pattern == 0)
            EXPECT_EQ (peakLevel (out, 1), 0.0) << "no signal reaches the partner";
        else
        {
            EXPECT_GT (peakLevel (out, 1), 0.1);
            EXPECT_GT (peakIndex (out, 1), peakIndex (out, 0)) << "the right side answers later";
        }
    }
}

TEST (PingPongDelay, TopOfThePatternRangeReadsTheRepeatedLastEntry)
{
    TempoDelayHost host (48000.0, 1);
    host.rig.setSliders (1.0, 0.0, 0.0, 0.0); // pattern 7, blend 0: left plays A4 + partner
    PingPongPair p;
    host.start (p.left, p.right);
    const double d = host.samplesFor (0.125) - 1.0;
    const auto out = host.render (p.left, p.right, impulse ((int) (4 * d) + 100, 0, 0.5, 0.0));
    EXPECT_TRUE (allFinite (out));
    EXPECT_NEAR (centroidAround (out, 0, peakIndex (out, 0)), 4 * d - 1.0, 0.05);
}

TEST (PingPongDelay, CentredStereoMakesBothSidesAlike)
{
    for (int pattern : { 0, 2, 4, 6 })
    {
        TempoDelayHost host (48000.0, 1);
        host.setTempo (174.0);
        host.setTimePosition (0.75);
        host.rig.setResonance (0.7);
        host.rig.setSliders (patternSlider (pattern), 0.2, 0.5, 0.0);
        PingPongPair p;
        host.start (p.left, p.right);
        auto in = noise (12000);
        // Copies the left noise over the right, since the two sides can only match if their inputs
        // are identical.
        in.copyFrom (1, 0, in, 0, 0, 12000);
        const auto out = host.render (p.left, p.right, in);
        // Keeps two silent channels from passing as alike.
        EXPECT_GT (peakLevel (out, 0), 0.05);
        for (int i = 0; i < 12000; i += 3)
            ASSERT_NEAR (out.getSample (0, i), out.getSample (1, i), 1e-12) << "pattern " << pattern << " at " << i;
    }
}

TEST (PingPongDelay, TempoChangeGlidesOverATenthOfASecond)
{
    TempoDelayHost host (48000.0, 1, 128);
    host.setTempo (120.0);
    PingPongPair p;
    host.start (p.left, p.right);
    // These 1024 samples are much shorter than a glide, so the assertion below also shows that
    // start puts the delay straight on its target.
    host.render (p.left, p.right, noise (1024));
    const double from = p.left.getCurrentDelay();
    ASSERT_NEAR (from, host.samplesFor (0.125) - 1.0, 1e-6);

    host.changeTempo (60.0);
    std::vector<double> delays;
    host.render (p.left, p.right, noise (6400), [&] (int) { delays.push_back (p.left.getCurrentDelay()); });
    const double to = p.left.getTargetDelay();
    // Halving the tempo doubles the note length, and the one-sample reduction applies after that:
    // the 1 is added back before doubling, then taken off again.
    EXPECT_NEAR (to, 2.0 * (from + 1.0) - 1.0, 1e-6);
    for (size_t i = 1; i < delays.size(); ++i)
        ASSERT_GE (delays[i], delays[i - 1]) << i;
    // The glide lasts 4800 samples at 48 kHz. At 2400 a quadratic ease-out has covered 1 - 0.5^2 =
    // 0.75 of the way; at 4700 a tiny remainder is left, so the delay is still below the target.
    const double midway = delays[2400];
    EXPECT_GT (midway, from + 0.5 * (to - from)) << "quadratic ease-out is past half-way at half time";
    EXPECT_LT (midway, to);
    EXPECT_DOUBLE_EQ (p.left.getCurrentDelay(), to);
    EXPECT_LT (delays[4700], to);
}

TEST (PingPongDelay, ChannelCanBeChosenAfterConstruction)
{
    TempoDelayHost host (48000.0, 1);
    PingPongDelay left, right; // both built alike, as a generic builder does
    // The channel is set before start, and the two echo times below then differ although both
    // instances were constructed the same way.
    right.setChannel (1);
    host.start (left, right);
    const double d = host.samplesFor (0.125) - 1.0;
    const auto out = host.render (left, right, impulse ((int) (2 * d) + 50, 0, 0.5, 0.5));
    EXPECT_NEAR (peakIndex (out, 0), d, 1.0);
    EXPECT_NEAR (peakIndex (out, 1), 2 * d, 1.0) << "the right instance routes by the mirrored set";
}
