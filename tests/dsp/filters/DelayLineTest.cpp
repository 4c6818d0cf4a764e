/*
 * Exercises the pool-backed delay line, the memory pool under it and the self-contained private
 * line by writing known signals and comparing reads with values worked out from them. A pooled
 * line needs a pool with an adopted block and then a length before it can hold samples; after a
 * bank switch it has to take its memory again. Ramps are used often, because a read at delay d
 * then equals the newest value minus d. The held, paired and combined write-and-read forms are
 * checked against the plain reads, down to the last bit.
 */
#include "dsp/filters/DelayLine.h"
#include "dsp/filters/PrivateDelayLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Third-order Lagrange value through four equally spaced samples at fraction t from y1 toward y2
// (y0 newest): the reference for fractional reads.
double lagrange (double y0, double y1, double y2, double y3, double t)
{
    // At t = 1 the weights leave only y1 and at t = 0 only y2, so t is one minus the fractional
    // part of the delay: delay 1.25 is read with t = 0.75. At t = 0.5 they are -0.0625, 0.5625,
    // 0.5625 and -0.0625, which sum to 1.
    const double w0 = (t + 1) * t * (t - 1) / 6.0;
    const double w1 = -0.5 * t * (t + 1) * (t - 2);
    const double w2 = 0.5 * (t + 1) * (t - 1) * (t - 2);
    const double w3 = -t * (t - 1) * (t - 2) / 6.0;
    return w0 * y0 + w1 * y1 + w2 * y2 + w3 * y3;
}

// Gives each test a new pool of 4096 doubles per bank and one line attached to it, but without a
// length. Tests call allocate themselves, since the length sets the largest delay.
struct PoolFixture : ::testing::Test
{
    void SetUp() override
    {
        DelayMemoryPool::Block block;
        ASSERT_TRUE (block.allocate (4096));
        // Stale data behind the lines: reads must never see it.
        for (int i = 0; i < 4096; ++i)
            block.data[i] = 1000.0 + i;
        // The fill has to come first: adopt takes the block over and leaves an empty one behind
        // when the pool had none before.
        pool.adopt (block);
        line.setPool (&pool);
    }

    // Declared before the line so that it is destroyed after it; the line is given a pointer to
    // this pool.
    DelayMemoryPool pool;
    DelayLine line;
};
} // namespace

TEST_F (PoolFixture, FreshLineReadsSilenceOverStaleMemory)
{
    line.allocate (64);
    line.write (1.0);
    line.write (2.0);
    line.write (3.0);
    // Three writes put 3, 2 and 1 at delays 0, 1 and 2. Delay 3 is the first position before the
    // first write and must read 0, not the 1000 or more that lies in the memory.
    EXPECT_DOUBLE_EQ (line.readFractional (5.0), 0.0);
    EXPECT_DOUBLE_EQ (line.readFractional (3.0), 0.0);
    EXPECT_DOUBLE_EQ (line.readFractional (2.0), 1.0);
    EXPECT_DOUBLE_EQ (line.readFractional (30.7), 0.0);

    // A line with no writes at all has no newest sample, so even delay 0 must be silent.
    DelayLine untouched;
    untouched.setPool (&pool);
    untouched.allocate (64);
    EXPECT_DOUBLE_EQ (untouched.readFractional (0.0), 0.0);
    EXPECT_DOUBLE_EQ (untouched.readFractional (0.5), 0.0);
}

TEST_F (PoolFixture, WholeDelaysAreExactAndFractionsInterpolate)
{
    line.allocate (32);
    std::vector<double> x;
    for (int n = 0; n < 100; ++n) // wraps the 32-sample line three times
    {
        x.push_back (std::sin (0.3 * n) + 0.01 * n);
        line.write (x.back());
        const int newest = n;
        // The range stops at 27 because the largest delay is the length less 5, here 32 - 5. It
        // also stops at the number of older samples, as earlier positions would read 0.
        for (int d = 0; d <= std::min (newest, 27); ++d)
            ASSERT_DOUBLE_EQ (line.readFractional ((double) d), x[(size_t) (newest - d)]) << n << " " << d;

        if (newest >= 4)
        {
            // Delay 1.25 interpolates between x[n-1] and x[n-2] through x[n]..x[n-3].
            const double expected = lagrange (x[(size_t) newest], x[(size_t) newest - 1], x[(size_t) newest - 2],
                                              x[(size_t) newest - 3], 0.75);
            ASSERT_NEAR (line.readFractional (1.25), expected, 1e-12);
        }
    }
    EXPECT_TRUE (line.hasWrapped());
}

