// Every type id through the slot with the real builder table: the class built, its wiring, and
// stability through the slot at every rate and factor.
#include "SlotFixture.h"

#include "dsp/filters/AmpEq.h"
#include "dsp/filters/ContraryBPF.h"
#include "dsp/filters/EvilFilter.h"
#include "dsp/filters/GranularTempoDelay.h"
#include "dsp/filters/HighpassComb.h"
#include "dsp/filters/MiniSkeld.h"
#include "dsp/filters/MultiButterworth.h"
#include "dsp/filters/MultiChebyshev.h"
#include "dsp/filters/MultiDoubleChebyshev.h"
#include "dsp/filters/MultiEq.h"
#include "dsp/filters/MultiExtremeChebyshev.h"
#include "dsp/filters/MultiLadder4.h"
#include "dsp/filters/MultiPhaser.h"
#include "dsp/filters/MultiSVF.h"
#include "dsp/filters/NestedAllpassPhaser.h"
#include "dsp/filters/NestedComb.h"
#include "dsp/filters/PingPongDelay.h"
#include "dsp/filters/PitchDelay.h"
#include "dsp/filters/ResonantDecimator.h"
#include "dsp/filters/ReverseDelay.h"
#include "dsp/filters/SpringComb.h"
#include "dsp/filters/StableComb.h"
#include "dsp/filters/StringComb.h"
#include "dsp/filters/VowelFilter.h"
#include "dsp/filters/ZFPeakingShelf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#if defined(__linux__)
#include <sys/resource.h>
#endif

