// Tempo-synced delays: nanoseconds per host sample for a stereo pair at 48 kHz, factor 4 (the default
// quality), host playing at 120 bpm, moderate settings, after the lines have wrapped once.
#include "core/TransportInfo.h"
#include "dsp/filters/DelayMemoryPool.h"
#include "dsp/filters/GranularTempoDelay.h"
#include "dsp/filters/PingPongDelay.h"
#include "dsp/filters/PitchDelay.h"
#include "dsp/filters/ReverseDelay.h"

#include "BenchSupport.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <type_traits>
#include <vector>

namespace
{
using bench::blockSize;
using bench::sampleRate;
constexpr int factor = bench::defaultFactor;

// One side's signal and knob values. The filters are bound to these fields by pointer, so a
// Channel has to stay in place for as long as its filter runs.
struct Channel
{
    double input = 0.0, output = 0.0;
    double cutoffKnob = 0.5, cutoffPosition = 0.0, resonance = 0.6;
    double sliderA = 0.6, sliderB = 0.3, sliderC = 0.4, sliderD = 0.0;
};

// Cross-connects the pair: each side's partner pointer aims at the other's lastOutput, so neither
// filter may be moved or destroyed while the other still runs.
template <class Filter>
void bindPitchLike (Filter& l, Filter& r, Channel& cl, Channel& cr, TransportInfo& t)
{
    bench::bindPair (l, r, cl, cr);
    l.partner = &r.lastOutput;
    r.partner = &l.lastOutput;
    l.transport = r.transport = &t;
}

void bind (PitchDelay& l, PitchDelay& r, Channel& cl, Channel& cr, TransportInfo& t) { bindPitchLike (l, r, cl, cr, t); }
void bind (ReverseDelay& l, ReverseDelay& r, Channel& cl, Channel& cr, TransportInfo& t) { bindPitchLike (l, r, cl, cr, t); }

void bind (PingPongDelay& l, PingPongDelay& r, Channel& cl, Channel& cr, TransportInfo& t)
{
    bench::bindPair (l, r, cl, cr);
    // Both sides point at the transport's own bpm field, so they read one shared tempo.
    l.bpm = r.bpm = &t.bpm;
    l.partnerExported = &r.exportedValue;
    l.partnerSecondTap = &r.secondTap;
    r.partnerExported = &l.exportedValue;
    r.partnerSecondTap = &l.secondTap;
}

void bind (GranularTempoDelay& l, GranularTempoDelay& r, Channel& cl, Channel& cr, TransportInfo& t)
{
    bench::bindPair (l, r, cl, cr);
    // Unlike the other delays, the partner's signal is taken from its Channel, while the short
    // flag comes from the filter object itself.
    l.partnerOutput = &cr.output;
    r.partnerOutput = &cl.output;
    l.partnerShort = &r.shortFlag;
    r.partnerShort = &l.shortFlag;
    l.transport = r.transport = &t;
}

template <class Filter>
std::unique_ptr<Filter> makeFilter (int channel)
{
    // Only the matching branch is compiled for each type, which lets one template serve both the
    // constructor without arguments and those that take a channel number.
    if constexpr (std::is_same_v<Filter, GranularTempoDelay>)
        return std::make_unique<Filter>();
    else
        return std::make_unique<Filter> (channel);
}

template <class Filter>
void BM_TempoDelay (benchmark::State& state)
{
    TransportInfo transport;
    // The factor, sample rate and play state are all in place before updateTempoDerived() runs.
    transport.oversamplingFactor = factor;
    transport.setSampleRate (sampleRate, blockSize);
    transport.isPlaying = true;
    transport.updateTempoDerived();

    DelayMemoryPool pool;
    DelayMemoryPool::Block block;
    // Sized as four lines of 25 seconds at the oversampled rate. The pool is declared before the
    // filters, so it is destroyed after them.
    block.allocate (4 * DelayLine::lengthFor (factor, sampleRate, 25.0)); // room for every tempo delay pair
    pool.adopt (block);

    Channel cl, cr;
    auto left = makeFilter<Filter> (0);
    auto right = makeFilter<Filter> (1);
    bind (*left, *right, cl, cr, transport);
    // Both sides get the pool before allocateDelayLines() is called on either.
    left->setDelayPool (&pool);
    right->setDelayPool (&pool);
    bench::preparePair (*left, *right, factor);
    left->allocateDelayLines (factor, sampleRate);
    right->allocateDelayLines (factor, sampleRate);

    // Holds two blocks back to back: the left input in the first half, the right in the second.
    // The fixed seed gives every delay type the same noise.
    std::vector<double> noise ((size_t) blockSize * 2);
    juce::Random random (1);
    for (auto& x : noise)
        x = random.nextDouble() - 0.5;

    // Shared by the untimed warm-up and the timed loop, so the song position runs on from one to
    // the other without a jump. Every block replays the same noise.
    const auto renderBlock = [&]
    {
        // A whole note is four beats, hence twice samplesPerTwoBeats: at 120 bpm and 48 kHz that
        // is 96,000 host samples, and each block advances the position by blockSize / 96,000.
        transport.wholeNotePosition += blockSize / (2.0 * transport.samplesPerTwoBeats);
        bench::renderBlock (*left, *right, cl, cr, noise.data(), noise.data() + blockSize, factor);
    };

    // Steady state: every line has wrapped once (its memory is mapped and its reads unguarded).
    for (int b = 0; b < (int) (26.0 * sampleRate / blockSize); ++b)
        renderBlock();

    for (auto _ : state)
        renderBlock();

    state.SetItemsProcessed (state.iterations() * blockSize);
    bench::reportPerHostSample (state);
}
} // namespace

BENCHMARK_TEMPLATE (BM_TempoDelay, PitchDelay)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_TempoDelay, ReverseDelay)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_TempoDelay, PingPongDelay)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (BM_TempoDelay, GranularTempoDelay)->Unit (benchmark::kMicrosecond);