TEST_F (PoolFixture, HalfSampleDelayInFirstPassUsesNewestSample)
{
    line.allocate (64);
    for (double v : { 4.0, 3.0, 2.0, 1.0 })
        line.write (v);
    // Taps: newest (duplicated) 1, then 1, 2, 3: a linear ramp interpolates exactly.
    EXPECT_NEAR (line.readFractional (0.5), lagrange (1.0, 1.0, 2.0, 3.0, 0.5), 1e-12);
    EXPECT_DOUBLE_EQ (line.readFractional (0.0), 1.0);
    EXPECT_DOUBLE_EQ (line.readFractional (1.0), 2.0);
}

TEST_F (PoolFixture, SineAtFractionalDelayMatchesShiftedSine)
{
    line.allocate (256);
    const double w = 2.0 * M_PI * 0.01;
    for (int n = 0; n < 1000; ++n)
    {
        line.write (std::sin (w * n));
        // The wait lets the deepest read, 100.1, find all its taps written. For this sine the
        // cubic error is at most about 3 / 128 of w to the fourth power, roughly 4e-7, well inside
        // the tolerance.
        if (n > 200)
            for (double d : { 1.5, 3.3, 17.75, 100.1 })
                ASSERT_NEAR (line.readFractional (d), std::sin (w * (n - d)), 2e-5);
    }
}

TEST_F (PoolFixture, UnsafeDelaysAreClamped)
{
    line.allocate (40); // maxDelay 35
    for (int n = 0; n < 200; ++n)
        line.write ((double) n);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Too long a delay, infinity included, reads at the maximum, and NaN reads the newest sample.
    // For negative delays only a finite result is required. The ramp ends at 199, so delay 35
    // gives 164.
    EXPECT_DOUBLE_EQ (line.readFractional (1e9), line.readFractional (35.0));
    EXPECT_DOUBLE_EQ (line.readFractional (inf), line.readFractional (35.0));
    EXPECT_DOUBLE_EQ (line.readFractional (nan), line.readFractional (0.0));
    EXPECT_TRUE (std::isfinite (line.readFractional (-inf)));
    EXPECT_TRUE (std::isfinite (line.readFractional (-5.0)));
    EXPECT_TRUE (std::isfinite (line.readFractional (-0.5)));
    EXPECT_DOUBLE_EQ (line.readFractional (35.0), 199.0 - 35.0);
}

TEST_F (PoolFixture, HeldReadStaysClampedToANewLength)
{
    // readHeld keeps the weights of the previous call's delay; a new length must drop them.
    line.allocate (400);
    for (int n = 0; n < 500; ++n)
        line.write ((double) n);
    // This call leaves weights for delay 300 in the line. They would point far outside the 40
    // samples it gets next.
    EXPECT_DOUBLE_EQ (line.readHeld (300.0), 499.0 - 300.0);

    line.allocate (40); // maxDelay 35
    for (int n = 0; n < 100; ++n)
        line.write ((double) n);
    // The request is still 300, so a comparison of delays alone would not notice the change of
    // length. The first call has to work out clamped weights, giving 99 - 35 = 64, and the second
    // reuses them.
    EXPECT_DOUBLE_EQ (line.readHeld (300.0), 99.0 - 35.0);
    EXPECT_DOUBLE_EQ (line.readHeld (300.0), 99.0 - 35.0);
    line.write (100.0);
    EXPECT_DOUBLE_EQ (line.readHeld (300.0), 100.0 - 35.0); // same delay, new write position
    // Changing the delay must replace the held weights as well: 100 - 2.5 = 97.5.
    EXPECT_DOUBLE_EQ (line.readHeld (2.5), 100.0 - 2.5);
}

