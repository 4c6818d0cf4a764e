// Modulation of Main Out and Wet: the right channel per stereo mode, depths that go to zero and come
// back, a modulator switched off and on.
#include "EnginePatches.h"
#include "core/OutputStage.h"
#include "dsp/engine/FilterVoice.h"
#include "harness/ProcessorHarness.h"
#include "params/VelaParamModDepth.h"
#include "plugin/MorrowgladeAudioProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using namespace enginepatches;

TEST (OutputStageModulation, StereoModesZeroDepthsAndSwitchedOffSlots)
{
    ProcessorHarness h (48000.0, 256);
    auto& params = h.morrowglade().getParams();
    auto& voice = dynamic_cast<FilterVoice&> (*h.morrowglade().getSynth().getVoice (0));
    ASSERT_TRUE (h.waitForFilterSlots());

    setReal (params.mainOut, 0.5);
    setReal (params.globalWet, 0.6);
    const double mainOut = params.mainOut->get(), wet = params.globalWet->get(); // as stored (float)
    // Two meta knobs (constant outputs): slot 2 on Main Out, slot 5 on Wet; slot 3 on with no depth.
    for (const int k : { 2, 3, 5 })
    {
        setReal (params.selectedModulator[k], 0);
        setReal (params.metaKnob[k], 0.8);
        setReal (params.modPower[k], 1.0);
    }
    const auto silent = testsignals::silence (2, 256);
    const auto render = [&] (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
            h.processBlock (silent);
    };
    const auto offsets = [&voice, mainOut, wet]
    {
        return std::array<double, 4> { voice.getMainOutValue (0) - mainOut, voice.getMainOutValue (1) - mainOut,
                                       voice.getWetValue (0) - wet, voice.getWetValue (1) - wet };
    };
    render (20);
    for (const double v : offsets())
        EXPECT_EQ (v, 0.0) << "no depth, no offset";

    struct Step
    {
        const char* name;
        double mainLeft, mainRight, wetLeft, wetRight;
        int mainMode, wetMode;
        bool slot2On;
        double ratioMain, ratioWet; // right offset over left offset; NaN: both exactly zero
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using outputstage::depthCurve;
    const Step steps[] = {
        { "mode 0: right takes the left depth", 0.4, 0.1, -0.3, 0.2, 0, 0, true, 1.0, 1.0 },
        { "mode 1: left depth inverted", 0.4, 0.1, -0.3, 0.2, 1, 1, true, -1.0, -1.0 },
        { "mode 2: right depth", 0.4, 0.1, -0.3, 0.2, 2, 2, true, depthCurve (0.1) / depthCurve (0.4), depthCurve (0.2) / depthCurve (-0.3) },
        { "depths back at zero", 0.0, 0.0, 0.0, 0.0, 2, 0, true, nan, nan },
        { "small depths (cubic curve) again", 0.1, -0.2, 0.2, 0.0, 2, 1, true, depthCurve (-0.2) / depthCurve (0.1), -1.0 },
        { "Main Out's slot switched off", 0.1, -0.2, 0.2, 0.0, 2, 1, false, nan, -1.0 },
        { "and on again", 0.1, -0.2, 0.2, 0.0, 2, 1, true, depthCurve (-0.2) / depthCurve (0.1), -1.0 },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.name);
        setReal (params.mainOutModStereo[2], s.mainMode); // unlinking mirrors the left depth: set first
        setReal (params.wetModStereo[5], s.wetMode);
        setReal (params.mainOutMod[2][0], s.mainLeft);
        setReal (params.mainOutMod[2][1], s.mainRight);
        setReal (params.wetMod[5][0], s.wetLeft);
        setReal (params.wetMod[5][1], s.wetRight);
        setReal (params.modPower[2], s.slot2On ? 1.0 : 0.0);
        render (20); // the modes are read after a block, the ramps take 50 ms

        const auto o = offsets();
        const auto check = [] (double left, double right, double ratio)
        {
            if (std::isnan (ratio))
            {
                EXPECT_EQ (left, 0.0);
                EXPECT_EQ (right, 0.0);
            }
            else
            {
                EXPECT_GT (std::abs (left), 1.0e-4);
                EXPECT_NEAR (right / left, ratio, 1.0e-4); // the depths are stored as floats
            }
        };
        check (o[0], o[1], s.ratioMain);
        check (o[2], o[3], s.ratioWet);
    }
}
