// The delay memory each type's row declares is what its pair really takes from the pool: the slot sizes
// and touches its pool from these figures.
#include "core/TransportInfo.h"
#include "dsp/filters/DelayMemoryPool.h"
#include "dsp/slots/FilterBindings.h"

#include <gtest/gtest.h>

namespace
{
struct Rate
{
    int voiceFactor;
    double sampleRate;
};

constexpr Rate rates[] = { { 4, 44100.0 }, { 4, 48000.0 }, { 2, 96000.0 }, { 8, 44100.0 }, { 2, 22050.0 } };

/** Doubles a freshly built pair of the row takes when its lines are allocated as the slot does it. */
int measure (const FilterClassBinding& row, const Rate& r)
{
    double values[2][10] {};
    FilterBuildContext c;
    for (int ch = 0; ch < 2; ++ch)
    {
        auto& v = c.channel[ch];
        double* p = values[ch];
        v.input = &p[0];
        v.output = &p[1];
        v.cutoffKnob = &p[2];
        v.cutoffBipolar = &p[3];
        v.cutoffNormalised = &p[4];
        v.resonance = &p[5];
        v.sliderA = &p[6];
        v.sliderB = &p[7];
        v.sliderC = &p[8];
        v.sliderD = &p[9];
    }
    const double quarter = 0.25, minusOne = -1.0;
    c.reverbQuarter = &quarter;
    c.reverbMinusOne = &minusOne;
    TransportInfo transport;
    c.transport = &transport;

    const int declared = filterbindings::delayMemoryFor (&row, r.voiceFactor, r.sampleRate);
    DelayMemoryPool pool;
    DelayMemoryPool::Block block;
    EXPECT_TRUE (block.allocate (declared + 4096)); // room to spare: a larger take would show
    pool.adopt (block);

    const int factor = filterbindings::effectiveFactor (row.oversamplingPolicy, r.voiceFactor);
    auto pair = row.build (c);
    for (auto* f : { pair.left.get(), pair.right.get() })
    {
        f->setDelayPool (&pool);
        f->reset();
        f->prepare (256, factor, r.sampleRate);
    }
    pair.left->allocateDelayLines (factor, r.sampleRate);
    pair.right->allocateDelayLines (factor, r.sampleRate);
    return pool.used;
}
} // namespace

TEST (DelayMemoryNeeds, EveryPoolTypeTakesWhatItsRowDeclares)
{
    int poolTypes = 0;
    for (int i = 0; i < filterbindings::tableSize(); ++i)
    {
        const auto& row = filterbindings::table()[i];
        if (! row.usesDelayPool)
        {
            EXPECT_EQ (filterbindings::delayMemoryFor (&row, 4, 48000.0), 0) << row.className;
            continue;
        }
        ++poolTypes;
        for (const auto& r : rates)
        {
            const int declared = filterbindings::delayMemoryFor (&row, r.voiceFactor, r.sampleRate);
            EXPECT_GT (declared, 0) << row.className;
            EXPECT_EQ (measure (row, r), declared) << row.className << " x" << r.voiceFactor << " at " << r.sampleRate;
            EXPECT_LE (declared, filterbindings::largestDelayMemory (filterbindings::table(), filterbindings::tableSize(),
                                                                     r.voiceFactor, r.sampleRate));
        }
    }
    EXPECT_EQ (poolTypes, 10); // combs 24-27, reverb, amp, four tempo delays
}

TEST (DelayMemoryNeeds, FiguresAtTheDefaultQuality)
{
    const auto need = [] (int type, int factor, double rate)
    { return filterbindings::delayMemoryFor (filterbindings::find (type), factor, rate); };
    const auto largest = [] (int factor, double rate)
    { return filterbindings::largestDelayMemory (filterbindings::table(), filterbindings::tableSize(), factor, rate); };

    // The reverb runs at the host rate: 23 s of pre-delay and 27 lines of 1.5 s per channel.
    EXPECT_EQ (need (35, 4, 48000.0), 2 * (23 * 48000 + 5) + 2 * 27 * (72000 + 5));
    EXPECT_EQ (need (35, 2, 96000.0), 2 * (23 * 96000 + 5) + 2 * 27 * (144000 + 5));
    // 25 seconds per channel at four times 48 kHz; the reverse delay's two 12.5-second lines are the
    // largest need at that rate.
    EXPECT_EQ (need (45, 4, 48000.0), 2 * (25 * 4 * 48000 + 5));
    EXPECT_EQ (largest (4, 48000.0), 4 * (25 * 2 * 48000 + 5));
    EXPECT_EQ (largest (4, 48000.0), need (46, 4, 48000.0));
    // At factor 2 and below the reverb is the largest.
    EXPECT_EQ (largest (2, 96000.0), need (35, 2, 96000.0));
    EXPECT_EQ (largest (1, 44100.0), need (35, 1, 44100.0));
    EXPECT_EQ (need (0, 4, 48000.0), 0);
    EXPECT_EQ (need (34, 4, 48000.0), 0); // the spring owns its lines
}
