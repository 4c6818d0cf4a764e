#pragma once

#include "dsp/filters/DelayLine.h"
#include "dsp/filters/DelayMemoryPool.h"
#include "dsp/filters/GranularTempoDelay.h"
#include "dsp/filters/PingPongDelay.h"
#include "dsp/filters/PitchDelay.h"
#include "dsp/filters/ReverseDelay.h"
#include "harness/FilterRig.h"
#include "FilterTestSignals.h"
#include "PairBinding.h"
#include "core/TransportInfo.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

/** A host for one tempo-delay pair: a transport the test drives (tempo, play, stop, locate), the slot's
    delay pool, and the slot's calling order (block update, play-state change with a bank switch on a
    start, per-sample coefficients, oversampled process). */
class TempoDelayHost
{
public:
    TempoDelayHost (double rate, int overSampling, int block = 256)
        : sampleRate (rate), factor (overSampling), blockSize (block)
    {
        transport.oversamplingFactor = factor;
        transport.inverseOversamplingFactor = 1.0 / factor;
        transport.setSampleRate (rate, block);
        transport.updateTempoDerived();
        DelayMemoryPool::Block memory;
        memory.allocate (4 * DelayLine::lengthFor (factor, rate, 25.0)); // room for every tempo delay pair
        pool.adopt (memory);
    }

    // Binding, as the slot's builder does it.
    void bind (PitchDelay& l, PitchDelay& r) { bindPitchLike (l, r); }
    void bind (ReverseDelay& l, ReverseDelay& r) { bindPitchLike (l, r); }
    void bind (PingPongDelay& l, PingPongDelay& r)
    {
        bindChannels (l, r);
        l.bpm = r.bpm = &transport.bpm;
        l.partnerExported = &r.exportedValue;
        l.partnerSecondTap = &r.secondTap;
        r.partnerExported = &l.exportedValue;
        r.partnerSecondTap = &l.secondTap;
    }
    void bind (GranularTempoDelay& l, GranularTempoDelay& r)
    {
        bindChannels (l, r);
        l.partnerOutput = &rig.right.output;
        r.partnerOutput = &rig.left.output;
        l.partnerShort = &r.shortFlag;
        r.partnerShort = &l.shortFlag;
        l.transport = r.transport = &transport;
    }

    /** Builds the pair as the slot's builder does (bind, pool, reset, prepare) and installs it (allocate). */
    template <class Filter>
    void install (Filter& l, Filter& r)
    {
        bind (l, r);
        l.setDelayPool (&pool);
        r.setDelayPool (&pool);
        FilterRig::preparePair (l, r, sampleRate, factor, blockSize);
        pool.switchBank();
        l.allocateDelayLines (factor, sampleRate);
        r.allocateDelayLines (factor, sampleRate);
    }

    /** install, then switches the pair on as after a power-on (bank switch, reset, play state true). */
    template <class Filter>
    void start (Filter& l, Filter& r)
    {
        install (l, r);
        pool.switchBank();
        l.reset();
        r.reset();
        l.playStateChanged (true);
        r.playStateChanged (true);
    }

    /** The host's tempo from the next block on; also written into the transport at once, as if an
        earlier block had carried it. */
    void setTempo (double bpm)
    {
        tempo = bpm;
        transport.bpm = bpm;
        transport.updateTempoDerived();
    }
    /** A tempo change that the filters see only with the next block. */
    void changeTempo (double bpm) { tempo = bpm; }
    void play (double fromPpq = 0.0)
    {
        playing = true;
        ppq = fromPpq;
    }
    void stop() { playing = false; }
    void locate (double newPpq) { ppq = newPpq; }
    double getPpq() const { return ppq; }

    /** The knob values as the slot writes them. */
    void setTime (double knob) { rig.setCutoffKnob (knob, sampleRate, factor); }
    void setTimePosition (double position) { setTime (0.5 + 0.5 * position); }

