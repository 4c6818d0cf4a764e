// A scripted render of one slot (ramps, modulation, mid/side, power and pass-through fades, broken
// input) reduced to a fingerprint of every output bit and meter level. The stored values were taken
// from the slot's plain per-sample code: a rework of its per-sample path must leave them unchanged.
#include "SlotFixture.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
struct Fingerprint
{
    std::uint64_t hash = 1469598103934665603ull;
    void add (double v) noexcept
    {
        // Every NaN counts as one: which of two NaN operands an addition passes on (and so the NaN's
        // sign) is the compiler's choice of operand order, not the slot's arithmetic.
        if (std::isnan (v))
            v = std::numeric_limits<double>::quiet_NaN();
        std::uint64_t bits;
        std::memcpy (&bits, &v, sizeof bits);
        for (int b = 0; b < 8; ++b)
        {
            hash ^= (bits >> (8 * b)) & 0xffu;
            hash *= 1099511628211ull;
        }
    }
};

std::uint64_t renderScript (int typeId, int factor)
{
    SlotRig rig (48000.0, factor, 64);
    rig.slot->setFilterType (typeId);
    EXPECT_TRUE (rig.settle());

    auto& s = rig.storage;
    std::uint32_t noise = 99u;
    const auto next = [&noise]
    {
        noise = noise * 1664525u + 1013904223u;
        return (double) noise / 4294967296.0 - 0.5;
    };

    Fingerprint f;
    for (int i = 0; i < 12000; ++i)
    {
        switch (i)
        {
            case 500: s.cutoff = 0.8; s.resonance = 0.6; s.filterIn = 0.9; break;
            case 1500: s.pan = -0.4; s.wet = 0.7; s.phase = -1.0; s.slider[0] = 0.3; break;
            case 2500: s.midSide = 1.0; break;
            case 3500:
                rig.modTypes[0] = 0;
                s.depth[FilterSlotParams::depthCutoff][0][0] = 0.4;
                s.depth[FilterSlotParams::depthPan][0][0] = 0.3;
                break;
            case 5000: s.midSide = 0.0; s.filterOut = 0.6; break;
            case 6000: s.power = 0.0; break;
            case 7500: s.power = 1.0; break;
            case 9000: rig.active = false; break;
            case 10000: rig.active = true; rig.modTypes[0] = -1; break;
            default: break;
        }
        rig.modOutputs[0] = std::sin (i * 0.01);

        for (int j = 0; j < factor; ++j)
        {
            rig.inA[j] = next();
            rig.inA[8 + j] = next();
            rig.inB[j] = 0.25 * rig.inA[8 + j];
        }
        if (i == 4000)
            rig.inA[0] = std::numeric_limits<double>::quiet_NaN();
        if (i == 4001)
            rig.inA[8] = 1.0e300;

        if (rig.slot->processPowerFade (s.power.load() > 0.5, rig.active))
            rig.slot->processSample();
        else
            rig.slot->processSwitchedOff();
        for (const double v : rig.out)
            f.add (v);

        if (++rig.positionInBlock == rig.blockSize)
        {
            rig.endBlock();
            for (int m = 0; m < 4; ++m)
                f.add (rig.slot->getMeter (m).level);
        }
    }
    return f.hash;
}
} // namespace

TEST (SlotRenderFingerprint, ScriptedRenderKeepsEveryBit)
{
    struct Row
    {
        int typeId, factor;
        std::uint64_t expected;
    };
    const Row rows[] = {
        { 63, 1, 0x04d295abb1fbf7d0ull },
        { 63, 2, 0x37573a574c16575cull },
        { 63, 8, 0xc653dcdb1355a259ull },
        { 0, 4, 0xb1cb3c8be745e09dull },
        { 3, 2, 0x2f90ec50b988756aull },
    };
    for (const auto& row : rows)
    {
        const auto hash = renderScript (row.typeId, row.factor);
        EXPECT_EQ (hash, row.expected) << "type " << row.typeId << " factor " << row.factor;
    }
}
