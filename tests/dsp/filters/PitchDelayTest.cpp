/*
 * Checks PitchDelay by rendering impulses, tones and noise through a left and a right instance
 * under a simulated tempo host. Tempo, time position and sliders are set on the host, start
 * readies the pair, and render advances the audio and the song position together. The first tests
 * compare echo times with the note length, using slider A at 0.5 so that no pitch shift disturbs
 * them. Later ones cover the shift itself, the lock of the phase to the song position, clearing on
 * transport start, and feedback across and within the sides.
 */
#include "TempoDelayHost.h"

#include "dsp/filters/TempoDelayMath.h"

#include <gtest/gtest.h>

using namespace tempotest;

namespace
{
/** Echo position by the energy centroid within 3 samples of the peak (exact for a fractional read). */
double echoPosition (const juce::AudioBuffer<double>& out, int channel, int from, int to)
{
    // from and to limit only the search for the peak; the averaging window around it may reach
    // past them and is clamped to the buffer alone.
    const int peak = peakIndex (out, channel, from, to);
    double sum = 0.0, weighted = 0.0;
    for (int i = std::max (0, peak - 3); i <= std::min (out.getNumSamples() - 1, peak + 3); ++i)
    {
        sum += out.getSample (channel, i);
        weighted += i * out.getSample (channel, i);
    }
    return weighted / sum;
}

struct PitchPair
{
    PitchDelay left { 0 }, right { 1 };
};
} // namespace

TEST (PitchDelay, EchoAtTheNoteLengthForTempoTimeAndDivision)
{
    struct Case
    {
        double bpm, time, div;
    };
    const Case cases[] = { { 60, 0, 0 }, { 120, 0, 0 }, { 174, 0, 0 }, { 120, 0.5, 0 }, { 120, -0.5, -1 },
                           { 174, 0.25, 1 }, { 60, 0.5, 1 }, { 174, -0.25, -1 } };
    for (const auto& c : cases)
    {
        TempoDelayHost host (48000.0, 1);
        host.setTempo (c.bpm);
        host.setTimePosition (c.time);
        host.rig.setSliders (0.5, 0.0, 0.0, c.div); // PITCH 0.5: no shift
        PitchPair p;
        host.start (p.left, p.right);

        // Note length: 2^(-4 TIME) eighth notes times the division factor.
        const double bars = std::exp2 (-4.0 * c.time) / 8.0 * tempodelay::divisionFactor (c.div);
        const double expected = host.samplesFor (bars);
        const int at = 10;
        const auto out = host.render (p.left, p.right, impulse ((int) expected + 200, at));
        EXPECT_NEAR (p.left.getCycleSamples(), expected, 1e-6 * expected);
        // The search starts one sample after the impulse, so that the input position itself cannot
        // be picked as the echo.
        EXPECT_NEAR (echoPosition (out, 0, at + 1, out.getNumSamples()) - at, expected, 0.05)
            << c.bpm << " bpm, TIME " << c.time << ", DIV " << c.div;
        EXPECT_EQ (out.getSample (0, at + (int) expected - 5), 0.0) << "nothing before the echo";
    }
}

TEST (PitchDelay, TempoAtOrBelowThirtyCountsAsThirty)
{
    double cycle[2];
    for (int k = 0; k < 2; ++k)
    {
        TempoDelayHost host (44100.0, 2);
        // Without the floor, 20 bpm would give a cycle 1.5 times as long as 30 bpm; equal cycles
        // show that both use the same tempo.
        host.setTempo (k == 0 ? 20.0 : 30.0);
        host.rig.setSliders (0.5, 0.0, 0.0, 0.0);
        PitchPair p;
        host.start (p.left, p.right);
        host.render (p.left, p.right, impulse (256));
        cycle[k] = p.left.getCycleSamples();
    }
    EXPECT_DOUBLE_EQ (cycle[0], cycle[1]);
}

TEST (PitchDelay, EchoAtOversampledRate)
{
    TempoDelayHost host (96000.0, 4);
    host.setTempo (174.0);
    host.rig.setSliders (0.5, 0.0, 0.0, 0.0);
    PitchPair p;
    host.start (p.left, p.right);
    // samplesFor counts oversampled samples, and dividing by the factor 4 gives the position in
    // the rendered buffer.
    const double hostSamples = host.samplesFor (0.125) / 4.0;
    const auto out = host.render (p.left, p.right, impulse ((int) hostSamples + 100, 0));
    EXPECT_NEAR (peakIndex (out, 0), hostSamples, 1.0);
}

TEST (PitchDelay, RepeatsArePitchShiftedByThePitchSlider)
{
    struct Case
    {
        double pitch, ratio;
    };
    // A quarter of the slider range is one octave: 0.75 doubles the frequency, 0.25 halves it and
    // 0.5 leaves it alone.
    for (const Case c : { Case { 0.75, 2.0 }, Case { 0.25, 0.5 }, Case { 0.5, 1.0 } })
    {
        TempoDelayHost host (48000.0, 1);
        host.rig.setSliders (c.pitch, 0.0, 0.0, 0.0);
        PitchPair p;
        host.start (p.left, p.right);
        const auto out = host.render (p.left, p.right, sine (60000, 1000.0, 48000.0));
        // Only the last 24000 samples are measured, after the line has had time to fill with
        // shifted signal. At ratio 1 the shifted tone is the input tone itself, so the test for a
        // suppressed original applies to the other two cases only.
        const double shifted = toneLevel (out, 0, 1000.0 * c.ratio, 48000.0, 36000, 60000);
        EXPECT_GT (shifted, 0.3) << c.pitch;
        if (c.ratio != 1.0)
            EXPECT_LT (toneLevel (out, 0, 1000.0, 48000.0, 36000, 60000), 0.2 * shifted) << c.pitch;
    }
}