TEST_F (PoolFixture, BankSwitchAndRetakeClearsEveryLine)
{
    DelayLine other;
    other.setPool (&pool);
    line.allocate (100);
    other.allocate (100);
    for (int n = 0; n < 300; ++n)
    {
        line.write (1.0);
        other.write (2.0);
    }
    // Two lines of 100 come out of the same bank, so the pool counts 200 doubles and two lines.
    EXPECT_EQ (pool.used, 200);
    EXPECT_EQ (pool.lineCount, 2);

    pool.switchBank();
    EXPECT_EQ (pool.activeBank, 1);
    EXPECT_EQ (pool.used, 0);
    // After the switch each line must take memory again, because the pool hands out space in the
    // new bank from the start. Both then read silence up to their maximum delay of 95, although
    // they were full of ones and twos.
    line.takeMemory();
    other.takeMemory();
    for (double d : { 0.0, 1.0, 50.0, 95.0 })
    {
        EXPECT_DOUBLE_EQ (line.readFractional (d), 0.0);
        EXPECT_DOUBLE_EQ (other.readFractional (d), 0.0);
    }
    line.write (5.0);
    EXPECT_DOUBLE_EQ (line.readFractional (0.0), 5.0);
    EXPECT_DOUBLE_EQ (line.readFractional (1.0), 0.0);
}

TEST_F (PoolFixture, UnchangedLengthKeepsTheBuffer)
{
    // The length is factor times rate times seconds plus 5: 2 * 100 * 1 + 5 = 205, which leaves a
    // maximum delay of 200.
    line.allocate (DelayLine::lengthFor (2, 100.0, 1.0));
    EXPECT_EQ (line.getLength(), 205);
    EXPECT_DOUBLE_EQ (line.getMaxDelay(), 200.0);
    line.write (7.0);
    double* before = line.getBuffer();
    // Asking for the length the line already has must neither move nor clear it, so the 7 written
    // before is still the newest sample.
    line.allocate (205);
    EXPECT_EQ (line.getBuffer(), before);
    EXPECT_DOUBLE_EQ (line.readFractional (0.0), 7.0);
}

TEST_F (PoolFixture, LineWithoutRoomIsSilentAndSafe)
{
    // The bank holds 4096 doubles, so the line gets no memory. Writes are then dropped and reads
    // return 0, just as for a line that has no pool.
    line.allocate (5000); // more than the bank holds
    EXPECT_FALSE (line.hasMemory());
    line.write (1.0);
    EXPECT_DOUBLE_EQ (line.readFractional (0.0), 0.0);

    DelayLine noPool;
    noPool.allocate (64);
    noPool.write (1.0);
    EXPECT_DOUBLE_EQ (noPool.readFractional (3.0), 0.0);
}

TEST (DelayMemoryPool, SwitchResetsMarkOfBankLeft)
{
    DelayMemoryPool pool;
    DelayMemoryPool::Block block;
    ASSERT_TRUE (block.allocate (16));
    pool.adopt (block);
    EXPECT_EQ (block.capacity, 0); // nothing was installed before
    pool.bankMarks[0] = 3;
    pool.bankMarks[1] = 4;
    ASSERT_NE (pool.take (10), nullptr);
    // Ten of the 16 doubles are gone, so a second ten does not fit and the request returns null.
    EXPECT_EQ (pool.take (10), nullptr);
    pool.switchBank();
    // Only the mark of the bank being left goes back to 0; the mark of the bank being entered
    // keeps its 4.
    EXPECT_EQ (pool.bankMarks[0], 0);
    EXPECT_EQ (pool.bankMarks[1], 4);
    EXPECT_EQ (pool.otherBank, 0);
    // A request for the full 16 succeeds from the first address of the new bank, so the earlier
    // take does not count against it.
    EXPECT_EQ (pool.take (16), pool.banks[1]);
}

