/*
 * Turns a filter type id into a left and right pair whose members point at a slot's channel
 * values, and reports how much delay memory such a pair takes. find picks a row of the table, its
 * build function creates and binds the pair, and its memory function feeds the sizing calls.
 * Binding stores addresses and not numbers, so later changes to the values reach the filters
 * without a rebuild, and the values must outlive the pair. Ids for which find returns null are
 * left to buildBlank.
 */
#include "FilterBindings.h"

#include "core/TransportInfo.h"
#include "dsp/filters/AmpEq.h"
#include "dsp/filters/BlankFilter.h"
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

#include <iterator>

using V = SlotChannelValues;
using C = FilterBuildContext;

namespace
{
// Every class binds the channel's input and output; the cutoff form differs per class.

/** input, output, cutoffNormalised, resonance, Slider A to C: the classic filters. */
template <typename F>
void bindClassic (F& f, const V& v)
{
    // Plain pointer copies, so F needs accessible members with exactly these seven names; sliderD
    // is left out, and a class that wants it sets it separately.
    f.input = v.input;
    f.output = v.output;
    f.cutoff = v.cutoffNormalised;
    f.resonance = v.resonance;
    f.sliderA = v.sliderA;
    f.sliderB = v.sliderB;
    f.sliderC = v.sliderC;
}

/** input, output, cutoffNormalised (member of that name), resonance: the combs. */
template <typename F>
void bindComb (F& f, const V& v)
{
    // Sliders are not touched here, since the combs differ in how many they take; each builder
    // adds its own.
    f.input = v.input;
    f.output = v.output;
    f.cutoffNormalised = v.cutoffNormalised;
    f.resonance = v.resonance;
}

/** input, output, resonance and all four sliders: the delays (the cutoff form is set by the caller). */
template <typename F>
void bindDelay (F& f, const V& v)
{
    // No cutoff pointer is set: callers choose between the knob and the bipolar position, and a
    // new delay builder that forgets this leaves the member as its class initialised it.
    f.input = v.input;
    f.output = v.output;
    f.resonance = v.resonance;
    f.sliderA = v.sliderA;
    f.sliderB = v.sliderB;
    f.sliderC = v.sliderC;
    f.sliderD = v.sliderD;
}

// Serves classes that need nothing beyond the seven common pointers: no partner, no channel
// number, no children. The table can name buildClassic<F> directly for them, while a class that
// needs more gets a builder of its own.
template <typename F>
FilterPair buildClassic (const C& c)
{
    return filterbindings::makePair<F> (c, [] (F& f, F&, const V& v, int) { bindClassic (f, v); });
}

FilterPair buildEvil (const C& c)
{
    return filterbindings::makePair<EvilFilter> (c, [&c] (EvilFilter& f, EvilFilter&, const V& v, int ch)
                                                 {
                                                     // The last argument is the opposite channel's input:
                                                     // channel 0 receives channel[1].input and channel 1
                                                     // receives channel[0].input. This is why the lambda
                                                     // captures the context, as v describes only its own
                                                     // channel.
                                                     f.bindParameters (v.input, v.output, v.cutoffNormalised, v.resonance,
                                                                       v.sliderA, v.sliderB, v.sliderC, v.sliderD,
                                                                       c.channel[1 - ch].input);
                                                 });
}

FilterPair buildDeepCutter (const C& c)
{
    return filterbindings::makePair<MultiButterworth> (c, [] (MultiButterworth& f, MultiButterworth&, const V& v, int)
                                                       {
                                                           f.input = v.input;
                                                           f.output = v.output;
                                                           f.cutoff = v.cutoffNormalised;
                                                           f.resonance = v.resonance;
                                                           // sliderA goes only to the children below, and
                                                           // sliderD is not bound at all.
                                                           f.sliderB = v.sliderB;
                                                           f.sliderC = v.sliderC;
                                                           // The children are handed the channel's output cell
                                                           // and the same cutoff pointer, so parent and
                                                           // children follow one cutoff.
                                                           f.bindChildren (v.output, v.cutoffNormalised, v.sliderA);
                                                       });
}

FilterPair buildBrickWall (const C& c)
{
    using F = MultiExtremeChebyshev;
    return filterbindings::makePair<F> (c, [] (F& f, F&, const V& v, int)
                                        {
                                            f.input = v.input;
                                            f.output = v.output;
                                            f.cutoff = v.cutoffNormalised;
                                            f.resonance = v.resonance;
                                            // Here the parent keeps sliderA itself and the
                                            // children get no slider, unlike buildDeepCutter,
                                            // where it goes to the children.
                                            f.sliderA = v.sliderA;
                                            f.sliderB = v.sliderB;
                                            f.bindChildren (v.output, v.cutoffNormalised);
                                        });
}

FilterPair buildEqualize (const C& c)
{
    return filterbindings::makePair<MultiEq> (c, [] (MultiEq& f, MultiEq&, const V& v, int)
                                              {
                                                  f.input = v.input;
                                                  f.output = v.output;
                                                  f.cutoff = v.cutoffNormalised;
                                                  f.resonance = v.resonance;
                                                  f.sliderA = v.sliderA;
                                                  f.sliderD = v.sliderD;
                                                  // Takes no arguments, so it comes last, once the
                                                  // pointers it can draw on are in place in f.
                                                  f.bindChildren();
                                              });
}

FilterPair buildRipples (const C& c)
{
    return filterbindings::makePair<MultiChebyshev> (c, [] (MultiChebyshev& f, MultiChebyshev&, const V& v, int)
                                                     {
                                                         bindClassic (f, v);
                                                         f.bindChildren (v.output, v.cutoffNormalised);
                                                     });
}

FilterPair buildDoubleSlit (const C& c)
{
    using F = MultiDoubleChebyshev;
    return filterbindings::makePair<F> (c, [] (F& f, F&, const V& v, int)
                                        {
                                            bindClassic (f, v);
                                            f.sliderD = v.sliderD;
                                            // Only the output cell is passed on: unlike in
                                            // buildRipples, the children get no cutoff pointer
                                            // here, while the parent holds the cutoff and all four
                                            // sliders.
                                            f.bindChildren (v.output);
                                        });
}

FilterPair buildVowel (const C& c)
{
    return filterbindings::makePair<VowelFilter> (c, [] (VowelFilter& f, VowelFilter&, const V& v, int)
                                                  {
                                                      f.input = v.input;
                                                      f.output = v.output;
                                                      f.cutoff = v.cutoffNormalised;
                                                      f.resonance = v.resonance;
                                                      // The sliders take named roles here and not in
                                                      // letter order: D, C, A and B become type, drive,
                                                      // lips and tongue. Swapping two of them would still
                                                      // compile and silently exchange two controls.
                                                      f.type = v.sliderD;
                                                      f.drive = v.sliderC;
                                                      f.lips = v.sliderA;
                                                      f.tongue = v.sliderB;
                                                      f.bindChildren();
                                                  });
}

FilterPair buildNextPhase (const C& c)
{
    return filterbindings::makePair<MultiPhaser> (c, [] (MultiPhaser& f, MultiPhaser&, const V& v, int)
                                                  {
                                                      f.output = v.output;
                                                      f.sliderA = v.sliderA;
                                                      // sliderD comes before sliderB, the pair that
                                                      // ZFPhaser labels depth and spread; swapping them
                                                      // would still compile.
                                                      f.bindChildren (v.input, v.output, v.cutoffNormalised, v.resonance,
                                                                      v.sliderD, v.sliderB);
                                                  });
}

FilterPair buildZazedoded (const C& c)
{
    using F = NestedAllpassPhaser;
    return filterbindings::makePair<F> (c, [] (F& f, F&, const V& v, int)
                                        {
                                            bindClassic (f, v);
                                            f.sliderD = v.sliderD;
                                        });
}

FilterPair buildFlange (const C& c)
{
    return filterbindings::makePair<StableComb> (c, [] (StableComb& f, StableComb& other, const V& v, int)
                                                 {
                                                     bindComb (f, v);
                                                     f.sliderA = v.sliderA;
                                                     f.sliderB = v.sliderB;
                                                     f.sliderC = v.sliderC;
                                                     // Each instance holds the address of the other's
                                                     // exported member, so neither half of a pair may be
                                                     // destroyed or moved while the other still runs.
                                                     f.partner = &other.exported;
                                                 });
}

FilterPair buildVezeruz (const C& c)
{
    return filterbindings::makePair<HighpassComb> (c, [] (HighpassComb& f, HighpassComb&, const V& v, int)
                                                   {
                                                       bindComb (f, v);
                                                       f.sliderA = v.sliderA;
                                                       f.sliderB = v.sliderB;
                                                   });
}

/** Combs that bind all four sliders. */
template <typename F>
void bindFourSliderComb (F& f, const V& v)
{
    bindComb (f, v);
    f.sliderA = v.sliderA;
    f.sliderB = v.sliderB;
    f.sliderC = v.sliderC;
    f.sliderD = v.sliderD;
}

FilterPair buildRoboComb (const C& c)
{
    return filterbindings::makePair<NestedComb> (c, [] (NestedComb& f, NestedComb&, const V& v, int)
                                                 { bindFourSliderComb (f, v); });
}

FilterPair buildStrings (const C& c)
{
    return filterbindings::makePair<StringComb> (c, [] (StringComb& f, StringComb&, const V& v, int ch)
                                                 {
                                                     bindFourSliderComb (f, v);
                                                     // Apart from the pointers, this sign is what tells
                                                     // the two instances apart: channel 0 gets +1 and
                                                     // channel 1 gets -1.
                                                     f.detuneSign = ch == 0 ? 1.0 : -1.0;
                                                 });
}

FilterPair buildDecimate (const C& c)
{
    using F = ResonantDecimator;
    return filterbindings::makePair<F> (c, [] (F& f, F&, const V& v, int) { bindFourSliderComb (f, v); });
}

FilterPair buildCoils (const C& c)
{
    return filterbindings::makePair<SpringComb> (c, [] (SpringComb& f, SpringComb&, const V& v, int ch)
                                                 {
                                                     bindFourSliderComb (f, v);
                                                     // Reduces the channel number to 0 or 1 before
                                                     // narrowing, so no other value can reach the member.
                                                     f.channel = (unsigned char) (ch == 0 ? 0 : 1);
                                                 });
}

template <typename Wrapper, typename OtherWrapper>
void bindSpace (Wrapper& w, OtherWrapper& other, const V& v, const C& c)
{
    // The wrapper and its network split the job: input, sliderD and tempo go to the wrapper, while
    // output, cutoff, resonance and the other sliders go to the network inside it.
    w.input = v.input;
    w.sliderD = v.sliderD;
    // The transport is optional; without it bpm keeps the value its class gave it. With it, the
    // wrapper points into the transport object and so sees tempo changes.
    if (c.transport != nullptr)
        w.bpm = &c.transport->bpm;

    auto& n = w.network;
    n.output = v.output;
    n.cutoffNormalised = v.cutoffNormalised;
    n.resonance = v.resonance;
    n.sliderB = v.sliderB;
    // The same rule holds for both reverb pointers: null leaves the network's own default in
    // force.
    if (c.reverbQuarter != nullptr)
        n.roomTone = c.reverbQuarter;
    n.sliderA = v.sliderA;
    n.sliderC = v.sliderC;
    if (c.reverbMinusOne != nullptr)
        n.dryShare = c.reverbMinusOne;
    n.partner = &other.network.exported;
}

FilterPair buildSpace (const C& c)
{
    // Two different wrapper classes, so the pair is built here rather than by makePair.
    auto left = std::make_unique<MiniSkeldLeft>();
    auto right = std::make_unique<MiniSkeldRight>();
    // Both objects exist before either is bound, because each takes an address inside the other.
    bindSpace (*left, *right, c.channel[0], c);
    bindSpace (*right, *left, c.channel[1], c);
    left->network.shareLinesWith (right->network);
    // Moving the unique_ptrs hands over ownership without moving the objects, so the partner
    // addresses taken above stay valid.
    return { std::move (left), std::move (right) };
}

FilterPair buildRaverizer (const C& c)
{
    return filterbindings::makePair<AmpEq> (c, [] (AmpEq& f, AmpEq&, const V& v, int ch)
                                            {
                                                f.input = v.input;
                                                f.output = v.output;
                                                f.cutoffPosition = v.cutoffBipolar;
                                                f.resonance = v.resonance;
                                                f.sliderA = v.sliderA;
                                                f.sliderB = v.sliderB;
                                                f.sliderC = v.sliderC;
                                                f.sliderD = v.sliderD;
                                                f.roomOffset = ch == 0 ? 0 : 4;
                                            });
}

FilterPair buildZozezidi (const C& c)
{
    using F = GranularTempoDelay;
    return filterbindings::makePair<F> (c, [&c] (F& f, F& other, const V& v, int)
                                        {
                                            bindDelay (f, v);
                                            // This class takes the knob form of the cutoff, which
                                            // bindDelay leaves for the builder to set.
                                            f.cutoffKnob = v.cutoffKnob;
                                            // Cross links: each side holds the addresses of the
                                            // other's last output and short flag, so it sees new
                                            // values without further calls.
                                            f.partnerOutput = &other.lastOutput;
                                            f.partnerShort = &other.shortFlag;
                                            if (c.transport != nullptr)
                                                f.transport = c.transport;
                                        });
}

FilterPair buildPingPong (const C& c)
{
    return filterbindings::makePair<PingPongDelay> (c, [&c] (PingPongDelay& f, PingPongDelay& other, const V& v, int ch)
                                                    {
                                                        bindDelay (f, v);
                                                        f.cutoffPosition = v.cutoffBipolar;
                                                        // Only the tempo is taken, as an address inside the
                                                        // transport, whereas the other delays built here
                                                        // keep the whole transport pointer.
                                                        if (c.transport != nullptr)
                                                            f.bpm = &c.transport->bpm;
                                                        f.partnerExported = &other.exportedValue;
                                                        f.partnerSecondTap = &other.secondTap;
                                                        f.setChannel (ch);
                                                    });
}

/** The pitch and reverse delays: bipolar time, the partner's last output, the transport. */
template <typename F>
FilterPair buildPitchedDelay (const C& c)
{
    // One template serves both classes because they share the same member names; rows 45 and 46 of
    // the table instantiate it.
    return filterbindings::makePair<F> (c, [&c] (F& f, F& other, const V& v, int)
                                        {
                                            bindDelay (f, v);
                                            f.cutoffPosition = v.cutoffBipolar;
                                            f.partner = &other.lastOutput;
                                            if (c.transport != nullptr)
                                                f.transport = c.transport;
                                        });
}

// Delay memory of each pool type: both instances' lines, as their allocateDelayLines take them at the
// rate the filters run at (factor x host rate). The slot sizes and touches its pool from these.

/** Both instances with `lines` lines of `seconds` each. */
int pairLines (int lines, int factor, double sampleRate, double seconds) noexcept
{
    // The 2 covers left and right: the 12 lines of 1.5 s used for NestedComb come to 24 line
    // lengths.
    return 2 * lines * DelayLine::lengthFor (factor, sampleRate, seconds);
}

// Counts and seconds written as plain numbers have to match what each class allocates; lengthening
// a line in a class without changing it here would leave the pool too small. Where the class
// offers a constant such as lineSeconds, that is used, so the two cannot drift apart.
int flangeMemory (int f, double sr) noexcept { return pairLines (1, f, sr, 4.0); }
int vezeruzMemory (int f, double sr) noexcept { return pairLines (HighpassComb::numCombs, f, sr, 2.0); }
int roboCombMemory (int f, double sr) noexcept { return pairLines (12, f, sr, 1.5); }
int stringsMemory (int f, double sr) noexcept { return pairLines (4, f, sr, 4.0); }
int raverizerMemory (int f, double sr) noexcept { return pairLines (4, f, sr, 1.0); }
int granularMemory (int f, double sr) noexcept { return pairLines (1, f, sr, GranularTempoDelay::lineSeconds); }
int pingPongMemory (int f, double sr) noexcept { return pairLines (1, f, sr, PingPongDelay::lineSeconds); }
int pitchMemory (int f, double sr) noexcept { return pairLines (1, f, sr, PitchDelay::lineSeconds); }
int reverseMemory (int f, double sr) noexcept { return pairLines (2, f, sr, ReverseDelay::lineSeconds); }

/** The pre-delay (23 s of the truncated rate) and the network's lines. */
int spaceMemory (int f, double sr) noexcept
{
    // At 48000 Hz and factor 1 the first term is 2 x (23 x 48000 + 5) = 2208010, covering both
    // channels. The rate is cut to a whole number before multiplying, so 44100.5 counts as 44100.
    return 2 * (23 * (int) sr * f + 5) + pairLines (CrossFDNReverb::numLines, f, sr, 1.5);
}

// { type id, build, uses the delay pool, oversampling policy, class name, delay memory }. Ids without a row
// build the blank filter. The reverb (35) runs at the host rate (policy 1).
const FilterClassBinding bindings[] = {
    { 0, buildClassic<MultiSVF>, false, 0, "MultiSVF" },
    { 1, buildClassic<MultiLadder4>, false, 0, "MultiLadder4" },
    { 2, buildEvil, false, 0, "EvilFilter" },
    { 3, buildDeepCutter, false, 0, "MultiButterworth" },
    { 4, buildBrickWall, false, 0, "MultiExtremeChebyshev" },
    { 6, buildEqualize, false, 0, "MultiEq" },
    { 7, buildClassic<ZFPeakingShelf>, false, 0, "ZFPeakingShelf" },
    { 8, buildRipples, false, 0, "MultiChebyshev" },
    { 9, buildDoubleSlit, false, 0, "MultiDoubleChebyshev" },
    { 10, buildClassic<ContraryBPF>, false, 0, "ContraryBPF" },
    { 12, buildVowel, false, 0, "VowelFilter" },
    { 16, buildNextPhase, false, 0, "MultiPhaser" },
    { 19, buildZazedoded, false, 0, "NestedAllpassPhaser" },
    { 24, buildFlange, true, 0, "StableComb", flangeMemory },
    { 25, buildVezeruz, true, 0, "HighpassComb", vezeruzMemory },
    { 26, buildRoboComb, true, 0, "NestedComb", roboCombMemory },
    { 27, buildStrings, true, 0, "StringComb", stringsMemory },
    { 32, buildDecimate, false, 0, "ResonantDecimator" },
    { 34, buildCoils, false, 0, "SpringComb" },
    { 35, buildSpace, true, 1, "MiniSkeld", spaceMemory },
    { 36, buildRaverizer, true, 0, "AmpEq", raverizerMemory },
    { 41, buildZozezidi, true, 0, "GranularTempoDelay", granularMemory },
    { 42, buildPingPong, true, 0, "PingPongDelay", pingPongMemory },
    { 45, buildPitchedDelay<PitchDelay>, true, 0, "PitchDelay", pitchMemory },
    { 46, buildPitchedDelay<ReverseDelay>, true, 0, "ReverseDelay", reverseMemory },
};
} // namespace