namespace
{
using Check = bool (*) (FilterBaseClass*, FilterBaseClass*);

// R defaults to L because most classes serve both channels; MiniSkeld is the entry that passes
// two. A null pointer fails the cast and so counts as a mismatch, not a crash.
template <typename L, typename R = L>
bool isPair (FilterBaseClass* l, FilterBaseClass* r)
{
    return dynamic_cast<L*> (l) != nullptr && dynamic_cast<R*> (r) != nullptr;
}

/** Which value the class reads as its cutoff. */
enum class CutoffForm
{
    normalised,
    bipolar,
    knob
};

// Turns a pointer to member into a plain function, so that rows for unrelated classes fit one
// table type. The static_cast does no checking: call it only after the row's check has passed.
template <typename F, const double* F::*member>
const double* cutoffOf (FilterBaseClass* f)
{
    return static_cast<F*> (f)->*member;
}

// One row states what the slot must build for an id and how that class is wired. A null cutoff
// skips the cutoff comparison, and delay relaxes the demand that the tail has decayed.
struct Expected
{
    int id;
    const char* name;
    Check check;
    bool usesPool;
    CutoffForm form;
    const double* (*cutoff) (FilterBaseClass*); // the bound cutoff pointer, where the class exposes one
    bool delay;                                 // output is the delayed signal only
};

// Ids below 64 without a row are expected to run BlankFilter, so a new class needs its row here or
// EveryTypeIdRunsItsClassStablyThroughTheSlot fails on its name.
const Expected expectedTypes[] = {
    { 0, "MultiSVF", isPair<MultiSVF>, false, CutoffForm::normalised, cutoffOf<MultiSVF, &MultiSVF::cutoff>, false },
    { 1, "MultiLadder4", isPair<MultiLadder4>, false, CutoffForm::normalised, cutoffOf<MultiLadder4, &MultiLadder4::cutoff>, false },
    { 2, "EvilFilter", isPair<EvilFilter>, false, CutoffForm::normalised, nullptr, false },
    { 3, "MultiButterworth", isPair<MultiButterworth>, false, CutoffForm::normalised, cutoffOf<MultiButterworth, &MultiButterworth::cutoff>, false },
    { 4, "MultiExtremeChebyshev", isPair<MultiExtremeChebyshev>, false, CutoffForm::normalised, cutoffOf<MultiExtremeChebyshev, &MultiExtremeChebyshev::cutoff>, false },
    { 6, "MultiEq", isPair<MultiEq>, false, CutoffForm::normalised, cutoffOf<MultiEq, &MultiEq::cutoff>, false },
    { 7, "ZFPeakingShelf", isPair<ZFPeakingShelf>, false, CutoffForm::normalised, cutoffOf<ZFPeakingShelf, &ZFPeakingShelf::cutoff>, false },
    { 8, "MultiChebyshev", isPair<MultiChebyshev>, false, CutoffForm::normalised, cutoffOf<MultiChebyshev, &MultiChebyshev::cutoff>, false },
    { 9, "MultiDoubleChebyshev", isPair<MultiDoubleChebyshev>, false, CutoffForm::normalised, cutoffOf<MultiDoubleChebyshev, &MultiDoubleChebyshev::cutoff>, false },
    { 10, "ContraryBPF", isPair<ContraryBPF>, false, CutoffForm::normalised, cutoffOf<ContraryBPF, &ContraryBPF::cutoff>, false },
    { 12, "VowelFilter", isPair<VowelFilter>, false, CutoffForm::normalised, cutoffOf<VowelFilter, &VowelFilter::cutoff>, false },
    { 16, "MultiPhaser", isPair<MultiPhaser>, false, CutoffForm::normalised, nullptr, false },
    { 19, "NestedAllpassPhaser", isPair<NestedAllpassPhaser>, false, CutoffForm::normalised, cutoffOf<NestedAllpassPhaser, &NestedAllpassPhaser::cutoff>, false },
    { 24, "StableComb", isPair<StableComb>, true, CutoffForm::normalised, cutoffOf<StableComb, &StableComb::cutoffNormalised>, false },
    { 25, "HighpassComb", isPair<HighpassComb>, true, CutoffForm::normalised, cutoffOf<HighpassComb, &HighpassComb::cutoffNormalised>, false },
    { 26, "NestedComb", isPair<NestedComb>, true, CutoffForm::normalised, cutoffOf<NestedComb, &NestedComb::cutoffNormalised>, false },
    { 27, "StringComb", isPair<StringComb>, true, CutoffForm::normalised, cutoffOf<StringComb, &StringComb::cutoffNormalised>, false },
    { 32, "ResonantDecimator", isPair<ResonantDecimator>, false, CutoffForm::normalised, cutoffOf<ResonantDecimator, &ResonantDecimator::cutoffNormalised>, false },
    { 34, "SpringComb", isPair<SpringComb>, false, CutoffForm::normalised, cutoffOf<SpringComb, &SpringComb::cutoffNormalised>, false },
    { 35, "MiniSkeld", isPair<MiniSkeldLeft, MiniSkeldRight>, true, CutoffForm::normalised, nullptr, false },
    { 36, "AmpEq", isPair<AmpEq>, true, CutoffForm::bipolar, cutoffOf<AmpEq, &AmpEq::cutoffPosition>, false },
    { 41, "GranularTempoDelay", isPair<GranularTempoDelay>, true, CutoffForm::knob, cutoffOf<GranularTempoDelay, &GranularTempoDelay::cutoffKnob>, true },
    { 42, "PingPongDelay", isPair<PingPongDelay>, true, CutoffForm::bipolar, cutoffOf<PingPongDelay, &PingPongDelay::cutoffPosition>, true },
    { 45, "PitchDelay", isPair<PitchDelay>, true, CutoffForm::bipolar, cutoffOf<PitchDelay, &PitchDelay::cutoffPosition>, true },
    { 46, "ReverseDelay", isPair<ReverseDelay>, true, CutoffForm::bipolar, cutoffOf<ReverseDelay, &ReverseDelay::cutoffPosition>, true },
};

// A null result is an answer, not an error: it means that the id passes the signal through.
const Expected* expectedFor (int id)
{
    for (const auto& e : expectedTypes)
        if (e.id == id)
            return &e;
    return nullptr;
}

/** Moderate settings: every class is stable and, except the delays' echoes, decays within a quarter second. */
void setModerate (SlotRig& rig)
{
    rig.storage.cutoff = 0.75;
    rig.storage.resonance = 0.3;
    for (int s = 0; s < 3; ++s)
        rig.storage.slider[s] = 0.5;
    rig.storage.slider[3] = 0.0;
}

// The first three sliders run from 0 to 1, the fourth from -1 to 1. The resonance of 1.2 is the
// highest ceiling; types with a ceiling of 1.0 clamp it.
void setExtremes (SlotRig& rig, bool high)
{
    rig.storage.cutoff = high ? 1.0 : 0.0;
    rig.storage.resonance = high ? 1.2 : 0.0;
    for (int s = 0; s < 3; ++s)
        rig.storage.slider[s] = high ? 1.0 : 0.0;
    rig.storage.slider[3] = high ? 1.0 : -1.0;
}

struct Peak
{
    double peak = 0.0;
    bool finite = true;

