#include "FilterDSPContainer.h"

#include "catalogue/FilterCatalogue.h"

#include <algorithm>

// The builder thread's side of the slot: it builds requested pairs and frees what the audio thread
// retired.

namespace
{
// Every request posts the builder's wake signal; the timeout only bounds a sleep.
constexpr int builderIdleWaitMs = 500;
}

FilterBuildContext FilterDSPContainer::makeContext() noexcept
{
    FilterBuildContext c;
    for (int ch = 0; ch < 2; ++ch)
    {
        auto& v = c.channel[ch];
        v.input = &filterInput[ch];
        v.output = &filterOutput[ch];
        v.cutoffKnob = &cutoffKnob[ch];
        v.cutoffBipolar = &cutoffBipolar[ch];
        v.cutoffNormalised = &cutoffNormalised[ch];
        v.resonance = &resonance[ch];
        v.sliderA = &sliderValues[0][ch];
        v.sliderB = &sliderValues[1][ch];
        v.sliderC = &sliderValues[2][ch];
        v.sliderD = &sliderValues[3][ch];
    }
    c.reverbQuarter = &reverbQuarter;
    c.reverbMinusOne = &reverbMinusOne;
    c.pool = delayPool;
    c.transport = params.transport;
    return c;
}

const FilterClassBinding* FilterDSPContainer::findBinding (int typeId) const noexcept
{
    if (const auto* table = bindingTable.load())
        return filterbindings::find (table->rows, table->count, typeId);
    return filterbindings::find (typeId);
}

void FilterDSPContainer::run()
{
    while (! threadShouldExit())
    {
        if (retiredFull.load (std::memory_order_acquire))
        {
            retired.pair.left.reset();
            retired.pair.right.reset();
            retired.memory.release();
            retiredFull.store (false, std::memory_order_release);
            builderProgress.signal();
        }

        int expected = stageRequested;
        if (buildStage.compare_exchange_strong (expected, stageBuilding, std::memory_order_acq_rel))
        {
            build (request);
            builderProgress.signal();
        }

        wake.wait (builderIdleWaitMs);
    }
}

void FilterDSPContainer::build (const BuildRequest& req)
{
    const auto context = makeContext();
    BuildResult result;
    result.voiceFactor = req.voiceFactor;
    result.typeId = req.typeId;

    const auto configure = [&result, &req] (int policy)
    {
        result.policy = policy;
        result.factor = policy == 1 ? 1 : (policy == 2 ? juce::jmax (1, req.voiceFactor / 2) : req.voiceFactor);
    };

    const auto buildBlank = [&]
    {
        result.memory.release();
        configure (0);
        result.className = "BlankFilter";
        result.pair = filterbindings::buildBlank (context);
    };

    bool ok = true;
    try
    {
        const auto* binding = findBinding (req.typeId);
        if (binding == nullptr)
        {
            buildBlank();
        }
        else
        {
            try
            {
                configure (binding->oversamplingPolicy);
                result.className = binding->className;
                const bool needsPool = binding->usesDelayPool && context.pool != nullptr;
                if (needsPool)
                    provideDelayMemory (*binding, req, result);
                result.pair = binding->build (context);
                if (needsPool)
                {
                    result.pair.left->setDelayPool (context.pool);
                    result.pair.right->setDelayPool (context.pool);
                }
            }
            catch (const std::bad_alloc&)
            {
                result.pair = {};
                buildBlank(); // out of memory: pass the signal through rather than fail
            }
        }

        result.pair.left->reset();
        result.pair.right->reset();
        result.pair.left->prepare (req.blockSize, result.factor, req.sampleRate);
        result.pair.right->prepare (req.blockSize, result.factor, req.sampleRate);
    }
    catch (...)
    {
        ok = false;
    }

    if (! ok)
    {
        // Nothing is published; the partly built pair and memory are freed here.
        result = {};
        buildStage.store (stageFailed, std::memory_order_release);
        return;
    }

    pending = std::move (result);
    buildStage.store (stageReady, std::memory_order_release);
}

int FilterDSPContainer::largestDelayMemory (int voiceFactor, double rate) const noexcept
{
    if (const auto* table = bindingTable.load())
        return filterbindings::largestDelayMemory (table->rows, table->count, voiceFactor, rate);
    return filterbindings::largestDelayMemory (filterbindings::table(), filterbindings::tableSize(), voiceFactor, rate);
}

void FilterDSPContainer::provideDelayMemory (const FilterClassBinding& binding, const BuildRequest& req, BuildResult& result)
{
    const int need = filterbindings::delayMemoryFor (&binding, req.voiceFactor, req.sampleRate);

    const juce::ScopedLock sl (memoryLock);
    if (need <= delayPool->getCapacity())
    {
        // Memory beyond what the pool touched so far is in no line's use: writing it is safe while the
        // pair in use renders.
        delayPool->touch (need);
        return;
    }

    // Only before the first prepare, or after a quality change at run time, is the pool too small: this
    // build brings a block for every type at its factor and rate, swapped in with the pair.
    if (! result.memory.allocate (juce::jmax (need, largestDelayMemory (req.voiceFactor, req.sampleRate))))
        throw std::bad_alloc();
    result.memory.touch (need);
}

void FilterDSPContainer::reserveDelayMemory()
{
    if (delayPool == nullptr || ! (sampleRate > 0.0))
        return;

    const int largest = largestDelayMemory (pendingVoiceFactor, sampleRate);
    const int wanted = filterbindings::delayMemoryFor (findBinding (type->typeId()), pendingVoiceFactor, sampleRate);

    const juce::ScopedLock sl (memoryLock);
    if (delayPool->getCapacity() == largest)
    {
        delayPool->touch (wanted);
        return;
    }

    DelayMemoryPool::Block block;
    if (largest > 0 && ! block.allocate (largest))
        return; // out of memory: the builder tries again for the type it builds

    block.touch (juce::jmax (wanted, delayPool->used));
    delayPool->adopt (block); // the old memory is left in block

    // The pair in use leaves the old memory: its lines start again, empty, in the new block (or stay
    // silent where they no longer fit) until the pair rebuilt for the new rate replaces it.
    active.left->clearDelayLines();
    active.right->clearDelayLines();
    delayPool->claimUsed();
    block.release();
}