    /** Renders a stereo input block by block; beforeSample runs before each host sample's coefficients. */
    template <class Filter>
    juce::AudioBuffer<double> render (Filter& l, Filter& r, const juce::AudioBuffer<double>& in,
                                      const std::function<void (int)>& beforeSample = {})
    {
        const int n = in.getNumSamples();
        juce::AudioBuffer<double> out (2, n);
        juce::AudioBuffer<double> block (2, blockSize);
        for (int start = 0; start < n; start += blockSize)
        {
            const int count = std::min (blockSize, n - start);
            beginBlock();
            const bool playChanged = transport.isPlaying != lastPlaying;
            lastPlaying = transport.isPlaying;

            block.setSize (2, count, false, false, true);
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, in, std::min (ch, in.getNumChannels() - 1), start, count);

            const auto result = rig.run (l, r, block, factor, count, [&] (int i)
            {
                if (i == 0 && playChanged)
                {
                    if (transport.isPlaying)
                        pool.switchBank();
                    l.playStateChanged (transport.isPlaying);
                    r.playStateChanged (transport.isPlaying);
                }
                if (beforeSample)
                    beforeSample (start + i);
            });
            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom (ch, start, result, ch, 0, count);

            if (playing)
                ppq += count * tempo / (60.0 * sampleRate);
        }
        return out;
    }

    /** Samples in a note length of `bars` whole notes at the current tempo, at the oversampled rate. */
    double samplesFor (double bars) const { return bars * 4.0 * 60.0 / tempo * sampleRate * factor; }

    const double sampleRate;
    const int factor;
    const int blockSize;
    TransportInfo transport;
    DelayMemoryPool pool;
    FilterRig rig;

private:
    void beginBlock()
    {
        juce::AudioPlayHead::PositionInfo position;
        position.setBpm (tempo);
        position.setPpqPosition (ppq);
        position.setIsPlaying (playing);
        transport.capturePosition (position);
        transport.updateTempoDerived();
    }

    /** Input, output, the cutoff value the type reads (position or knob), resonance and the sliders. */
    template <class Filter>
    void bindChannels (Filter& l, Filter& r)
    {
        pairbinding::bindChannel (l, rig.left);
        pairbinding::bindChannel (r, rig.right);
    }

    template <class Filter>
    void bindPitchLike (Filter& l, Filter& r)
    {
        bindChannels (l, r);
        l.partner = &r.lastOutput;
        r.partner = &l.lastOutput;
        l.transport = r.transport = &transport;
    }

    double tempo = 120.0;
    double ppq = 0.0;
    bool playing = false;
    bool lastPlaying = false;
};

namespace tempotest
{
inline juce::AudioBuffer<double> impulse (int length, int at = 0, double left = 1.0, double right = 1.0)
{
    juce::AudioBuffer<double> b (2, length);
    b.clear();
    b.setSample (0, at, left);
    b.setSample (1, at, right);
    return b;
}

using filtertest::allFinite;
using filtertest::rms;

inline juce::AudioBuffer<double> noise (int length, double level = 0.5, int seed = 1)
{
    return filtertest::noise (length, seed, level);
}

inline juce::AudioBuffer<double> sine (int length, double hz, double sampleRate, double level = 0.5)
{
    return filtertest::sine (hz, sampleRate, length, level);
}

/** Index of the largest magnitude in [from, to). */
inline int peakIndex (const juce::AudioBuffer<double>& b, int channel, int from = 0, int to = -1)
{
    if (to < 0)
        to = b.getNumSamples();
    int best = from;
    for (int i = from; i < to; ++i)
        if (std::abs (b.getSample (channel, i)) > std::abs (b.getSample (channel, best)))
            best = i;
    return best;
}

inline double peakLevel (const juce::AudioBuffer<double>& b, int channel, int from = 0, int to = -1)
{
    return std::abs (b.getSample (channel, peakIndex (b, channel, from, to)));
}

/** Magnitude of one frequency over [from, to) (Goertzel). */
inline double toneLevel (const juce::AudioBuffer<double>& b, int channel, double hz, double sampleRate, int from, int to)
{
    return 2.0 * filtertest::goertzel (b.getReadPointer (channel, from), to - from, hz, sampleRate) / (to - from);
}
} // namespace tempotest