TEST (PrivateDelayLine, ReadsLikeThePoolLine)
{
    PrivateDelayLine p;
    for (int n = 0; n < 10; ++n)
        p.write ((double) n);
    // The ramp 0 to 9 makes a read at delay d equal 9 - d. Delay 20 lies before the first write
    // and is silent, and NaN counts as delay 0.
    EXPECT_DOUBLE_EQ (p.readFractionalCubic (0.0), 9.0);
    EXPECT_DOUBLE_EQ (p.readFractionalCubic (4.0), 5.0);
    EXPECT_NEAR (p.readFractionalCubic (2.5), 6.5, 1e-12); // a ramp interpolates exactly
    EXPECT_DOUBLE_EQ (p.readFractionalCubic (20.0), 0.0);
    EXPECT_DOUBLE_EQ (p.readFractionalCubic (std::numeric_limits<double>::quiet_NaN()), 9.0);
    EXPECT_TRUE (std::isfinite (p.readFractionalCubic (1e12)));
}

TEST (PrivateDelayLine, ClearSwapsOnlyAfterWrites)
{
    PrivateDelayLine p;
    // With nothing written there is nothing to clear, so repeated calls stay on bank 0.
    p.clear();
    p.clear();
    EXPECT_EQ (p.getActiveBank(), 0);

    for (int n = 0; n < 1000; ++n)
        p.write (1.0);
    p.clear();
    EXPECT_EQ (p.getActiveBank(), 1);
    // The bank just left is dirty from its first sample, while the one now in use is zero
    // throughout.
    EXPECT_EQ (p.getZeroedUpTo (0), 0);
    EXPECT_EQ (p.getZeroedUpTo (1), PrivateDelayLine::bankSize);
    for (double d : { 0.0, 1.0, 500.0, 65000.0 })
        EXPECT_DOUBLE_EQ (p.readFractionalCubic (d), 0.0);
    // Each read also zeroes one chunk of the idle bank, so the four reads above have cleared four
    // chunks.
    EXPECT_EQ (p.getZeroedUpTo (0), 4 * PrivateDelayLine::zeroChunk);

    // 3,121 reads zero the idle bank completely; swapping back finds it silent.
    for (int n = 0; n < 3121; ++n)
        p.readFractionalCubic (0.0);
    EXPECT_EQ (p.getZeroedUpTo (0), PrivateDelayLine::bankSize);
    // One write is needed for the next clear to swap at all. Bank 0 then comes back into use, and
    // delay 999 reaches as far back as the oldest of the 1,000 ones it once held.
    p.write (3.0);
    p.clear();
    EXPECT_EQ (p.getActiveBank(), 0);
    EXPECT_DOUBLE_EQ (p.readFractionalCubic (0.0), 0.0);
    EXPECT_DOUBLE_EQ (p.readFractionalCubic (999.0), 0.0);
}

