/*
 * Checks the shared tempo-delay formulas and HostSyncedPhase, a phase in [-1, 1) that runs at a
 * given rate and is pulled towards the host's song position. The fixture holds one transport and
 * one phase; tests place the host with hostAt, call syncToHost as a block would, and call advance
 * once per sample. The outcome of a sync depends on the transport flags and the size of the error:
 * the phase is left alone, set at once, or corrected gradually. Comparisons use wrapped distances,
 * since the two ends of the range are the same point.
 */
#include "core/TransportInfo.h"
#include "dsp/filters/HostSyncedPhase.h"
#include "dsp/filters/TempoDelayMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;

struct HostSyncedPhaseTest : ::testing::Test
{
    void SetUp() override
    {
        transport.setSampleRate (sampleRate, 256);
        transport.bpm = 120.0;
        // Has to follow the bpm assignment, as it computes the values that depend on the tempo.
        transport.updateTempoDerived();
        phase.setOversampledRate (sampleRate);
    }

    /** Phase distance in [-1, 1). */
    static double distance (double a, double b) { return tempodelay::wrapPhase (a - b); }

    /** Host playing at `ppq`; the block's flags as the processor would set them. */
    void hostAt (double ppq, bool started = false, bool jumped = false)
    {
        transport.isPlaying = true;
        transport.started = started;
        transport.jumped = jumped;
        transport.ppqPosition = ppq;
        // Both position fields are kept in step, a whole note being four quarters: ppq 7.25 is
        // 1.8125 whole notes.
        transport.wholeNotePosition = ppq / 4.0;
    }

    TransportInfo transport;
    HostSyncedPhase phase;
    const double rate = 4.0 / sampleRate; // an eighth-note half cycle at 120 bpm
};
} // namespace

TEST (TempoDelayMath, SharedShapes)
{
    // The term is bpm / 240, the whole notes per second. Tempos below 30 count as 30, and NaN
    // falls to the same floor, 30 / 240 = 0.125.
    EXPECT_DOUBLE_EQ (tempodelay::tempoTerm (120.0), 0.5);
    EXPECT_DOUBLE_EQ (tempodelay::tempoTerm (20.0), tempodelay::tempoTerm (30.0));
    EXPECT_DOUBLE_EQ (tempodelay::tempoTerm (std::nan ("")), 0.125);
    EXPECT_DOUBLE_EQ (tempodelay::divisionFactor (-1.0), 1.5);
    EXPECT_DOUBLE_EQ (tempodelay::divisionFactor (0.0), 1.0);
    EXPECT_NEAR (tempodelay::divisionFactor (1.0), 2.0 / 3.0, 1e-15);
    for (double m = -0.5; m < 1.5; m += 0.01)
        EXPECT_NEAR (fastSinPi (m), std::sin (juce::MathConstants<double>::pi * m), 2e-3) << m;
    // Half scale passes the limiter unchanged, while huge inputs stay strictly inside -1 and 1.
    EXPECT_DOUBLE_EQ (tempodelay::kneeLimit (0.5), 0.5);
    EXPECT_LT (tempodelay::kneeLimit (1.0e6), 1.0);
    EXPECT_GT (tempodelay::kneeLimit (-1.0e6), -1.0);
    EXPECT_DOUBLE_EQ (tempodelay::headWindow (-1.0), 0.0);
    EXPECT_NEAR (tempodelay::headWindow (0.0), 1.0, 1e-12);
}

TEST_F (HostSyncedPhaseTest, FreeRunningCycleIsTwoOverRate)
{
    phase.advance (rate); // first call takes the rate
    const double start = phase.getPhase();
    int wraps = 0;
    double previous = start;
    for (int i = 0; i < 48000; ++i)
    {
        const double p = phase.advance (rate);
        ASSERT_GE (p, -1.0);
        ASSERT_LT (p, 1.0);
        // The phase rises on each call except where it wraps, so a drop marks the end of a cycle.
        wraps += p < previous ? 1 : 0;
        previous = p;
    }
    EXPECT_EQ (wraps, 2); // 2 / rate = 24000 samples per cycle
    EXPECT_NEAR (distance (phase.getPhase(), start), 0.0, 1e-9);
}

TEST_F (HostSyncedPhaseTest, StoppedHostLeavesPhaseAlone)
{
    phase.setPhase (0.3);
    transport.isPlaying = false;
    // If the stopped host were followed, 1.37 whole notes would be 5.48 cycles and move the phase
    // to about -0.04.
    transport.wholeNotePosition = 1.37;
    phase.syncToHost (transport, rate, 1);
    EXPECT_DOUBLE_EQ (phase.getPhase(), 0.3);
}

