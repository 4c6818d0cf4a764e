#pragma once

#include "core/TransportInfo.h"
#include "dsp/filters/CrossFDNReverb.h"
#include "dsp/filters/DelayLineSet.h"
#include "dsp/filters/FiniteInput.h"

#include <type_traits>
#include <typeinfo>

/** The "Space" type's per-channel wrapper: a tempo-synced or free pre-delay in front of one reverb network.
    Always run at oversampling factor 1. The network writes the slot's output itself; process returns 0. */
template <typename Network>
class MiniSkeld : public FilterBaseClass
{
public:
    static constexpr double divisions[16] = { 4.0, 8.0 / 3.0, 3.0, 2.0, 4.0 / 3.0, 1.5, 1.0, 2.0 / 3.0,
                                              0.75, 0.5, 1.0 / 3.0, 0.375, 0.25, 1.0 / 6.0, 0.1875, 0.125 };

    MiniSkeld()
    {
        network.input = &preDelayed;
        reset();
    }

    double process() override
    {
        preDelay();
        network.process();
        return 0.0;
    }

    /** Both channels' pre-delays, then both networks in lanes while their lines are written in step. */
    void processStereo (FilterBaseClass& right) override
    {
        if constexpr (std::is_same_v<Network, CrossFDNReverb>)
        {
            if (typeid (right) == typeid (MiniSkeld<CrossFDNReverbR>))
            {
                auto& other = static_cast<MiniSkeld<CrossFDNReverbR>&> (right);
                if (network.lanesReadyWith (other.network))
                {
                    preDelayBoth (other);
                    network.processWith (other.network);
                    return;
                }
            }
        }
        FilterBaseClass::processStereo (right);
    }

    /** The pre-delay glide and line: the network's next input. */
    void preDelay() noexcept
    {
        glide();
        preDelayLine.write (finiteOrZero (*input));
        preDelayed = preDelayLine.readFractional (current);
    }

    /** preDelay of this channel and `other`; one read of both lines while their glides agree. */
    template <typename OtherWrapper>
    void preDelayBoth (OtherWrapper& other) noexcept
    {
        glide();
        other.glide();
        preDelayLine.write (finiteOrZero (*input));
        other.preDelayLine.write (finiteOrZero (*other.input));
        if (! (current == other.current
               && DelayLine::readFractionalPair (preDelayLine, other.preDelayLine, current, preDelayed, other.preDelayed)))
        {
            preDelayed = preDelayLine.readFractional (current);
            other.preDelayed = other.preDelayLine.readFractional (other.current);
        }
    }

    /** One step of the glide towards the PRE DELAY target. */
    void glide() noexcept
    {
        const double target = preDelayTarget();
        if (target != glideTarget)
        {
            glideStart = current;
            glideTarget = target;
            progress = 0.0;
        }
        progress = progress + glideStep < 1.0 ? progress + glideStep : 1.0;
        const double rest = (1.0 - progress) * (1.0 - progress);
        current = rest * glideStart + (1.0 - rest) * glideTarget;
    }

    void reset() override
    {
        network.sampleRateChanged (sampleRate);
        preDelayed = 0.0;
    }

    void updateCoefficients() override { network.updateCoefficients(); }

    void sampleRateChanged (double newSampleRate) override
    {
        network.prepare (hostBlockSize, 1, newSampleRate);
        glideStep = 4.0 / newSampleRate;
    }

    void playStateChanged (bool playing) override
    {
        network.playStateChanged (playing); // its lines first, as allocateDelayLines takes them
        if (playing)
        {
            current = glideStart = glideTarget = preDelayTarget();
            progress = 1.0;
            delaylineset::takeMemory (&preDelayLine, 1, pool);
        }
    }

    void setDelayPool (DelayMemoryPool* newPool) override
    {
        pool = newPool;
        preDelayLine.setPool (newPool);
        network.setDelayPool (newPool);
    }

    void allocateDelayLines (int factor, double newSampleRate) override
    {
        // The network's lines first, at the start of the pool: their 16-byte slots stay aligned.
        network.allocateDelayLines (factor, newSampleRate);
        maxPreDelay = 23.0 * (int) newSampleRate * factor;
        delaylineset::allocate (&preDelayLine, 1, 23 * (int) newSampleRate * factor + 5, pool);
    }

    void clearDelayLines() override
    {
        network.clearDelayLines();
        delaylineset::takeMemory (&preDelayLine, 1, pool);
    }

    /** The pre-delay the PRE DELAY slider and tempo ask for, in samples, limited to the line. */
    double preDelayTarget() const noexcept
    {
        double pd = *sliderD;
        pd = pd < -1.0 ? -1.0 : (pd >= 1.0 ? 1.0 : pd);
        if (! (pd == pd))
            pd = 0.0;
        double target;
        if (pd < 0.0)
        {
            const int i = (int) ((pd + 1.0) * 15.0 + 0.5);
            const double tempo = bpm != nullptr ? loadShared (*bpm) : 120.0;
            target = tempo > 0.0 ? 60.0 * sampleRate / tempo * divisions[i] : maxPreDelay;
        }
        else
        {
            target = oversamplingFactor * 2.0 * pd * pd * pd * sampleRate;
        }
        return target < maxPreDelay ? target : maxPreDelay;
    }

    const double* input = nullptr;
    const double* sliderD = nullptr; // PRE DELAY
    const double* bpm = nullptr;     // the host tempo field; 120 until bound

    Network network;
    /** The network's input. */
    double preDelayed = 0.0;

    // Glide state, readable by tests.
    double current = 0.0, glideStart = 0.0, glideTarget = 0.0, progress = 1.0;

private:
    template <typename>
    friend class MiniSkeld;

    DelayLine preDelayLine;
    DelayMemoryPool* pool = nullptr;
    double glideStep = 4.0 / 44100.0;
    double maxPreDelay = 23.0 * 44100.0;
};

using MiniSkeldLeft = MiniSkeld<CrossFDNReverb>;
using MiniSkeldRight = MiniSkeld<CrossFDNReverbR>;