TEST_F (PoolFixture, PairReadMatchesTwoReadsBitForBit)
{
    DelayLine other;
    other.setPool (&pool);
    line.allocate (100);
    other.allocate (100);
    double a = 0.0, b = 0.0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Weights kept per delay across the checks (the pair's and each line's), as a delay type keeps them.
    DelayLine::HeldWeights heldPair[13], heldA[13], heldB[13], heldAll[13], heldSteady[13];
    // The set covers both zeros, fractions, the maximum delay of 95 for 100 samples, values above
    // and below the range, and NaN. Slot k of each weight array belongs to delay k, so every later
    // check meets weights kept from the one before.
    const double delays[13] { 0.0, -0.0, 0.25, 1.0, 2.5, 17.731, 48.5, 94.9, 95.0, 500.0, -0.999, -3.0, nan };
    // Takes readFractional as the reference and compares every other form of read with it. A
    // failed ASSERT here leaves only the lambda, so the test goes on to the next stage.
    const auto check = [&] (const char* when, bool steady)
    {
        // The steady pair read takes lines that wrapped in step, and only those.
        ASSERT_EQ (DelayLine::steadyInStep (line, other), steady) << when;
        double allA[13], allB[13];
        ASSERT_TRUE (DelayLine::readHeldPairs (line, other, delays, heldAll, 13, allA, allB)) << when;
        int k = 0;
        for (double d : delays)
        {
            const double expectA = line.readFractional (d), expectB = other.readFractional (d);
            // Bytes are compared because == would treat 0.0 and -0.0 as equal and could not match
            // a NaN with itself.
            const auto same = [&] (double got, double expected, const char* read)
            { EXPECT_EQ (std::memcmp (&got, &expected, sizeof got), 0) << when << " " << read << " " << d; };
            ASSERT_TRUE (DelayLine::readFractionalPair (line, other, d, a, b)) << when << " " << d;
            same (a, expectA, "pair");
            same (b, expectB, "pair");
            ASSERT_TRUE (DelayLine::readHeldPair (line, other, d, heldPair[k], a, b)) << when << " " << d;
            same (a, expectA, "held pair");
            same (b, expectB, "held pair");
            same (line.readHeldWith (heldA[k], d), expectA, "held");
            same (other.readHeldWith (heldB[k], d), expectB, "held");
            same (allA[k], expectA, "held pairs");
            same (allB[k], expectB, "held pairs");
            if (steady)
            {
                DelayLine::readSteadyPair (line, other, line.heldWeights (heldSteady[k], d), a, b);
                same (a, expectA, "steady pair");
                same (b, expectB, "steady pair");
            }
            ++k;
        }
    };
    const auto fill = [&] (int n)
    {
        for (int i = 0; i < n; ++i)
        {
            line.write (std::sin (0.37 * i));
            other.write (-std::cos (0.21 * i));
        }
    };
    check ("empty", false);
    fill (1);
    check ("one write", false);
    fill (49);
    check ("first pass", false);
    fill (200);
    check ("wrapped", true);
    // The lines are 100 long, so 100 single writes take the write position round once.
    for (int i = 0; i < 100; ++i) // every write position, so the steady taps cross the buffer's end
    {
        fill (1);
        check ("wrapped, stepping", true);
    }

    // The maximum delay falls to 85, so 94.9 is now clamped where it was not before. Both lines
    // change length and are filled alike, which brings them back into step.
    other.allocate (90); // a new length: the kept weights must follow its maximum delay
    line.allocate (90);
    fill (150);
    check ("new length", true);

    // Both lines have wrapped, but their write positions differ by one, so every pair read must
    // refuse by returning false.
    line.write (0.5); // one write apart
    EXPECT_FALSE (DelayLine::steadyInStep (line, other));
    EXPECT_FALSE (DelayLine::readFractionalPair (line, other, 3.5, a, b));
    EXPECT_FALSE (DelayLine::readHeldPair (line, other, 3.5, heldPair[0], a, b));
    double outA[13], outB[13];
    EXPECT_FALSE (DelayLine::readHeldPairs (line, other, delays, heldAll, 13, outA, outB));
    DelayLine none;
    // One line passed twice cannot be out of step with itself, so the refusal comes from having no
    // memory. The single held read returns 0 instead.
    EXPECT_FALSE (DelayLine::readFractionalPair (none, none, 3.5, a, b));
    EXPECT_FALSE (DelayLine::readHeldPair (none, none, 3.5, heldPair[0], a, b));
    EXPECT_EQ (none.readHeldWith (heldA[0], 3.5), 0.0);
}

TEST_F (PoolFixture, WriteThenReadHeldMatchesWriteAndReadHeld)
{
    // Through the first pass, the wrap and past it, with the delay held for stretches (the short path),
    // changed, clamped and NaN, and taps that wrap around the buffer's start.
    DelayLine other;
    other.setPool (&pool);
    line.allocate (100);
    other.allocate (100);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double delays[] = { 2.5, 17.731, 0.0, 94.9, 500.0, -0.999, nan, 3.25 };
    for (int i = 0; i < 450; ++i)
    {
        // Each delay is held for 23 writes, so a cycle of eight takes 184 and the loop runs more
        // than two. As 23 does not divide the length of 100, the changes fall at different write
        // positions from cycle to cycle.
        const double x = std::sin (0.37 * i), d = delays[(i / 23) % 8];
        line.write (x);
        const double expected = line.readHeld (d);
        // The combined call stores x before it reads, so at delay 0 it must return the sample just
        // passed in.
        const double got = other.writeThenReadHeld (x, d);
        ASSERT_EQ (std::memcmp (&got, &expected, sizeof got), 0) << "write " << i << " delay " << d;
    }
    EXPECT_TRUE (other.isSteady());
}
