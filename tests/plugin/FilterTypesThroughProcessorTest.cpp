// Every filter type, selected by its parameter, is built by the slot and sounds through the whole processor.
#include "dsp/engine/FilterVoice.h"
#include "harness/ProcessorHarness.h"
#include "params/VelaParam.h"
#include "plugin/MorrowgladeAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace testsignals;

// One processor serves the whole table, so each row after the first is a type change on an
// instance that has already rendered sound.
TEST (FilterTypesThroughProcessor, EveryTypeIsBuiltAndSounds)
{
    const struct
    {
        int id;
        const char* className;
    } types[] = {
        { 0, "MultiSVF" }, { 1, "MultiLadder4" }, { 2, "EvilFilter" }, { 3, "MultiButterworth" },
        { 4, "MultiExtremeChebyshev" }, { 6, "MultiEq" }, { 7, "ZFPeakingShelf" }, { 8, "MultiChebyshev" },
        { 9, "MultiDoubleChebyshev" }, { 10, "ContraryBPF" }, { 12, "VowelFilter" }, { 16, "MultiPhaser" },
        { 19, "NestedAllpassPhaser" }, { 24, "StableComb" }, { 25, "HighpassComb" }, { 26, "NestedComb" },
        { 27, "StringComb" }, { 32, "ResonantDecimator" }, { 34, "SpringComb" }, { 35, "MiniSkeld" },
        { 36, "AmpEq" }, { 41, "GranularTempoDelay" }, { 42, "PingPongDelay" }, { 45, "PitchDelay" },
        { 46, "ReverseDelay" },
    };

    ProcessorHarness h (48000.0, 256);
    auto* selected = dynamic_cast<VelaParam*> (h.findParameter ("F1 Selected Filter"));
    ASSERT_NE (selected, nullptr);
    h.setParameter ("F1 Filter Power", 1.0f);
    auto& slot = dynamic_cast<FilterVoice&> (*h.morrowglade().getSynth().getVoice (0)).getSlot (0);

    // Half a second at 48 kHz, 24000 samples a channel. Noise covers the whole spectrum, so a type
    // that passes only a narrow band still has something to let through.
    const auto noise = whiteNoise (2, 48000 / 2, 0.25f, 3);
    for (const auto& t : types)
    {
        selected->setValueNotifyingHost (selected->normalise (t.id));
        // The build finishes outside this call chain, so reading the slot without waiting could
        // still show the previous row's type.
        ASSERT_TRUE (h.waitForFilterSlots()) << t.id;
        EXPECT_EQ (slot.getActiveTypeId(), t.id);
        // rfind with a start position of 0 can match only at the beginning, so this is a prefix
        // test and the built class may have a longer name.
        EXPECT_TRUE (std::string (slot.getActiveClassName()).rfind (t.className, 0) == 0)
            << t.id << " built " << slot.getActiveClassName();

        const auto out = h.render (noise);
        // ASSERT leaves the whole test here, because later rows would run on the same instance.
        ASSERT_TRUE (allFinite (out)) << t.className;
        EXPECT_GT (rms (out, 0), 1.0e-4f) << t.className << " is silent through the processor";
        EXPECT_LT (peak (out), 100.0f) << t.className;
    }
}