    void add (std::pair<double, double> y)
    {
        // Tracked apart from the peak because comparisons with NaN are false, so std::max can drop
        // a NaN without trace. Once false, the flag stays false.
        finite = finite && std::isfinite (y.first) && std::isfinite (y.second);
        peak = std::max ({ peak, std::abs (y.first), std::abs (y.second) });
    }
};

/** Renders n host samples of noise (an impulse first), or of silence when level is 0. */
Peak renderNoise (SlotRig& rig, int n, double level, std::mt19937& rng)
{
    std::uniform_real_distribution<double> u (-1.0, 1.0);
    Peak p;
    for (int i = 0; i < n; ++i)
    {
        // The impulse has opposite signs in the two channels, so a class that mixes them up or
        // sums them does not see identical inputs. At level 0 neither the impulse nor the
        // generator is used, which leaves the random sequence untouched by silent stretches.
        const double l = level == 0.0 ? 0.0 : (i == 0 ? 1.0 : level * u (rng));
        const double r = level == 0.0 ? 0.0 : (i == 0 ? -1.0 : level * u (rng));
        p.add (rig.sample (l, r));
    }
    return p;
}

// Far above any class's gain at unit input (the linear Brick Wall peaks at 1000 x its input at full
// resonance, swept through here by the smoothers), far below a runaway.
constexpr double runawayLimit = 1.0e4;

struct RateCase
{
    double rate;
    int factor;
};

// googletest finds this overload by its name and uses it to print the parameter in failure
// messages.
void PrintTo (const RateCase& c, std::ostream* os)
{
    *os << c.rate << " Hz x" << c.factor;
}

// Test names may hold only letters, digits and underscores here, so the rate is cut to an integer:
// 44100.0 with factor 2 becomes 44100Hz_x2.
std::string rateCaseName (const testing::TestParamInfo<RateCase>& info)
{
    return std::to_string ((int) info.param.rate) + "Hz_x" + std::to_string (info.param.factor);
}

class FilterSlotTypes : public testing::TestWithParam<RateCase>
{
};
} // namespace

// Each rate appears once and each factor once; the filters' own tests cover the full grid.
INSTANTIATE_TEST_SUITE_P (RatesAndFactors, FilterSlotTypes,
                          testing::Values (RateCase { 44100.0, 2 }, RateCase { 48000.0, 8 },
                                           RateCase { 96000.0, 4 }, RateCase { 192000.0, 1 }),
                          rateCaseName);

TEST_P (FilterSlotTypes, EveryTypeIdRunsItsClassStablyThroughTheSlot)
{
    const auto [rate, factor] = GetParam();
    // One rig runs through all ids, so each type takes over from the one before it, with that
    // type's pool memory and output already used.
    SlotRig rig (rate, factor, 64);
    std::mt19937 rng (11);
    // Whole samples per millisecond, rounded down: 44 at 44.1 kHz, so the stretches below are
    // slightly shorter than their names say.
    const int ms = (int) (rate / 1000.0);

    for (int id = 0; id < 64; ++id)
    {
        SCOPED_TRACE ("type id " + std::to_string (id));
        const auto* expected = expectedFor (id);
        // Has to be repeated for each id, since the previous round may have left the knobs at
        // their low extremes.
        setModerate (rig);
        rig.slot->setFilterType (id);
        ASSERT_TRUE (rig.settle());

        // The pair in use is the class of the id, at the rate the id asks for.
        ASSERT_EQ (rig.slot->getActiveTypeId(), id);
        EXPECT_STREQ (rig.slot->getActiveClassName(), expected != nullptr ? expected->name : "BlankFilter");
        auto* left = rig.slot->getLeftFilter();
        auto* right = rig.slot->getRightFilter();
        if (expected != nullptr)
            EXPECT_TRUE (expected->check (left, right));
        else
            EXPECT_TRUE (isPair<BlankFilter> (left, right));
        // Id 35 is built at the host rate whatever the voice uses; the voice's own factor must
        // stay as it was.
        EXPECT_EQ (left->oversamplingFactor, id == 35 ? 1 : factor);
        EXPECT_EQ (left->sampleRate, rate);
        EXPECT_EQ (rig.slot->getVoiceFactor(), factor);

        // Silence in, silence out, right after the previous type's noise.
        const auto quiet = renderNoise (rig, 256, 0.0, rng);
        EXPECT_TRUE (quiet.finite);
        EXPECT_LT (quiet.peak, 1e-6);

        if (expected == nullptr)
        {
            // Pass-through: the slot's input gain is 1 at the default input level.
            EXPECT_EQ (rig.sample (0.125, -0.5), std::make_pair (0.125, -0.5));
            continue;
        }

        // An impulse and noise, then a tail that decays (the delays' echoes are checked for bounds only).
        const auto burst = renderNoise (rig, 30 * ms, 0.5, rng);
        const auto tail = renderNoise (rig, 120 * ms, 0.0, rng);
        // Covers 150 to 180 ms after the burst began. Comparing this late stretch with the burst
        // gives slow tails 120 ms to fall below half.
        const auto end = renderNoise (rig, 30 * ms, 0.0, rng);
        EXPECT_TRUE (burst.finite && tail.finite && end.finite);
        EXPECT_LT (std::max (burst.peak, tail.peak), runawayLimit);
        // The tail is included because a pure delay may stay silent during the burst and answer
        // only afterwards.
        EXPECT_GT (std::max (burst.peak, tail.peak), 1e-3) << "no output";
        if (! expected->delay)
            EXPECT_LT (end.peak, 0.5 * burst.peak) << "tail does not decay";

        // Knob and slider extremes: self-oscillation allowed, growth in silence not.
        for (const bool high : { true, false })
        {
            setExtremes (rig, high);
            const auto noisy = renderNoise (rig, 60 * ms, 0.5, rng);
            const auto first = renderNoise (rig, 20 * ms, 0.0, rng);
            const auto second = renderNoise (rig, 20 * ms, 0.0, rng);
            const char* which = high ? "high" : "low";
            EXPECT_TRUE (noisy.finite && first.finite && second.finite) << which;
            EXPECT_LT (std::max ({ noisy.peak, first.peak, second.peak }), runawayLimit) << which;
            // Compares two successive silent stretches: a steady oscillation passes, one that
            // keeps growing does not. The small constant lets a fully silent class pass with 0
            // against 0.
            EXPECT_LE (second.peak, 1.5 * std::max (noisy.peak, first.peak) + 1e-9) << which;
        }
    }
}

