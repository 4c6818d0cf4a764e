// Every tempo delay at every rate and factor, at knob extremes and stepped settings: finite, bounded,
// silent from silence, decaying at moderate feedback, recovering from NaN bursts, and clamped reads
// where the longest settings ask for more than the line holds.
#include "TempoDelayHost.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tempotest;
using filtertest::silence;

namespace
{
template <class Filter>
struct Pair
{
    Pair() : left (0), right (1) {}
    Filter left, right;
};

template <>
struct Pair<GranularTempoDelay>
{
    GranularTempoDelay left, right;
};

struct Setting
{
    double time, feedback, a, b, c, d;
};

void apply (TempoDelayHost& host, const Setting& s)
{
    host.setTime (s.time);
    host.rig.setResonance (s.feedback);
    host.rig.setSliders (s.a, s.b, s.c, s.d);
}

juce::AudioBuffer<double> sweep (int n, double sampleRate)
{
    juce::AudioBuffer<double> b (2, n);
    double phase = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double hz = 20.0 * std::pow (0.45 * sampleRate / 20.0, (double) i / n);
        phase += 2.0 * juce::MathConstants<double>::pi * hz / sampleRate;
        b.setSample (0, i, 0.7 * std::sin (phase));
        b.setSample (1, i, 0.7 * std::cos (phase));
    }
    return b;
}

/** Largest magnitude a pair may put out: limited lines (< 1) read by cubic interpolation, and up to
    three taps summed by the ping-pong patterns. */
template <class Filter>
constexpr double outputBound() { return 1.3; }
template <>
constexpr double outputBound<PingPongDelay>() { return 4.0; }

const Setting extremes[] = {
    { 0.0, 0.0, 0.0, 0.0, 0.0, -1.0 },
    { 1.0, 1.2, 1.0, 1.0, 1.0, 1.0 },
    { 0.0, 1.2, 1.0, 0.0, 1.0, -1.0 },
    { 1.0, 0.0, 0.0, 1.0, 0.0, 1.0 },
    { 0.5, 0.7, 0.5, 0.5, 0.5, 0.0 },
};
} // namespace

template <class Filter>
class TempoDelayStress : public ::testing::Test
{
protected:
    /** Renders silence, noise, a sweep, an impulse and a silent tail; checks each. */
    static void renderAll (TempoDelayHost& host, const Setting& s, const std::string& where)
    {
        Pair<Filter> p;
        apply (host, s);
        host.start (p.left, p.right);
        const int n = 512;

        const auto quiet = host.render (p.left, p.right, silence (n));
        ASSERT_EQ (peakLevel (quiet, 0), 0.0) << where;
        ASSERT_EQ (peakLevel (quiet, 1), 0.0) << where;

        for (const auto& in : { noise (n, 1.0), sweep (n, host.sampleRate), impulse (n, 3), silence (2 * n) })
        {
            const auto out = host.render (p.left, p.right, in);
            ASSERT_TRUE (allFinite (out)) << where;
            ASSERT_LT (peakLevel (out, 0), outputBound<Filter>()) << where;
            ASSERT_LT (peakLevel (out, 1), outputBound<Filter>()) << where;
        }
    }
};

using TempoDelayTypes = ::testing::Types<PitchDelay, ReverseDelay, PingPongDelay, GranularTempoDelay>;
TYPED_TEST_SUITE (TempoDelayStress, TempoDelayTypes);

TYPED_TEST (TempoDelayStress, EveryRateAndFactorAtKnobExtremes)
{
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (int factor : { 1, 2, 4, 8 })
        {
            TempoDelayHost host (rate, factor, 256);
            host.setTempo (factor % 2 == 0 ? 174.0 : 60.0);
            if (factor >= 4)
                host.play (2.5);
            for (const auto& s : extremes)
                this->renderAll (host, s, std::to_string (rate) + " Hz x" + std::to_string (factor) + ", TIME " + std::to_string (s.time)
                                              + ", FB " + std::to_string (s.feedback));
        }
}

TYPED_TEST (TempoDelayStress, SteppedSettings)
{
    TempoDelayHost host (48000.0, 2, 128);
    host.setTempo (120.0);
    host.play();
    // TIME in ninths hits every granular step; sliders in sevenths hit every ping-pong pattern and
    // the blends between them; DIV at its three granular positions and between.
    for (int t = 0; t <= 8; ++t)
        for (int k = 0; k <= 14; k += 3)
        {
            const double slider = k / 14.0;
            const double div = (k % 5) * 0.5 - 1.0;
            this->renderAll (host, { t / 8.0, 0.9, slider, 1.0 - slider, slider, div },
                             "TIME " + std::to_string (t) + ", slider " + std::to_string (slider));
        }
}

