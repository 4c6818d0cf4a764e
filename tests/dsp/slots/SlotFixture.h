#pragma once

#include "catalogue/FilterCatalogue.h"
#include "core/TransportInfo.h"
#include "dsp/filters/BlankFilter.h"
#include "dsp/filters/DelayLine.h"
#include "dsp/slots/FilterDSPContainer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

/** One slot wired like the voice wires it, with owned parameters, buffers and delay pool. */
struct SlotRig
{
    static const FilterCatalogue& catalogue()
    {
        static const FilterCatalogue c;
        return c;
    }

    explicit SlotRig (double rate = 44100.0, int factor = 1, int block = 64)
        : sampleRate (rate), blockSize (block)
    {
        transport.sampleRate = rate;
        transport.blockSize = block;
        transport.oversamplingFactor = factor;
        storage.bind (p);
        p.transport = &transport;
        p.catalogue = &catalogue();
        for (auto& t : modTypes)
            t = -1;
        slot = std::make_unique<FilterDSPContainer> (0, p);
        slot->setBuffers (inA, inB, out);
        slot->setModulation (modOutputs, modTypes);
        slot->setDelayPool (&pool);
        slot->prepare (factor, rate);
        slot->setFilterType (63);
    }

    /** One host sample; the input goes to every sub-sample. Returns the left and right output of
        sub-sample 0. */
    std::pair<double, double> sample (double left, double right)
    {
        const int f = slot->getVoiceFactor();
        for (int j = 0; j < f; ++j)
        {
            inA[j] = left;
            inA[8 + j] = right;
        }
        if (slot->processPowerFade (storage.power.load() > 0.5, active))
            slot->processSample();
        else
            slot->processSwitchedOff();

        if (++positionInBlock == blockSize)
            endBlock();
        return { out[0], out[8] };
    }

    void endBlock()
    {
        slot->writeDisplayValues();
        slot->checkTypeChange();
        positionInBlock = 0;
    }

    /** Renders until the slot is idle with its requested type built (or a time limit), letting the
        builder thread run between blocks. */
    bool settle (double left = 0.0, double right = 0.0, double maxSeconds = 30.0)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double> (maxSeconds);
        while (std::chrono::steady_clock::now() < until)
        {
            for (int i = 0; i < blockSize; ++i)
                sample (left, right);
            if (slot->getTypeChangeState() == 0 && slot->getCurrentTypeId() == slot->getRequestedTypeId()
                && slot->getPowerState() != 1 && slot->getPowerState() != 3 && ! slot->hasRetiredWork())
            {
                // One more block so that a request seen at this block end is caught.
                for (int i = 0; i < blockSize; ++i)
                    sample (left, right);
                if (slot->getTypeChangeState() == 0)
                    return true;
            }
            // Only the builder needs time; the fades run on rendered samples.
            if (slot->getTypeChangeState() == 1 || slot->hasRetiredWork())
                std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
        return false;
    }

    /** Renders n host samples of a constant input, sub-sample 0 of each channel collected. */
    std::vector<std::pair<double, double>> render (int n, double left, double right)
    {
        std::vector<std::pair<double, double>> r;
        r.reserve ((size_t) n);
        for (int i = 0; i < n; ++i)
            r.push_back (sample (left, right));
        return r;
    }

    /** Renders with the parameters held long enough for every smoother to arrive. */
    void holdParameters (double left = 0.0, double right = 0.0) { render ((int) (0.15 * sampleRate), left, right); }

    double sampleRate;
    int blockSize;
    int positionInBlock = 0;
    bool active = true;
    TransportInfo transport;
    FilterSlotParams::Storage storage;
    FilterSlotParams p;
    DelayMemoryPool pool;
    double inA[16] {}, inB[16] {}, out[16] {};
    double modOutputs[8] {};
    int modTypes[8] {};
    std::unique_ptr<FilterDSPContainer> slot;
};

/** Test filters for the builder's table. */
struct ScaleFilter : FilterBaseClass
{
    double process() override { return *output = *input * factor; }
    void reset() override {}
    const double* input = nullptr;
    double* output = nullptr;
    double factor = 0.5;
};

struct DelayTestFilter : FilterBaseClass
{
    double process() override
    {
        line.write (*input);
        return *output = line.readFractional (10.0);
    }
    void reset() override {}
    void setDelayPool (DelayMemoryPool* pool) override { line.setPool (pool); }
    void allocateDelayLines (int factor, double rate) override { line.allocate (DelayLine::lengthFor (factor, rate, 0.01)); }
    void clearDelayLines() override { line.takeMemory(); }
    void playStateChanged (bool playing) override
    {
        ++playStateCalls;
        if (playing)
            clearDelayLines();
    }
    const double* input = nullptr;
    double* output = nullptr;
    DelayLine line;
    int playStateCalls = 0;
};