TEST (FilterSlotWiring, EachClassReadsItsCutoffFormAndItsPartner)
{
    SlotRig rig (48000.0, 2);
    rig.storage.cutoff = 0.75; // knob 0.75, bipolar 0.5
    for (const auto& e : expectedTypes)
    {
        SCOPED_TRACE (e.name);
        rig.slot->setFilterType (e.id);
        ASSERT_TRUE (rig.settle());
        auto* left = rig.slot->getLeftFilter();
        auto* right = rig.slot->getRightFilter();
        // Must stop the test on a mismatch, as the cutoff function and the casts further down rely
        // on the class being right.
        ASSERT_TRUE (e.check (left, right));

        if (e.cutoff != nullptr)
        {
            // The knob at 0.75 becomes 2 x 0.75 - 1 = 0.5 in bipolar form. The normalised form
            // depends on rate and factor, so it is taken from the slot itself.
            const double expectedValue = e.form == CutoffForm::knob      ? 0.75
                                         : e.form == CutoffForm::bipolar ? 0.5
                                                                         : rig.slot->getCutoffNormalised (1);
            ASSERT_NE (e.cutoff (right), nullptr);
            EXPECT_DOUBLE_EQ (*e.cutoff (right), expectedValue);
            // Equal values would hide a right filter bound to the left channel's cutoff; the
            // addresses must differ.
            EXPECT_NE (e.cutoff (left), e.cutoff (right));
        }

        // Pool users carve their lines from the slot's pool; the others leave it alone.
        if (e.usesPool)
            EXPECT_GT (rig.pool.lineCount, 0);
        else
            EXPECT_EQ (rig.pool.lineCount, 0);
    }

    // Uses EXPECT because googletest's ASSERT macros return without a value and do not fit a
    // lambda that returns one. The pointers are to be used before the next build, which replaces
    // the pair.
    const auto build = [&rig] (int id)
    {
        rig.slot->setFilterType (id);
        EXPECT_TRUE (rig.settle());
        return std::make_pair (rig.slot->getLeftFilter(), rig.slot->getRightFilter());
    };

    {
        auto [l, r] = build (24);
        auto* a = static_cast<StableComb*> (l);
        auto* b = static_cast<StableComb*> (r);
        // The exchange is crosswise: each side reads what the other exports. Checking both
        // directions catches a filter linked to itself.
        EXPECT_EQ (a->partner, &b->exported);
        EXPECT_EQ (b->partner, &a->exported);
    }
    {
        auto [l, r] = build (27);
        EXPECT_EQ (static_cast<StringComb*> (l)->detuneSign, 1.0);
        EXPECT_EQ (static_cast<StringComb*> (r)->detuneSign, -1.0);
    }
    {
        auto [l, r] = build (34);
        EXPECT_EQ (static_cast<SpringComb*> (l)->channel, 0);
        EXPECT_EQ (static_cast<SpringComb*> (r)->channel, 1);
    }
    {
        auto [l, r] = build (35);
        auto* a = static_cast<MiniSkeldLeft*> (l);
        auto* b = static_cast<MiniSkeldRight*> (r);
        EXPECT_EQ (a->network.partner, &b->network.exported);
        EXPECT_EQ (b->network.partner, &a->network.exported);
        EXPECT_EQ (a->bpm, &rig.transport.bpm);
        EXPECT_EQ (*a->network.roomTone, 0.25);
        EXPECT_EQ (*b->network.dryShare, -1.0);
        EXPECT_EQ (a->network.input, &a->preDelayed);
        // The two output values lie next to each other, left first.
        EXPECT_EQ (a->network.output, b->network.output - 1); // the slot's left and right output values
        // The policy forces this pair to factor 1 while the voice stays at 2.
        EXPECT_EQ (rig.slot->getOversamplingPolicy(), 1);
        EXPECT_EQ (rig.slot->getFactor(), 1);
        EXPECT_EQ (rig.slot->getVoiceFactor(), 2);
    }
    {
        auto [l, r] = build (36);
        EXPECT_EQ (static_cast<AmpEq*> (l)->roomOffset, 0);
        EXPECT_EQ (static_cast<AmpEq*> (r)->roomOffset, 4);
    }
    {
        auto [l, r] = build (41);
        auto* a = static_cast<GranularTempoDelay*> (l);
        auto* b = static_cast<GranularTempoDelay*> (r);
        EXPECT_EQ (a->partnerOutput, &b->lastOutput);
        EXPECT_EQ (b->partnerShort, &a->shortFlag);
        EXPECT_EQ (a->transport, &rig.transport);
    }
    {
        auto [l, r] = build (42);
        auto* a = static_cast<PingPongDelay*> (l);
        auto* b = static_cast<PingPongDelay*> (r);
        EXPECT_EQ (a->partnerExported, &b->exportedValue);
        EXPECT_EQ (b->partnerSecondTap, &a->secondTap);
        EXPECT_EQ (a->bpm, &rig.transport.bpm);
    }
    for (const int id : { 45, 46 })
    {
        auto [l, r] = build (id);
        if (id == 45)
        {
            EXPECT_EQ (static_cast<PitchDelay*> (l)->partner, &static_cast<PitchDelay*> (r)->lastOutput);
            EXPECT_EQ (static_cast<PitchDelay*> (r)->transport, &rig.transport);
        }
        else
        {
            EXPECT_EQ (static_cast<ReverseDelay*> (r)->partner, &static_cast<ReverseDelay*> (l)->lastOutput);
            EXPECT_EQ (static_cast<ReverseDelay*> (l)->transport, &rig.transport);
        }
    }
    {
        // Evil's partner is the other channel's filter input.
        auto [l, r] = build (2);
        auto* a = static_cast<EvilFilter*> (l);
        auto* b = static_cast<EvilFilter*> (r);
        EXPECT_EQ (a->glug.partner, b->glug.input);
        EXPECT_EQ (b->glug.partner, a->glug.input);
        // Rules out both sides sharing one input, in which case the two checks above would hold
        // without any crossing.
        EXPECT_NE (a->glug.input, b->glug.input);
    }
}