TEST_F (HostSyncedPhaseTest, StartAndJumpSnapToSongPosition)
{
    struct Case
    {
        double ppq;
        bool started, jumped;
    };
    for (const Case c : { Case { 0.0, true, false }, Case { 1.0, true, false }, Case { 7.25, false, true }, Case { -0.5, true, false } })
    {
        // 0.77 is further from each target than one increment of about 0.00008, so without a start
        // or jump flag the phase would be corrected slowly and not set at once. For ppq 7.25 the
        // fraction 0.25 gives -0.5; for -0.5, floor gives -1 and the phase is 0.
        phase.setPhase (0.77);
        hostAt (c.ppq, c.started, c.jumped);
        phase.syncToHost (transport, rate, 1);
        // One cycle (phase range 2) lasts 2 / rate samples = a quarter note at 120 bpm.
        const double cycles = c.ppq;
        const double expected = 2.0 * (cycles - std::floor (cycles)) - 1.0;
        EXPECT_NEAR (distance (phase.getPhase(), expected), 0.0, 1e-9) << c.ppq;
        EXPECT_FALSE (phase.isCorrecting());
    }
}

TEST_F (HostSyncedPhaseTest, SmallErrorSnapsLargeDriftIsCorrectedOverAThirdOfASecond)
{
    // Gives the phase its rate first, because an advance at a different rate cancels a correction.
    phase.advance (rate);

    // Within one sample's increment: taken at once.
    hostAt (2.0);
    phase.setPhase (-1.0 + 0.5 * rate);
    phase.syncToHost (transport, rate, 1);
    EXPECT_NEAR (distance (phase.getPhase(), -1.0), 0.0, 1e-12);
    EXPECT_FALSE (phase.isCorrecting());

    // A drift of 0.2 starts a correction that host updates cannot interrupt and that ends on the grid.
    phase.setPhase (-1.0 + 0.2);
    phase.syncToHost (transport, rate, 1);
    ASSERT_TRUE (phase.isCorrecting());
    const int correctionSamples = (int) (0.3 * sampleRate);
    double lastDistance = 0.2 + 1e-9;
    for (int i = 0; i < correctionSamples + 10; ++i)
    {
        phase.advance (rate);
        const double expected = -1.0 + rate * (i + 1);
        if ((i + 1) % 256 == 0)
        {
            // At 120 bpm the host moves 2 beats per second, so after 256 samples it stands at
            // about 2.0107.
            hostAt (2.0 + (i + 1) * 2.0 / sampleRate);
            phase.syncToHost (transport, rate, 1);
        }
        if (i % 2400 == 0)
        {
            const double d = std::abs (distance (phase.getPhase(), expected));
            EXPECT_LE (d, lastDistance) << "the correction approaches the grid steadily, sample " << i;
            lastDistance = d;
        }
        // By now 28 host updates have arrived, and none may have ended or restarted the
        // correction.
        if (i == correctionSamples / 2)
            EXPECT_TRUE (phase.isCorrecting());
    }
    EXPECT_FALSE (phase.isCorrecting());
    // The last host update comes at sample 14336, before the correction ends at 14400, so the
    // correction itself has to land on the grid.
    EXPECT_NEAR (distance (phase.getPhase(), -1.0 + rate * (correctionSamples + 10)), 0.0, 1e-9);
}

TEST_F (HostSyncedPhaseTest, RateChangeCancelsCorrection)
{
    phase.advance (rate);
    hostAt (1.0);
    phase.setPhase (0.5);
    phase.syncToHost (transport, rate, 1);
    ASSERT_TRUE (phase.isCorrecting());
    const double before = phase.getPhase();
    phase.advance (rate * 1.5);
    EXPECT_FALSE (phase.isCorrecting());
    // One plain step at the new rate: a leftover share of the correction would show up as a
    // difference.
    EXPECT_NEAR (phase.getPhase(), before + 1.5 * rate, 1e-12);
}

TEST_F (HostSyncedPhaseTest, UnusableHostPositionKeepsRunningFree)
{
    phase.setPhase (0.25);
    hostAt (1.0, true);
    // Set after hostAt with the start flag raised, so a usable position would have moved the phase
    // to -1. A non-finite value must not get into the phase, since later steps add to it and could
    // not bring it back.
    transport.samplesPerTwoBeats = std::numeric_limits<double>::infinity();
    phase.syncToHost (transport, rate, 1);
    EXPECT_DOUBLE_EQ (phase.getPhase(), 0.25);
    EXPECT_TRUE (std::isfinite (phase.advance (rate)));
}