TYPED_TEST (TempoDelayStress, ModerateFeedbackTailDecays)
{
    TempoDelayHost host (44100.0, 1, 256);
    host.setTempo (120.0);
    Pair<TypeParam> p;
    apply (host, { 0.875, 0.5, 0.5, 0.3, 0.3, 0.0 }); // short note lengths, unshifted pitch
    host.start (p.left, p.right);
    host.render (p.left, p.right, noise (11025));
    const auto tail = host.render (p.left, p.right, silence (44100));
    const double early = rms (tail, 0, 0, 11025) + rms (tail, 1, 0, 11025);
    const double late = rms (tail, 0, 33075, 44100) + rms (tail, 1, 33075, 44100);
    EXPECT_GT (early, 0.01);
    EXPECT_LT (late, 0.01 * early);
}

TYPED_TEST (TempoDelayStress, NonFiniteInputNeverReachesTheOutput)
{
    TempoDelayHost host (48000.0, 4, 64);
    host.setTempo (140.0);
    Pair<TypeParam> p;
    apply (host, { 0.8, 1.2, 0.3, 0.5, 0.5, 0.0 });
    host.start (p.left, p.right);
    auto in = noise (8192);
    const double bad[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), 1.0e5, -1.0e5, 1.0e-310 };
    for (int i = 0; i < 64; ++i)
        in.setSample (i % 2, 1000 + 37 * i, bad[i % 6]);
    const auto out = host.render (p.left, p.right, in);
    EXPECT_TRUE (allFinite (out));
    EXPECT_LT (peakLevel (out, 0), outputBound<TypeParam>());
    EXPECT_GT (rms (out, 0, 6000, 8192), 0.0) << "still running afterwards";
}

TYPED_TEST (TempoDelayStress, NonsenseHostTempoKeepsOutputFinite)
{
    for (double bpm : { std::numeric_limits<double>::infinity(), 1.0e12, 1.0001 })
    {
        TempoDelayHost host (44100.0, 2, 128);
        host.setTempo (bpm);
        host.play (1.0e9);
        Pair<TypeParam> p;
        apply (host, { 0.3, 1.0, 0.7, 0.5, 0.5, 0.5 });
        host.start (p.left, p.right);
        const auto out = host.render (p.left, p.right, noise (4096));
        EXPECT_TRUE (allFinite (out)) << bpm;
        EXPECT_LT (peakLevel (out, 0), outputBound<TypeParam>()) << bpm;
    }
}

TYPED_TEST (TempoDelayStress, TransportRestartStartsFromSilence)
{
    TempoDelayHost host (48000.0, 2, 128);
    host.setTempo (174.0);
    Pair<TypeParam> p;
    apply (host, { 0.75, 0.9, 1.0 / 7.0, 0.2, 0.0, 0.0 }); // ping-pong pattern 1 sends across
    host.start (p.left, p.right);
    host.play (8.0);
    host.render (p.left, p.right, noise (12000));
    host.stop();
    host.rig.left.input = host.rig.right.input = 0.0;
    const auto stopped = host.render (p.left, p.right, silence (1024));
    ASSERT_GT (peakLevel (stopped, 0) + peakLevel (stopped, 1), 0.0) << "still sounding while stopped";
    host.play (0.0);
    const auto out = host.render (p.left, p.right, silence (24000));
    EXPECT_EQ (peakLevel (out, 0), 0.0);
    EXPECT_EQ (peakLevel (out, 1), 0.0);
}

TYPED_TEST (TempoDelayStress, FreshBuildAtAHighRateEchoesNoEarlierThanItsNoteLength)
{
    // The builder resets a pair before it knows its rate; nothing may come back early because of it.
    for (int factor : { 1, 8 })
    {
        TempoDelayHost host (96000.0, factor);
        host.setTempo (120.0);
        Pair<TypeParam> p;
        apply (host, { 0.5, 0.5, 0.0, 0.0, 0.0, 0.0 }); // an eighth note
        host.install (p.left, p.right);
        const int eighth = (int) (host.samplesFor (0.125) / factor);
        const auto out = host.render (p.left, p.right, impulse (eighth, 10, 0.5, 0.5));
        EXPECT_EQ (peakLevel (out, 0, 0, (int) (0.4 * eighth)), 0.0) << "factor " << factor;
    }
}

TYPED_TEST (TempoDelayStress, LongestSettingsReadClampedInsideTheLine)
{
    // 20 bpm counts as 30; TIME fully left, dotted: taps far beyond the 25 s (12.5 s) lines.
    TempoDelayHost host (44100.0, 1, 512);
    host.setTempo (20.0);
    Pair<TypeParam> p;
    apply (host, { 0.0, 1.2, 1.0, 0.0, 0.0, -1.0 });
    host.start (p.left, p.right);
    const auto out = host.render (p.left, p.right, noise (22050));
    EXPECT_TRUE (allFinite (out));
    EXPECT_EQ (peakLevel (out, 0), 0.0) << "nothing comes back within half a second";
}
