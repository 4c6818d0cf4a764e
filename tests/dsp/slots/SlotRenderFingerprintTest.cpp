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
        { 0, 4, 0x08ce069266b8acb9ull },
        { 3, 2, 0x2f90ec50b988756aull },
    };
    for (const auto& row : rows)
    {
        const auto hash = renderScript (row.typeId, row.factor);
        EXPECT_EQ (hash, row.expected) << "type " << row.typeId << " factor " << row.factor;
    }
}

namespace
{
bool sameBits (double a, double b) noexcept
{
    return std::memcmp (&a, &b, sizeof a) == 0 || (std::isnan (a) && std::isnan (b));
}
} // namespace

// A settled slot takes a short path that skips its bookkeeping and repeats its last factors. A
// modulation slot on at zero depth keeps the second slot on the general sample with the same
// arithmetic, so the two must agree bit for bit, on signed zeros, tiny, huge, infinite and NaN inputs
// too, also across a mid/side fade and its end.
TEST (SlotRenderFingerprint, SettledSamplesMatchTheFullPath)
{
    struct Case
    {
        const char* name;
        int typeId, factor;
        double midSide, pan, wet, phase, filterIn, filterOut;
        bool finiteOnly;
    };
    const Case cases[] = {
        { "defaults", 63, 2, 0.0, 0.0, 1.0, 1.0, 0.75, 0.75, false },
        { "mid/side, panned, gains", 63, 1, 1.0, -0.3, 0.6, 1.0, 0.9, 0.4, false },
        { "hard pan, cancelling wet", 63, 8, 0.0, -1.0, 0.5, -1.0, 0.75, 0.75, false },
        { "gains at zero", 63, 2, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0, false },
        { "state-variable", 0, 4, 0.0, 0.2, 0.8, -1.0, 0.8, 0.7, true },
        { "state-variable, mid/side", 0, 2, 1.0, 0.0, 1.0, 1.0, 0.75, 0.75, true },
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double special[] = { 0.3, -0.0, 0.0, -0.2, 1e-310, -1e-310, 1e-300, 1e300, -1.7e308, 1.7e308, inf, -inf, nan };
    const double finite[] = { 0.3, -0.0, 0.0, -0.2, 1e-310, -1e-310, 1e-300, 0.9, -0.6 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SlotRig rigs[2] { SlotRig (48000.0, c.factor, 64), SlotRig (48000.0, c.factor, 64) };
        rigs[1].modTypes[0] = 0; // on, every depth at zero
        for (auto& rig : rigs)
        {
            auto& s = rig.storage;
            s.midSide = c.midSide;
            s.pan = c.pan;
            s.wet = c.wet;
            s.phase = c.phase;
            s.filterIn = c.filterIn;
            s.filterOut = c.filterOut;
            rig.slot->setFilterType (c.typeId);
            ASSERT_TRUE (rig.settle());
            rig.holdParameters();
            while (rig.positionInBlock != 0)
                rig.sample (0.0, 0.0);
        }

        const double* values = c.finiteOnly ? finite : special;
        const int count = c.finiteOnly ? (int) std::size (finite) : (int) std::size (special);
        int settledSamples = 0, mismatches = 0;
        for (int i = 0; i < 4000; ++i)
        {
            for (auto& rig : rigs)
            {
                for (int j = 0; j < c.factor; ++j)
                {
                    rig.inA[j] = values[(i + j) % count];
                    rig.inA[8 + j] = values[(3 * i + 2 * j + 1) % count];
                    rig.inB[j] = values[(5 * i + j + 2) % count];
                    rig.inB[8 + j] = i % 3 == 0 ? -0.0 : 0.25 * rig.inA[j];
                }
                if (i == 700)
                    rig.storage.midSide = 1.0 - c.midSide; // ramps, then settles at the other end
            }
            settledSamples += rigs[0].slot->isSettled() ? 1 : 0;
            EXPECT_FALSE (rigs[1].slot->isSettled());

            for (auto& rig : rigs)
            {
                if (rig.slot->processPowerFade (true, true))
                    rig.slot->processSample();
                if (++rig.positionInBlock == rig.blockSize)
                    rig.endBlock();
            }
            for (int k = 0; k < 16; ++k)
                mismatches += sameBits (rigs[0].out[k], rigs[1].out[k]) ? 0 : 1;
            for (int m = 0; m < 4; ++m)
                mismatches += sameBits (rigs[0].slot->getMeter (m).level, rigs[1].slot->getMeter (m).level) ? 0 : 1;
            for (int ch = 0; ch < 2; ++ch)
                mismatches += sameBits (rigs[0].slot->getInputGain (ch), rigs[1].slot->getInputGain (ch)) ? 0 : 1;
        }
        EXPECT_EQ (mismatches, 0);
        EXPECT_GT (settledSamples, 1500);
    }
}

namespace
{
FilterPair buildHalving (const FilterBuildContext& c)
{
    return filterbindings::makePair<ScaleFilter> (c, [] (ScaleFilter& f, ScaleFilter&, const SlotChannelValues& v, int)
                                                  {
                                                      f.input = v.input;
                                                      f.output = v.output;
                                                  });
}
// At the voice's rate, at the host rate and at half the voice's rate.
const FilterClassBinding halvingRows[] = { { 9, buildHalving, false, 0 },
                                           { 10, buildHalving, false, 1 },
                                           { 11, buildHalving, false, 2 } };
const FilterDSPContainer::BindingTable halvingTable { halvingRows, 3 };
} // namespace

// The settled mixes against the general sample's arithmetic written out per channel, with its factors
// of exactly 1 (type-change, power and mid/side gains) in place: the outputs must keep every bit.
TEST (SlotRenderFingerprint, SettledMixesKeepTheGeneralArithmetic)
{
    struct Case
    {
        const char* name;
        int typeId, factor;
        double midSide, pan, wet, phase, filterIn, filterOut;
    };
    const Case cases[] = {
        { "pass-through, defaults", 63, 2, 0.0, 0.0, 1.0, 1.0, 0.75, 0.75 },
        { "pass-through, mid/side, panned", 63, 1, 1.0, -0.3, 0.6, 1.0, 0.9, 0.4 },
        { "pass-through, hard pan, cancelling wet", 63, 8, 0.0, -1.0, 0.5, -1.0, 0.75, 0.75 },
        { "pass-through, mid/side, gains at zero", 63, 2, 1.0, 1.0, 1.0, 1.0, 0.0, 0.0 },
        { "pass-through, hard left, inverted, output at zero", 63, 2, 0.0, -1.0, 1.0, -1.0, 0.75, 0.0 },
        { "pass-through, mid/side, hard right, inverted", 63, 4, 1.0, 1.0, 1.0, -1.0, 0.75, 0.75 },
        { "halving pair", 9, 4, 0.0, 0.2, 0.8, -1.0, 0.8, 0.7 },
        { "halving pair, mid/side, hard pan", 9, 2, 1.0, 1.0, 0.3, 1.0, 0.6, 0.9 },
        { "halving pair at the host rate", 10, 4, 0.0, -0.5, 0.9, 1.0, 0.7, 0.8 },
        { "halving pair at half rate, mid/side", 11, 8, 1.0, 0.3, 1.0, -1.0, 0.75, 0.75 },
        { "halving pair, eight sub-samples", 9, 8, 0.0, -0.6, 0.7, -1.0, 0.8, 0.6 },
        { "halving pair, eight sub-samples, mid/side", 9, 8, 1.0, 0.4, 0.9, 1.0, 0.7, 0.85 },
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = { 0.3, -0.0, 0.0, -0.2, 1e-310, -1e-310, 1e-300, 1e300, -1.7e308, 1.7e308, inf, -inf, nan };
    const int count = (int) std::size (values);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SlotRig rig (48000.0, c.factor, 64);
        rig.slot->setBindingTable (&halvingTable);
        auto& s = rig.storage;
        s.midSide = c.midSide;
        s.pan = c.pan;
        s.wet = c.wet;
        s.phase = c.phase;
        s.filterIn = c.filterIn;
        s.filterOut = c.filterOut;
        rig.slot->setFilterType (c.typeId);
        ASSERT_TRUE (rig.settle());
        rig.holdParameters();

        const double ms = c.midSide, g = 1.0, w = 1.0, a = 1.0, scale = c.typeId == 63 ? 1.0 : 0.5;
        const int policy = c.typeId == 10 ? 1 : c.typeId == 11 ? 2 : 0;
        ASSERT_EQ (rig.slot->getFactor(), filterbindings::effectiveFactor (policy, c.factor));
        ASSERT_EQ (rig.slot->getMidSideMix(), ms);
        const double panGain[2] = { juce::jmin (1.0 - c.pan, 1.0), juce::jmin (1.0 + c.pan, 1.0) };
        double inGain[2], outGain[2], wet[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            inGain[ch] = rig.slot->getInputGain (ch);
            outGain[ch] = rig.slot->getOutputGain (ch);
            wet[ch] = rig.slot->getWet (ch);
        }

        int settledSamples = 0, mismatches = 0;
        for (int i = 0; i < 1000; ++i)
        {
            double expected[2][8];
            for (int j = 0; j < c.factor; ++j)
            {
                if ((i / 16) % 2 == 0)
                {
                    // Every sign of zero on the four inputs.
                    const int bits = (i + j) % 16;
                    rig.inA[j] = bits & 1 ? -0.0 : 0.0;
                    rig.inB[j] = bits & 2 ? -0.0 : 0.0;
                    rig.inA[8 + j] = bits & 4 ? -0.0 : 0.0;
                    rig.inB[8 + j] = bits & 8 ? -0.0 : 0.0;
                }
                else
                {
                    rig.inA[j] = values[(i + j) % count];
                    rig.inA[8 + j] = values[(3 * i + 2 * j + 1) % count];
                    rig.inB[j] = values[(5 * i + j + 2) % count];
                    rig.inB[8 + j] = i % 3 == 0 ? -0.0 : 0.25 * rig.inA[j];
                }

                const double raw[2] = { rig.inA[j] + rig.inB[j], rig.inA[8 + j] + rig.inB[8 + j] };
                const double lr[2] = { raw[0] * inGain[0], raw[1] * inGain[1] };
                const double v[2] = { g * ((1.0 - ms) * lr[0] + (ms * (lr[0] + lr[1])) * 0.5),
                                      g * ((1.0 - ms) * lr[1] + (ms * (lr[0] + (-lr[1]))) * 0.5) };
                double y[2];
                for (int ch = 0; ch < 2; ++ch)
                    y[ch] = outGain[ch] * ((wet[ch] * c.phase) * (v[ch] * scale) + (1.0 - wet[ch]) * v[ch]);
                const double o[2] = { ((1.0 - ms) * y[0] + ms * (y[0] + y[1])) * panGain[0],
                                      ((1.0 - ms) * y[1] + ms * (y[0] + (-y[1]))) * panGain[1] };
                for (int ch = 0; ch < 2; ++ch)
                    expected[ch][j] = g * (w * o[ch] + ((1.0 - w) * a) * raw[ch]);
            }
            for (int j = c.factor - 1; j >= 0 && policy != 0; --j) // each rendered sub-sample held
                for (int ch = 0; ch < 2; ++ch)
                    expected[ch][j] = expected[ch][policy == 1 ? 0 : j / 2];

            settledSamples += rig.slot->isSettled() ? 1 : 0;
            ASSERT_TRUE (rig.slot->processPowerFade (true, true));
            rig.slot->processSample();
            if (++rig.positionInBlock == rig.blockSize)
                rig.endBlock();

            for (int j = 0; j < c.factor; ++j)
                for (int ch = 0; ch < 2; ++ch)
                    mismatches += sameBits (rig.out[8 * ch + j], expected[ch][j]) ? 0 : 1;
        }
        EXPECT_EQ (mismatches, 0);
        EXPECT_GT (settledSamples, 900);
    }
}

// While no modulated destination takes the right amount, the right channel's sums are the left one's
// and its values are copied from the left channel's. A second slot works them out itself (stereo mode 2
// with the right depths equal to the left ones, so its sums are the same bits): every value, display
// value and output must agree, also when the right channel works out its own sums again (mode 1) and
// they repeat the ones it last worked out before the copies.
TEST (SlotRenderFingerprint, RightChannelTakingTheLeftSumsMatchesItsOwnWorkingOut)
{
    using P = FilterSlotParams;
    SlotRig rigs[2] { SlotRig (48000.0, 2, 64), SlotRig (48000.0, 2, 64) };
    const P::Depth depths[] = { P::depthIn, P::depthOut, P::depthCutoff, P::depthResonance, P::depthSliderA,
                                P::depthSliderB, P::depthSliderC, P::depthSliderD, P::depthWet };
    const P::Stereo stereo[] = { P::stereoIn, P::stereoOut, P::stereoCutoff, P::stereoResonance, P::stereoSliderA,
                                 P::stereoSliderB, P::stereoSliderC, P::stereoSliderD, P::stereoWet };
    for (auto& rig : rigs)
    {
        rig.slot->setFilterType (0);
        ASSERT_TRUE (rig.settle());
        rig.modTypes[1] = 0;
        rig.modTypes[4] = 2;
        for (int i = 0; i < 9; ++i)
        {
            rig.storage.stereoMode[stereo[i]][1] = 1.0; // the right channel on sums of its own first
            for (int side = 0; side < 2; ++side)
            {
                rig.storage.depth[depths[i]][1][side] = 0.05 + 0.1 * i;
                rig.storage.depth[depths[i]][4][side] = i % 3 == 1 ? -0.2 : 0.0; // slot 4 leaves the input gain
            }
        }
    }

    const auto setModes = [&] (double first, double second)
    {
        for (int d = 0; d < 9; ++d)
        {
            rigs[0].storage.stereoMode[stereo[d]][1] = first;
            rigs[1].storage.stereoMode[stereo[d]][1] = second;
        }
    };

    // The modes are read at a block's end. While the second slot's right amounts ramp to their new
    // targets (50 ms), modulator 1 rests at 0 so that both slots' sums stay the same bits; then its
    // input-gain sums repeat the ones before the copies (the knob alone).
    int mismatches = 0, restFrom = -10000;
    bool modesDue = false;
    for (int i = 0; i < 9000; ++i)
    {
        if (i == 1000)
        {
            setModes (0.0, 2.0); // the first slot copies, the second works out equal sums
            restFrom = i;
        }
        if (i == 4500)
            for (auto& rig : rigs)
            {
                rig.storage.cutoff = 0.9;
                rig.storage.filterOut = 0.3;
            }
        if (i == 5000)
        {
            setModes (1.0, 1.0); // both on sums of their own again
            modesDue = true;
        }
        if (modesDue && rigs[0].positionInBlock == 0)
        {
            restFrom = i;
            modesDue = false;
        }
        const bool resting = i >= restFrom && i < restFrom + 2600;
        const double m = resting || i % 700 < 30 ? 0.0 : i % 500 < 20 ? 1.0e6 : std::sin (i * 0.013);
        for (auto& rig : rigs)
        {
            rig.modOutputs[1] = m;
            rig.modOutputs[4] = std::cos (i * 0.007);
            rig.sample (std::sin (i * 0.1), std::cos (i * 0.05));
        }

        const auto& a = *rigs[0].slot;
        const auto& b = *rigs[1].slot;
        for (int k = 0; k < 16; ++k)
            mismatches += sameBits (rigs[0].out[k], rigs[1].out[k]) ? 0 : 1;
        for (int ch = 0; ch < 2; ++ch)
        {
            const double va[] = { a.getInputGain (ch), a.getOutputGain (ch), a.getCutoffKnob (ch), a.getCutoffNormalised (ch),
                                  a.getResonance (ch), a.getSlider (0, ch), a.getSlider (1, ch), a.getSlider (2, ch),
                                  a.getSlider (3, ch), a.getWet (ch) };
            const double vb[] = { b.getInputGain (ch), b.getOutputGain (ch), b.getCutoffKnob (ch), b.getCutoffNormalised (ch),
                                  b.getResonance (ch), b.getSlider (0, ch), b.getSlider (1, ch), b.getSlider (2, ch),
                                  b.getSlider (3, ch), b.getWet (ch) };
            for (size_t v = 0; v < std::size (va); ++v)
                mismatches += sameBits (va[v], vb[v]) ? 0 : 1;
            for (int d = 0; d < P::numDisplayValues; ++d)
                mismatches += sameBits (a.getDisplayValue (d, ch), b.getDisplayValue (d, ch)) ? 0 : 1;
        }
        if (i == 900)
            EXPECT_NE (a.getCutoffKnob (0), a.getCutoffKnob (1)) << "mode 1 moves the channels apart";
    }
    EXPECT_EQ (mismatches, 0);
}
