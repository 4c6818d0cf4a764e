/*
 * Checks how tempo-synced modulators turn rate settings and the song position into a phase, then
 * how the step sequencer and the random generator use it. A phase runs from -1 to 1, so one cycle
 * is 2 units and an increment is 2 * cycles per sample. The generators read their settings through
 * pointers on process, so a test changes a local variable and calls process again. The transport's
 * tempo values must be derived before a generator uses them.
 */
#include "dsp/engine/RandomGenerator.h"
#include "dsp/engine/ShapeSequencerSmooth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
// updateTempoDerived comes last because it works from the values set before it. At 120 bpm a whole
// note lasts 2 s, so normalisedWholeNoteRate at 48 kHz is 2 * 0.5 / 48000.
void setTransport (TransportInfo& t, double rate, double bpm)
{
    t.setSampleRate (rate, 512);
    t.bpm = bpm;
    t.updateTempoDerived();
}
} // namespace

TEST (TempoSync, TableWrapAndHostPhase)
{
    const auto& table = temposync::rateTable();
    // Entries are cycles per whole note, used as factors on normalisedWholeNoteRate.
    EXPECT_DOUBLE_EQ (table[8], 1.0);
    EXPECT_DOUBLE_EQ (table[9], 1.5);
    EXPECT_DOUBLE_EQ (table[10], 4.0 / 3.0);
    EXPECT_DOUBLE_EQ (table[26], 64.0);
    EXPECT_STREQ (temposync::rateName (13), "1/4 d");

    // The upper end is excluded: 1.0 wraps to -1.0. NaN also ends at -1.0 and so cannot stay in
    // the phase.
    EXPECT_DOUBLE_EQ (temposync::wrap (1.0), -1.0);
    EXPECT_DOUBLE_EQ (temposync::wrap (1.5), -0.5);
    EXPECT_DOUBLE_EQ (temposync::wrap (-1.5), 0.5);
    EXPECT_DOUBLE_EQ (temposync::wrap (std::nan ("")), -1.0);

    // Host starts at bar 2.25 with one cycle per bar: phase -0.5.
    TransportInfo t;
    setTransport (t, 48000.0, 120.0);
    temposync::PhaseState p;
    p.transport = &t;
    p.increment = t.normalisedWholeNoteRate;
    t.isPlaying = true;
    t.started = true;
    t.wholeNotePosition = 2.25;
    // Only the fraction of the position counts: 0.25 of a cycle is 0.25 * 2 - 1 = -0.5.
    p.syncToHost (false);
    EXPECT_NEAR (p.phase, -0.5, 1e-9);
}

TEST (TempoSync, TempoPositionPicksTheDivisionWithinTheTable)
{
    TransportInfo t;
    setTransport (t, 48000.0, 120.0);
    temposync::PhaseState p;
    p.transport = &t;
    const auto& table = temposync::rateTable();

    struct Case
    {
        double position;
        int index;
    };
    // The index is the position times 26, rounded down: 0.34 gives 8.84 and so 8, 0.999 gives
    // 25.97 and so 25. Positions beyond either end take the end entry, and NaN takes the first.
    for (const auto& c : { Case { -0.5, 0 }, Case { 0.0, 0 }, Case { 0.34, 8 }, Case { 0.999, 25 }, Case { 1.0, 26 },
                           Case { 5.0e9, 26 }, Case { std::nan (""), 0 } })
        EXPECT_DOUBLE_EQ (p.tempoIncrement (c.position), table[(size_t) c.index] * t.normalisedWholeNoteRate) << c.position;

    // The random generator's tempo mode takes the same division.
    RandomGenerator rnd;
    rnd.prepare (48000.0);
    rnd.transport = &t;
    // 0.75 * 26 = 19.5, hence entry 19 below.
    double rate = 0.75;
    rnd.rate = &rate;
    rnd.process();
    EXPECT_DOUBLE_EQ (rnd.increment, table[19] * t.normalisedWholeNoteRate);
}

TEST (TempoSync, DriftIsCorrectedOverOneSecondAndSmallDriftSnaps)
{
    TransportInfo t;
    setTransport (t, 48000.0, 120.0);
    temposync::PhaseState p;
    p.prepare (48000.0);
    p.transport = &t;
    p.increment = t.normalisedWholeNoteRate;
    p.advance(); // take up the increment

    t.isPlaying = true;
    t.wholeNotePosition = 0.0;
    p.phase = temposync::wrap (p.hostPhase() - 0.2); // 0.2 behind the song
    const double start = p.phase;
    p.syncToHost (false);
    // A drift this large is spread over time instead of making the phase jump.
    ASSERT_TRUE (p.correcting);
    for (int i = 0; i < 48000; ++i)
        p.advance();
    EXPECT_FALSE (p.correcting);
    // Taking off the normal travel of 48000 increments leaves the extra distance covered by the
    // correction, which must equal the initial lag of 0.2.
    EXPECT_NEAR (temposync::wrap (p.phase - start - 48000 * p.increment), 0.2, 1e-6);

    // A drift inside one increment snaps at once.
    t.wholeNotePosition = 1.0;
    p.phase = temposync::wrap (p.hostPhase() + 0.5 * p.increment);
    p.syncToHost (false);
    EXPECT_FALSE (p.correcting);
    EXPECT_NEAR (p.phase, temposync::wrap (p.hostPhase()), 1e-12);

    // Retriggered modulators ignore the song.
    p.phase = 0.3;
    // Set again so that a host start is pending; the argument true must keep it from moving the
    // phase.
    t.started = true;
    p.syncToHost (true);
    EXPECT_DOUBLE_EQ (p.phase, 0.3);
}