TEST (FilterSlotWiring, SwitchingTypesUnderAudioMakesNoClicks)
{
    // Each type's own largest step between samples on a low sine, faded in from the pass-through and in
    // steady state, bounds the steps while the slot switches between types at random.
    SlotRig rig (48000.0, 2);
    setModerate (rig);
    const double amplitude = 0.25;
    const double w = 2.0 * M_PI * 110.0 / 48000.0;
    int n = 0;
    // The counter lives outside the lambda, so the sine continues from one call to the next,
    // through all measurements and switches.
    const auto next = [&]
    {
        const double x = amplitude * std::sin (w * n++);
        return rig.sample (x, x);
    };

    std::vector<int> ids { 5 };
    for (const auto& e : expectedTypes)
        ids.push_back (e.id);

    // Each type's own steps: faded in from the pass-through, then in steady state. Resonant types ring up
    // differently with the phase of the sine at which they start, so each is measured from three starts.
    double ownStep[64] {}, ownPeak[64] {};
    for (const int id : ids)
    {
        for (int start = 0; start < 3; ++start)
        {
            rig.slot->setFilterType (5);
            ASSERT_TRUE (rig.settle());
            // One period of the sine is about 436 samples, so 53 shifts the phase by roughly an
            // eighth of a turn. The first sample after the shift is stored as previous, which
            // keeps the shift itself out of the measured steps.
            n += 53 * start; // another phase of the sine
            rig.slot->setFilterType (id);
            auto previous = next();
            int steady = 0;
            // 200 ms of steady state for the first start and 50 ms for the other two, at 48 kHz.
            const int steadyNeeded = start == 0 ? 9600 : 2400;
            // Keeps a change that never completes from hanging the loop; the assertion after it
            // then reports the id.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (30);
            while (steady < steadyNeeded && std::chrono::steady_clock::now() < until)
            {
                for (int i = 0; i < rig.blockSize; ++i)
                {
                    const auto y = next();
                    // Until the new pair is in use the output still belongs to the pass-through.
                    // Samples of the fade-in do count towards the maxima, but only state 0 counts
                    // as steady.
                    if (rig.slot->getActiveTypeId() == id)
                    {
                        ownStep[id] = std::max ({ ownStep[id], std::abs (y.first - previous.first), std::abs (y.second - previous.second) });
                        ownPeak[id] = std::max ({ ownPeak[id], std::abs (y.first), std::abs (y.second) });
                        if (rig.slot->getTypeChangeState() == 0)
                            ++steady;
                    }
                    previous = y;
                }
                if (rig.slot->getTypeChangeState() == 1)
                    std::this_thread::sleep_for (std::chrono::microseconds (300));
            }
            ASSERT_GE (steady, steadyNeeded) << id;
        }
    }

    std::mt19937 rng (5);
    auto previous = next();
    // One step of a 0.03 s fade: 1 / 0.03 = 33.33 per second, or 1 / 1440 per sample at 48 kHz.
    const double fadeStep = 33.333333333333336 / 48000.0;
    int worstId = -1;
    double worstRatio = 0.0;
    for (int round = 0; round < 40; ++round)
    {
        rig.slot->setFilterType (ids[rng() % ids.size()]);
        for (int b = 0; b < 40; ++b)
        {
            for (int i = 0; i < rig.blockSize; ++i)
            {
                const auto y = next();
                ASSERT_TRUE (std::isfinite (y.first) && std::isfinite (y.second));
                const int id = rig.slot->getActiveTypeId();
                const double step = std::max (std::abs (y.first - previous.first), std::abs (y.second - previous.second));
                // Input and output fades each move the level by at most one step per sample.
                const double allowed = 1.5 * ownStep[id] + 2.0 * fadeStep * (ownPeak[id] + amplitude) + 1e-9;
                // Keeps the worst ratio instead of failing at each sample, so the message names
                // the one type that came closest to or went past its limit.
                if (step / allowed > worstRatio)
                {
                    worstRatio = step / allowed;
                    worstId = id;
                }
                previous = y;
            }
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    }
    EXPECT_LE (worstRatio, 1.0) << "type " << worstId;
}

#if defined(__linux__)
TEST (FilterSlotWiring, FreshDelayMemoryIsTouchedBeforeTheAudioThreadUsesIt)
{
    // The builder writes new banks, so the first pass of the delay lines does not fault pages in on the
    // audio thread. One second of the granular delay at 44.1 kHz x 4 writes ~1.4 MB of each line.
    SlotRig rig (44100.0, 4, 128);
    rig.slot->setFilterType (41);
    ASSERT_TRUE (rig.settle());
    ASSERT_GT (rig.pool.getCapacity(), 0);

    rusage before {}, after {};
    // RUSAGE_THREAD counts the calling thread alone, so pages touched by the builder do not enter
    // the difference.
    getrusage (RUSAGE_THREAD, &before);
    for (int i = 0; i < 44100; ++i)
        rig.sample (0.1, -0.1);
    getrusage (RUSAGE_THREAD, &after);

    // Two lines x 4 sub-samples x 44100 x 8 bytes are 2822400 bytes, or 689 pages of 4096. The
    // limit is an eighth of that, 86 faults, which leaves room for unrelated ones but not for a
    // line faulted in page by page.
    const long pagesWritten = 2L * 4 * 44100 * (long) sizeof (double) / 4096;
    EXPECT_LT (after.ru_minflt - before.ru_minflt, pagesWritten / 8);
}
#endif
