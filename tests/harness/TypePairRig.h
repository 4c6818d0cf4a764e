#pragma once

#include "core/TransportInfo.h"
#include "dsp/filters/DelayMemoryPool.h"
#include "dsp/slots/FilterBindings.h"

#include <algorithm>
#include <cmath>

/** The stereo pair of one filter type id, built through the slot's binding table and bound to plain
    per-channel values, driven in the slot's calling order without the slot around it: perBlock once
    per host block, updateCoefficients once per host sample, processSubSample once per sub-sample.
    Used by the per-type reference renders and the per-type benchmarks. */
struct TypePairRig
{
    struct Channel
    {
        double input = 0.0, output = 0.0;
        double knob = 0.5, bipolar = 0.0, normalised = 0.2, resonance = 0.0;
        double slider[4] {};
    };

    /** Delay memory for one host rate and voice factor, allocated as the slot's builder does and kept
        across pairs (a bank switch clears it, as the slot does). */
    struct Pool
    {
        DelayMemoryPool pool;
        bool touch = false; // write every page first, as the builder does (for timing)
        double rate = 0.0;
        int voiceFactor = 0;

        DelayMemoryPool* get (double newRate, int newVoiceFactor)
        {
            if (newRate != rate || newVoiceFactor != voiceFactor)
            {
                DelayMemoryPool::Block block;
                const int largest = filterbindings::largestDelayMemory (filterbindings::table(), filterbindings::tableSize(),
                                                                        newVoiceFactor, newRate);
                if (! block.allocate (largest))
                    return nullptr;
                if (touch)
                    block.touch (largest);
                pool.adopt (block);
                rate = newRate;
                voiceFactor = newVoiceFactor;
            }
            return &pool;
        }
    };

    static constexpr double note76 = 659.2551138257398;

    Channel channel[2];
    TransportInfo transport;
    const FilterClassBinding* binding = nullptr;
    FilterPair pair;
    FilterBaseClass* filters[2] {};
    int factor = 1;
    double rate = 44100.0;

    /** Sub-samples a type renders at a voice factor, by its oversampling policy. */
    static int factorFor (int policy, int voiceFactor) noexcept
    {
        if (policy == 1)
            return 1;
        if (policy == 2)
            return std::max (1, voiceFactor / 2);
        return voiceFactor;
    }

    /** Builds the pair of a type id (ids without a class build the blank pair), resets and prepares it,
        and hands it fresh delay memory from `pools` when the type uses the slot's pool. */
    void build (int typeId, double hostRate, int voiceFactor, Pool& pools, int blockSize = 256)
    {
        rate = hostRate;
        transport.sampleRate = hostRate;

        FilterBuildContext context;
        for (int ch = 0; ch < 2; ++ch)
        {
            auto& c = context.channel[ch];
            auto& v = channel[ch];
            c.input = &v.input;
            c.output = &v.output;
            c.cutoffKnob = &v.knob;
            c.cutoffBipolar = &v.bipolar;
            c.cutoffNormalised = &v.normalised;
            c.resonance = &v.resonance;
            c.sliderA = &v.slider[0];
            c.sliderB = &v.slider[1];
            c.sliderC = &v.slider[2];
            c.sliderD = &v.slider[3];
        }
        context.reverbQuarter = &reverbQuarter;
        context.reverbMinusOne = &reverbMinusOne;
        context.transport = &transport;

        binding = filterbindings::find (typeId);
        factor = factorFor (binding != nullptr ? binding->oversamplingPolicy : 0, voiceFactor);
        DelayMemoryPool* pool = binding != nullptr && binding->usesDelayPool ? pools.get (hostRate, voiceFactor) : nullptr;
        context.pool = pool;

        pair = binding != nullptr ? binding->build (context) : filterbindings::buildBlank (context);
        filters[0] = pair.left.get();
        filters[1] = pair.right.get();
        for (auto* f : filters)
        {
            if (pool != nullptr)
                f->setDelayPool (pool);
            f->reset();
            f->prepare (blockSize, factor, hostRate);
        }
        if (pool != nullptr)
        {
            pool->switchBank();
            for (auto* f : filters)
                f->allocateDelayLines (factor, hostRate);
        }
    }

    /** The knob-derived cutoff values of one channel, as the slot computes them (without its table). */
    void setCutoffKnob (int ch, double knob) noexcept
    {
        auto& v = channel[ch];
        v.knob = knob;
        v.bipolar = (knob - 0.5) * 2.0;
        const double octaves = std::clamp (5.0 * v.bipolar, -24.95, 24.95);
        const double scale = 2.0 / (rate * factor) * note76;
        v.normalised = std::clamp (std::exp2 (octaves) * scale, 0.0, 1.0);
    }

    void perBlock()
    {
        filters[0]->perBlockUpdate();
        filters[1]->perBlockUpdate();
    }

    void updateCoefficients (int ch) { filters[ch]->updateCoefficients(); }

    void processSubSample (double left, double right)
    {
        channel[0].input = left;
        channel[1].input = right;
        filters[0]->processStereo (*filters[1]);
    }

    /** n sub-samples in one call, as the slot runs them. */
    void processRun (const double* left, const double* right, double* outLeft, double* outRight, int n)
    {
        filters[0]->processStereoRun (*filters[1], { { &channel[0].input, &channel[1].input },
                                                     { &channel[0].output, &channel[1].output },
                                                     { left, right },
                                                     { outLeft, outRight },
                                                     n });
    }

private:
    const double reverbQuarter = 0.25;
    const double reverbMinusOne = -1.0;
};