TEST (PitchDelay, PhaseFollowsSongPositionThroughJumpsStopsAndTempoChanges)
{
    TempoDelayHost host (48000.0, 2, 256);
    host.rig.setSliders (0.8, 0.0, 0.0, 0.0);
    PitchPair p;
    host.start (p.left, p.right);

    // Wrapping the difference keeps a whole number of cycles from counting as distance. The 2 is
    // the oversampling factor given to the host and has to match it.
    const auto gridDistance = [&]
    {
        return std::abs (tempodelay::wrapPhase (p.left.getPhase().getPhase()
                                                - HostSyncedPhase::hostTarget (host.transport, p.left.getRate(), 2)));
    };

    std::vector<double> distances;
    const auto recordAtBlockStarts = [&] (int i)
    {
        // 256 is the host's block size, so one distance is recorded per block and an index into
        // distances is a block number.
        if (i % 256 == 0)
            distances.push_back (gridDistance());
    };

    // Play from a bar in: the phase snaps to the grid and then stays on it.
    host.setTempo (120.0);
    host.play (4.0);
    host.render (p.left, p.right, noise (48000), recordAtBlockStarts);
    for (double d : distances)
        EXPECT_LT (d, 1e-6);

    // A jump back snaps at once.
    distances.clear();
    host.locate (1.37);
    host.render (p.left, p.right, noise (256), recordAtBlockStarts);
    EXPECT_LT (distances.front(), 1e-6);

    // A tempo change mid-render: the cycle takes the new tempo at once, the phase is back on the new
    // grid within the 0.3 s correction.
    distances.clear();
    host.changeTempo (174.0);
    host.render (p.left, p.right, noise (256 * 100), recordAtBlockStarts);
    EXPECT_NEAR (p.left.getCycleSamples(), host.samplesFor (0.125), 1e-6);
    // 0.35 s is 65.6 blocks, so checking starts at block 66. That is past the 0.3 s correction
    // (56.25 blocks) and leaves 34 of the 100 blocks to hold the grid.
    const int afterCorrection = (int) (0.35 * 48000.0 / 256.0) + 1;
    for (size_t k = (size_t) afterCorrection; k < distances.size(); ++k)
        EXPECT_LT (distances[k], 1e-6) << "block " << k;

    // Stopped, the phase runs free at the same rate.
    host.stop();
    const double before = p.left.getPhase().getPhase();
    host.render (p.left, p.right, noise (256));
    const double advanced = tempodelay::wrapPhase (p.left.getPhase().getPhase() - before);
    // Both sides are wrapped because the phase may pass through whole cycles in 512 sub-samples.
    EXPECT_NEAR (advanced, tempodelay::wrapPhase (256 * 2 * p.left.getRate()), 1e-9);
}

TEST (PitchDelay, TransportStartClearsTheLine)
{
    TempoDelayHost host (48000.0, 1);
    host.setTempo (120.0);
    host.rig.setResonance (0.8);
    host.rig.setSliders (0.5, 0.0, 0.0, 0.0);
    PitchPair p;
    host.start (p.left, p.right);
    host.play();
    host.render (p.left, p.right, noise (30000));
    host.stop();
    host.render (p.left, p.right, noise (512));
    // Starting again is what empties the line: the noise from playback and the noise fed while
    // stopped must both be gone, and the exact zeros below leave no room for a faint remainder.
    host.play (0.0);
    juce::AudioBuffer<double> silence (2, 11000);
    silence.clear();
    const auto out = host.render (p.left, p.right, silence);
    EXPECT_EQ (peakLevel (out, 0), 0.0);
    EXPECT_EQ (peakLevel (out, 1), 0.0);
}

TEST (PitchDelay, CrossFeedbackCarriesRepeatsToTheOtherSide)
{
    TempoDelayHost host (48000.0, 1);
    host.rig.setResonance (0.8);
    host.rig.setSliders (0.5, 0.0, 1.0, 0.0); // CROSS FB 1
    PitchPair p;
    host.start (p.left, p.right);
    const double n = host.samplesFor (0.125);
    // Only the left side gets the impulse. Its first echo comes after one note length and is fed
    // to the right line, which needs another, so the right side is silent until close to 2n.
    const auto out = host.render (p.left, p.right, impulse ((int) (2 * n) + 100, 0, 1.0, 0.0));
    EXPECT_EQ (peakLevel (out, 1, 0, (int) (2 * n) - 5), 0.0);
    EXPECT_NEAR (peakIndex (out, 1), 2 * n, 2.0);
    EXPECT_GT (peakLevel (out, 1), 0.5);
}

TEST (PitchDelay, FullFeedbackStaysBounded)
{
    TempoDelayHost host (44100.0, 1);
    host.setTempo (174.0);
    host.setTimePosition (1.0);
    // A resonance above 1 and a short cycle (TIME 1 gives 1/128 of a bar before the division) send
    // the signal round the loop many times.
    host.rig.setResonance (1.2);
    host.rig.setSliders (0.6, 0.0, 0.5, 1.0);
    PitchPair p;
    host.start (p.left, p.right);
    auto in = noise (44100, 1.0);
    in.applyGain (0, 22050, 1.0);
    // Silence in the second half leaves the loop to ring on its own, so the level there depends on
    // feedback and limiter alone.
    in.clear (22050, 22050);
    const auto out = host.render (p.left, p.right, in);
    EXPECT_TRUE (allFinite (out));
    EXPECT_LT (peakLevel (out, 0), 1.3); // the limiter keeps the line below 1; cubic reads may overshoot a little
    EXPECT_LT (peakLevel (out, 1), 1.3);
}
