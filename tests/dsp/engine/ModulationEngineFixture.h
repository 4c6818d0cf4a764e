#pragma once

#include "dsp/engine/ModulationSlotsX4.h"
#include "dsp/engine/NoteManager.h"
#include "params/ParameterBuilder.h"
#include "params/Params.h"
#include "params/VelaParam.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

/** A wired engine over a full parameter set, with the voice's arrays and a note manager. */
struct EngineRig
{
    Params params;
    NoteManager notes;
    std::array<double, 6> taps {};
    std::array<double, 8> outputs {};
    std::array<int, 8> kinds {};
    double sendLeft = 0.0, sendRight = 0.0;
    std::unique_ptr<ModulationSlotsX4> engine;

    explicit EngineRig (double sampleRate = 48000.0, int blockSize = 128)
    {
        buildParameters ({ params });
        params.noteManager = &notes;
        // Every slot starts switched off; tests turn on what they use.
        for (int k = 0; k < 8; ++k)
            set (params.modPower[k], 0.0);
        engine = std::make_unique<ModulationSlotsX4> (&params);
        engine->wire ({ &taps[0], &taps[1], &taps[2], &taps[3], &taps[4], &taps[5] }, outputs.data(), &sendLeft,
                      &sendRight, kinds.data(), &notes);
        if (sampleRate > 0.0)
            engine->prepare (sampleRate, blockSize);
    }

    static void set (VelaParam* p, double v) { p->value.store (v); }

    void setKind (int slot, int kind)
    {
        set (params.modPower[slot], 1.0);
        set (params.selectedModulator[slot], kind);
    }

    /** One block: block update, n samples, meters. */
    void block (int n = 128)
    {
        engine->updateBlock();
        for (int i = 0; i < n; ++i)
            engine->process();
        engine->updateMeters();
    }

    /** Block updates with at least n samples in all. */
    void run (int n)
    {
        while (n > 0)
        {
            block (std::min (n, 128));
            n -= 128;
        }
    }
};