TEST (ShapeSequencer, RatesSwingAndShapes)
{
    TransportInfo t;
    setTransport (t, 48000.0, 120.0);
    ShapeSequencerSmooth seq;
    seq.prepare (48000.0);
    seq.transport = &t;

    seq.process();
    EXPECT_NEAR (seq.increment, 2.0 * 0.5 / 48000.0, 1e-15) << "default rate 0.34 is one cycle per bar";

    // The sum of 1.1 is beyond the table, so the last entry, 64, applies.
    double rate = 0.5, mod = 0.6;
    seq.rate = &rate;
    seq.rateModulation = &mod;
    seq.process();
    EXPECT_NEAR (seq.increment, 64.0 * t.normalisedWholeNoteRate, 1e-15);

    ShapeSequencerSmooth freeSeq;
    freeSeq.prepare (44100.0);
    double tempoOff = 0.0, one = 1.0, minusTenth = -0.1, zero = 0.0;
    freeSeq.tempoSync = &tempoOff;
    freeSeq.rate = &one;
    freeSeq.rateModulation = &zero;
    freeSeq.process();
    EXPECT_NEAR (freeSeq.increment, 0.01, 1e-15);
    freeSeq.rateModulation = &minusTenth;
    freeSeq.process();
    EXPECT_NEAR (freeSeq.increment, 0.005, 1e-15);
    freeSeq.rateModulation = &zero;
    freeSeq.process();
    EXPECT_NEAR (freeSeq.increment, 0.01, 1e-15) << "the modulation moving back is followed";
}

TEST (ShapeSequencer, HardStepsHoldAndUnipolarMaps)
{
    ShapeSequencerSmooth seq;
    seq.prepare (44100.0);
    // With a length of 4 only the first four steps play; unipolar maps their -1 and 1 to 0 and 1.
    double steps[16] = { -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1 };
    double len = 4.0, shape = 0.0, tempoOff = 0.0, rate = 0.5, unipolar = 1.0;
    seq.steps = steps;
    seq.length = &len;
    seq.shape = &shape;
    seq.tempoSync = &tempoOff;
    seq.rate = &rate;
    seq.unipolar = &unipolar;

    // rate 0.5: 0.000625 per sample -> 3200 samples per cycle, 800 per step.
    double last = 0.0;
    std::set<int> levels;
    for (int i = 0; i < 3200; ++i)
    {
        last = seq.process();
        if (i % 800 == 790) // near the end of each step the smoothed output sits on the step value
            levels.insert ((int) std::lround (last));
        EXPECT_GE (last, -1e-9);
        EXPECT_LE (last, 1.0 + 1e-9);
    }
    EXPECT_EQ (levels, (std::set<int> { 0, 1 }));

    // The shape moved in place to decaying pulses: each step falls to near 0 before its end.
    shape = 1.0;
    // The first loop ran exactly one cycle, so i % 800 is still aligned with the steps.
    for (int i = 0; i < 3200; ++i)
    {
        last = seq.process();
        if (i % 800 == 790)
            EXPECT_LT (last, 0.1) << i;
    }
}

TEST (RandomGenerator, RangesCountsAndOwnSequence)
{
    TransportInfo t;
    setTransport (t, 44100.0, 120.0);
    RandomGenerator rnd;
    rnd.prepare (44100.0);
    rnd.transport = &t;
    // A fixed seed makes the draws repeatable, so the count of distinct subdivisions below does
    // not vary between runs.
    rnd.seed (42);
    double tempoOff = 0.0, rate = 0.8, division = 4.0, rhythm = 1.0, unipolar = 0.0, range = 1.0;
    rnd.tempoSync = &tempoOff;
    rnd.rate = &rate;
    rnd.division = &division;
    rnd.rhythm = &rhythm;
    rnd.unipolar = &unipolar;
    rnd.range = &range;

    std::set<int> counts;
    for (int i = 0; i < 200000; ++i)
    {
        const double y = rnd.process();
        ASSERT_GE (y, -0.5);
        ASSERT_LE (y, 0.5);
        counts.insert (*rnd.subdivisionOut);
    }
    // The permitted subdivisions are 1 and the primes up to 17.
    for (int c : counts)
        EXPECT_TRUE (c == 1 || c == 2 || c == 3 || c == 5 || c == 7 || c == 11 || c == 13 || c == 17) << c;
    EXPECT_GT (counts.size(), 4u);

    range = 0.0;
    // Forces a new draw, so that the next output reflects the zero range and not a value held from
    // before.
    rnd.retriggerNow();
    EXPECT_EQ (rnd.process(), 0.0);

    // Quantised to octaves: every held value lands on a whole quantiser octave.
    double quantize = 24.0;
    range = 1.0;
    rnd.quantize = &quantize;
    for (int i = 0; i < 50; ++i)
    {
        rnd.retriggerNow();
        rnd.process();
        // Maps the held value from -1..1 to 0..10 octaves: 0.4 becomes 7. One octave is thus a
        // step of 0.2.
        const double m = (rnd.heldValue + 1.0) * 5.0;
        EXPECT_NEAR (m, std::round (m), 1e-9);
    }

    // Two generators with different seeds draw different sequences.
    RandomGenerator a, b;
    a.seed (1);
    b.seed (2);
    EXPECT_NE (a.nextFraction(), b.nextFraction());
}
