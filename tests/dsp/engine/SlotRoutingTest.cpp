/*
 * Checks expected values of the slot routing helpers and of the output stage's gain, depth and
 * clipping functions. The routing tests join two results: the wiring says where each of three
 * chain positions takes its input and which positions reach the output, and the pass-through map
 * says which switched-off positions hand their input on. The tests share no state.
 */
#include "core/OutputStage.h"
#include "dsp/engine/SlotRouting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (SlotRouting, OrdersAndIndices)
{
    EXPECT_EQ (routing::slotsForOrder (3), (std::array<int, 3> { 1, 2, 0 }));
    EXPECT_EQ (routing::slotsForOrder (5), (std::array<int, 3> { 2, 1, 0 }));
    // An order index drops the fraction and is clamped to 0..5, so 2.9 gives 2 and 17 gives 5; NaN
    // falls to 0.
    EXPECT_EQ (routing::orderIndex (2.9), 2);
    EXPECT_EQ (routing::orderIndex (17.0), 5);
    EXPECT_EQ (routing::orderIndex (-3.0), 0);
    EXPECT_EQ (routing::orderIndex (std::nan ("")), 0);
    // A routing index rounds instead, and a value past the end falls back to 0 rather than to the
    // nearest valid index.
    EXPECT_EQ (routing::routingIndex (2.6), 3);
    EXPECT_EQ (routing::routingIndex (2.5), 3);
    EXPECT_EQ (routing::routingIndex (0.49), 0);
    EXPECT_EQ (routing::routingIndex (7.0), 0);
    EXPECT_EQ (routing::routingIndex (std::numeric_limits<double>::infinity()), 0);
}

TEST (SlotRouting, PassThroughKeepsTheSignalOnceWhateverIsOff)
{
    // Simulate the chain with unity "filters" and count how many copies of the input reach the output,
    // for every routing and every power combination: off slots pass or silence, on slots pass.
    for (int r = 0; r < routing::numRoutings; ++r)
        for (int mask = 0; mask < 8; ++mask)
        {
            const std::array<bool, 3> off { (mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0 };
            const auto pass = routing::passThroughMap (r, off);
            const auto& w = routing::wiringFor (r);
            double out[3] {};
            for (int p = 0; p < 3; ++p)
            {
                // A source that is neither marker is a position whose output is read from out, so
                // it must come earlier in the chain; a later one would still read 0.
                auto value = [&] (int src) { return src == routing::voiceInput ? 1.0 : (src == routing::silent ? 0.0 : out[src]); };
                const double in = value (w.inputA[(size_t) p]) + value (w.inputB[(size_t) p]);
                out[p] = off[(size_t) p] ? (pass[(size_t) p] ? in : 0.0) : in;
            }
            double wet = 0.0;
            for (int p = 0; p < 3; ++p)
                if (w.isOutput[(size_t) p])
                    wet += out[p];

            const bool allOff = off[0] && off[1] && off[2];
            // With a slot on, parallel branches may each add a copy, so only a lower bound holds;
            // with all off, exactly one copy must arrive.
            if (allOff)
                EXPECT_DOUBLE_EQ (wet, 1.0) << "routing " << r << " all off";
            else
                EXPECT_GE (wet, 1.0) << "routing " << r << " mask " << mask;
        }
}

TEST (SlotRouting, ParallelBranchesSilenceOffSlots)
{
    // Routing 1 with one slot on: only that slot is heard (the others stay silent).
    EXPECT_EQ (routing::passThroughMap (1, { true, false, true }), (std::array<bool, 3> { false, false, false }));
    // With all three off, the first branch alone carries the input, since every further passing
    // branch would add another copy.
    EXPECT_EQ (routing::passThroughMap (1, { true, true, true }), (std::array<bool, 3> { true, false, false }));
    // Routing 3 with both parallel slots off feeds the input once into position 2.
    EXPECT_EQ (routing::passThroughMap (3, { true, true, false }), (std::array<bool, 3> { false, true, true }));
    // Routing 4: first two off, third on: only the third is heard.
    EXPECT_EQ (routing::passThroughMap (4, { true, true, false }), (std::array<bool, 3> { false, false, false }));
    EXPECT_EQ (routing::passThroughMap (4, { true, true, true }), (std::array<bool, 3> { true, true, false }));
}

TEST (OutputStage, GainLawCurveAndClipping)
{
    EXPECT_DOUBLE_EQ (outputstage::gainLaw (0.0), 0.0);
    EXPECT_DOUBLE_EQ (outputstage::gainLaw (0.75), 1.0);
    EXPECT_DOUBLE_EQ (outputstage::gainLaw (1.0), 8.0);
    EXPECT_NEAR (20.0 * std::log10 (outputstage::gainLaw (1.0)), 18.06, 0.01);

    EXPECT_DOUBLE_EQ (outputstage::depthCurve (0.25), 0.25);
    // The cubic 16x³ gives 0.016 here and exactly 0.25 at x = 0.25, so it meets the straight line
    // there without a step.
    EXPECT_DOUBLE_EQ (outputstage::depthCurve (0.1), 16.0 * 0.001);
    EXPECT_DOUBLE_EQ (outputstage::depthCurve (-0.5), -0.5);

    EXPECT_DOUBLE_EQ (outputstage::clip (3.0, outputstage::hardClip), 1.0);
    EXPECT_DOUBLE_EQ (outputstage::clip (3.0, outputstage::noClipping), 3.0);
    // The polynomial x - 0.05665x⁷ peaks at about 1 near x = 7/6, so larger input has to be held
    // there; 5 put straight into it would give about -4421.
    EXPECT_NEAR (outputstage::clip (5.0, outputstage::softClip), 0.99999996, 1e-8);
    EXPECT_DOUBLE_EQ (outputstage::clip (0.5, outputstage::softClip), 0.5 - 0.05665279428 * std::pow (0.5, 7));
    EXPECT_EQ (outputstage::clip (std::nan (""), outputstage::softClip), 0.0);
    EXPECT_EQ (outputstage::clippingStyleIndex (1.49), 1);
    EXPECT_EQ (outputstage::clippingStyleIndex (9.0), 2);
    EXPECT_EQ (outputstage::clippingStyleIndex (std::nan ("")), 0);
}