namespace filterbindings
{
const FilterClassBinding* find (int typeId) noexcept
{
    // Hands over to the overload that takes the rows from its caller; std::size keeps the count in
    // step when a row is added.
    return find (bindings, (int) std::size (bindings), typeId);
}

const FilterClassBinding* table() noexcept { return bindings; }
int tableSize() noexcept { return (int) std::size (bindings); }

int effectiveFactor (int policy, int voiceFactor) noexcept
{
    if (policy == 1)
        return 1;
    // Half the voice factor but at least 1: 8 becomes 4, 2 becomes 1, and 1 stays 1 although the
    // integer division gives 0. A policy other than 1 or 2 passes the factor through.
    if (policy == 2)
        return voiceFactor / 2 > 1 ? voiceFactor / 2 : 1;
    return voiceFactor;
}

int delayMemoryFor (const FilterClassBinding* row, int voiceFactor, double sampleRate) noexcept
{
    // A missing piece means no delay memory and not an error. Writing the rate test as !
    // (sampleRate > 0.0) also turns away NaN, which a test for sampleRate <= 0.0 would let through
    // to the integer conversions.
    if (row == nullptr || ! row->usesDelayPool || row->delayMemory == nullptr || ! (sampleRate > 0.0))
        return 0;
    // The policy is applied first, so the size matches the rate the filter runs at: with a voice
    // factor of 4 the reverb row is still sized at factor 1.
    return row->delayMemory (effectiveFactor (row->oversamplingPolicy, voiceFactor), sampleRate);
}

int largestDelayMemory (const FilterClassBinding* rows, int count, int voiceFactor, double sampleRate) noexcept
{
    int largest = 0;
    for (int i = 0; i < count; ++i)
    {
        // Takes the maximum and not the sum: enough for a pool that holds one pair at a time,
        // whichever row is chosen. Rows without delay memory count as 0, and so does an empty
        // list.
        const int n = delayMemoryFor (&rows[i], voiceFactor, sampleRate);
        largest = n > largest ? n : largest;
    }
    return largest;
}

const FilterClassBinding* find (const FilterClassBinding* rows, int count, int typeId) noexcept
{
    // The first match wins, so a duplicate id further down is reached only if the earlier row has
    // no build function. A row without one counts as absent.
    for (int i = 0; i < count; ++i)
        if (rows[i].typeId == typeId && rows[i].build != nullptr)
            return &rows[i];
    return nullptr;
}

FilterPair buildBlank (const FilterBuildContext& context)
{
    // Only input and output are bound, so this pair needs no transport, reverb values or partner.
    return makePair<BlankFilter> (context, [] (BlankFilter& f, BlankFilter&, const SlotChannelValues& v, int)
                                  {
                                      f.input = v.input;
                                      f.output = v.output;
                                  });
}
} // namespace filterbindings
