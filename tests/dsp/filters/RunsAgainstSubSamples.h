#pragma once

#include "harness/TypePairRig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

namespace filtertest
{
/** Drives one type's pair twice at each voice factor, once a sub-sample per call and once a run per call
    (odd run lengths now and then, which shift any history positions), and expects the same outputs bit
    for bit. `settings (rig, ch, i)` sets channel ch's values for host sample i; the inputs are noise of
    the given amplitude. */
inline void expectRunsMatchSubSampleCalls (int typeId, int hostSamples, double amplitude,
                                           const std::function<void (TypePairRig&, int, int)>& settings)
{
    TypePairRig::Pool pools[2];
    for (int voiceFactor : { 1, 2, 4, 8 })
    {
        TypePairRig single, run;
        single.build (typeId, 48000.0, voiceFactor, pools[0], 64);
        run.build (typeId, 48000.0, voiceFactor, pools[1], 64);
        const int factor = run.factor;
        std::uint32_t seed = 5u;
        int mismatches = 0;
        for (int i = 0; i < hostSamples && mismatches == 0; ++i)
        {
            for (auto* rig : { &single, &run })
            {
                if (i % 64 == 0)
                    rig->perBlock();
                for (int ch = 0; ch < 2; ++ch)
                {
                    settings (*rig, ch, i);
                    rig->updateCoefficients (ch);
                }
            }
            const int n = i % 7 == 3 ? 1 + i % 3 : factor;
            double in[2][12], expected[2][12], got[2][12];
            for (int j = 0; j < n; ++j)
                for (int ch = 0; ch < 2; ++ch)
                {
                    seed = seed * 1664525u + 1013904223u;
                    in[ch][j] = 2.0 * amplitude * ((double) seed / 4294967296.0 - 0.5);
                }
            for (int j = 0; j < n; ++j)
            {
                single.processSubSample (in[0][j], in[1][j]);
                expected[0][j] = single.channel[0].output;
                expected[1][j] = single.channel[1].output;
            }
            run.processRun (in[0], in[1], got[0], got[1], n);
            for (int ch = 0; ch < 2; ++ch)
                for (int j = 0; j < n; ++j)
                    if (std::memcmp (&got[ch][j], &expected[ch][j], sizeof (double)) != 0)
                    {
                        ++mismatches;
                        ADD_FAILURE() << "factor " << factor << ", sample " << i << "." << j << " channel " << ch << ": "
                                      << got[ch][j] << " vs " << expected[ch][j];
                    }
        }
    }
}
} // namespace filtertest
