#pragma once

#include "CombTestSignals.h"
#include "PairBinding.h"

#include "dsp/filters/DelayMemoryPool.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

/** Renders noise, a sweep, an impulse and silence through a filter pair at every rate and factor for a list
    of settings, checking for NaN/inf, runaway and silence. */
namespace combtest
{
struct Setting
{
    double cutoffKnob = 0.5, resonance = 0.0, a = 0.0, b = 0.0, c = 0.0, d = 0.0;
};

/** A bound filter pair. Subclasses own the two filters (and a delay pool when they need one). */
struct PairUnderTest
{
    virtual ~PairUnderTest() = default;
    virtual FilterBaseClass& left() = 0;
    virtual FilterBaseClass& right() = 0;
    /** The builder's steps plus the slot's allocation after the switch. */
    virtual void prepare (double sampleRate, int factor) { FilterRig::preparePair (left(), right(), sampleRate, factor); }
    virtual void transportStart()
    {
        left().playStateChanged (true);
        right().playStateChanged (true);
    }
    /** The factor the slot runs the type at (the reverb forces 1). */
    virtual int effectiveFactor (int factor) const { return factor; }

    void apply (const Setting& s, double sampleRate, int factor)
    {
        rig.setCutoffKnob (s.cutoffKnob, sampleRate, factor);
        rig.setResonance (s.resonance);
        rig.setSliders (s.a, s.b, s.c, s.d);
    }

    juce::AudioBuffer<double> run (const juce::AudioBuffer<double>& in, int factor)
    {
        return rig.run (left(), right(), in, factor);
    }

    FilterRig rig;
};

/** A pair whose lines come from a pool sized to what the pair needs (the slot's own bank size is far larger at
    high rates and factors). */
struct PooledPair : PairUnderTest
{
    /** Doubles per bank the pair needs at this rate and factor. */
    virtual long long capacityFor (double sampleRate, int factor) const = 0;

    void prepare (double sampleRate, int factor) override
    {
        left().setDelayPool (&pool);
        right().setDelayPool (&pool);
        FilterRig::preparePair (left(), right(), sampleRate, factor);
        DelayMemoryPool::Block block;
        ASSERT_TRUE (block.allocate ((int) capacityFor (sampleRate, factor)));
        pool.adopt (block);
        left().allocateDelayLines (factor, sampleRate);
        right().allocateDelayLines (factor, sampleRate);
    }

    void transportStart() override
    {
        pool.switchBank();
        PairUnderTest::transportStart();
    }

    /** Doubles for `lines` lines of `seconds` each, for both instances. */
    static long long linesFor (int lines, double seconds, double sampleRate, int factor)
    {
        return 2LL * lines * ((long long) (factor * sampleRate * seconds) + 5);
    }

    DelayMemoryPool pool;
};

/** A pair of one filter class bound to the rig by pairbinding::bindChannel; Base is PairUnderTest or PooledPair.
    Pairs that link their two instances do so in their own constructor. */
template <class Filter, class Base = PairUnderTest>
struct BoundPair : Base
{
    BoundPair()
    {
        pairbinding::bindChannel (l, this->rig.left);
        pairbinding::bindChannel (r, this->rig.right);
    }
    FilterBaseClass& left() override { return l; }
    FilterBaseClass& right() override { return r; }
    Filter l, r;
};

/** At 500 Hz, factor 2 and resonance 1.2 a short impulse starts a ring that must last a second
    (self-oscillation) and stay under 2.5 (held by the loop's quintic clipper). Returns the render. */
inline juce::AudioBuffer<double> expectFullResonanceRingsBounded (PairUnderTest& p, double sampleRate, double sliderA)
{
    p.prepare (sampleRate, 2);
    p.rig.setCutoffHz (500.0, sampleRate, 2);
    p.rig.setResonance (1.2);
    p.rig.setSliders (sliderA, 0.0, 0.0, 0.0);
    const auto out = p.run (concat (impulse (16, 0.5), silence ((int) sampleRate)), 2);
    const int n = out.getNumSamples();
    EXPECT_GT (rms (out, 0, n - 4800, n), 0.05) << "self-oscillates";
    EXPECT_LT (peak (out), 2.5) << "held by the quintic clipper";
    return out;
}

struct StressOptions
{
    int samples = 768;
    double peakLimit = 8.0;
    /** Types that ring on at high resonance do not have to decay in the silence that follows. */
    bool mayRing = false;
    std::vector<double> rates { std::begin (combtest::rates), std::end (combtest::rates) };
    std::vector<int> factors { std::begin (combtest::factors), std::end (combtest::factors) };
    /** Re-prepare one pair for every rate and factor (a transport start clears it) instead of building one
        per case: for types whose construction is costly. */
    bool reusePair = false;
};

inline void stressPair (const std::function<std::unique_ptr<PairUnderTest>()>& make, const std::vector<Setting>& settings,
                        const StressOptions& options = {})
{
    const int n = options.samples;
    std::unique_ptr<PairUnderTest> pair;
    for (double sampleRate : options.rates)
        for (int requested : options.factors)
        {
            if (pair == nullptr || ! options.reusePair)
                pair = make();
            const int factor = pair->effectiveFactor (requested);
            pair->prepare (sampleRate, factor);
            if (options.reusePair)
                pair->transportStart();

            // A fresh pair fed silence stays silent.
            pair->apply (settings.front(), sampleRate, factor);
            const auto quiet = pair->run (silence (n / 2), factor);
            EXPECT_LT (peak (quiet), 1e-12) << "silence at " << sampleRate << " x" << factor;

            const auto sweepIn = sweep (n, sampleRate);
            for (size_t s = 0; s < settings.size(); ++s)
            {
                SCOPED_TRACE (testing::Message() << sampleRate << " Hz x" << factor << " setting " << s);
                pair->apply (settings[s], sampleRate, factor);
                const auto swept = pair->run (sweepIn, factor);
                ASSERT_TRUE (allFinite (swept));
                EXPECT_LT (peak (swept), options.peakLimit);

                auto burst = concat (noise (n, (int) s + 1), impulse (n));
                const auto out = pair->run (concat (burst, silence (n)), factor);
                ASSERT_TRUE (allFinite (out));
                EXPECT_LT (peak (out), options.peakLimit);

                // Loud and hostile input: clipped loops stay bounded and recover.
                auto loud = noise (n / 4, 99, 1.0e5);
                loud.setSample (0, 3, std::numeric_limits<double>::quiet_NaN());
                loud.setSample (1, 5, std::numeric_limits<double>::infinity());
                pair->run (loud, factor);
                pair->transportStart();
                const auto after = pair->run (concat (noise (n / 2, 3), silence (n)), factor);
                ASSERT_TRUE (allFinite (after)) << "no recovery after a NaN burst and a transport start";
                EXPECT_LT (peak (after), options.peakLimit);
                if (! options.mayRing)
                {
                    const int len = after.getNumSamples();
                    EXPECT_LE (peak (after, len - n / 4, len), peak (after, 0, n / 2) + 1e-9) << "tail grows in silence";
                }
            }
        }
}
} // namespace combtest
