// The voice renders runs of host samples as a pipeline (down-sampling and the output stage of a sample
// after the next sample's slots, both anti-alias cascades in one pass). Every case renders the same
// input and changes through two processors, one held to one sample at a time, and compares the double
// outputs bit for bit.
#include "EnginePatches.h"
#include "dsp/engine/FilterVoice.h"
#include "harness/ProcessorHarness.h"
#include "plugin/MorrowgladeAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace enginepatches;

namespace
{
// Recorded host samples per channel, rounded up to whole blocks: with blocks of 256, 24 blocks
// give 6144.
constexpr int renderLength = 6000;

/** A change made before the block that starts at sample `at`. */
struct Change
{
    int at;
    std::function<void (Params&, FilterVoice&)> apply;
};

// The cases below fill this struct by position, so a field added or moved in the middle shifts
// their values; new fields belong at the end, with a default.
struct Case
{
    std::string name;
    double sampleRate = 48000.0;
    int blockSize = 256;
    HarnessLayout layout {};
    std::function<void (Params&)> setup;
    std::vector<int> modulatorsOn;
    std::vector<Change> changes;
    std::vector<int> midiAt; // note events inside blocks: the synthesiser renders the block in parts
    double inputLevel = 0.5;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of its raw bytes.
void PrintTo (const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Renders one case on a fresh processor, with maxRun as the longest run the voice may take, and
// returns the recorded output. Everything else that could differ between two calls (warm-up,
// random seeds, input noise, times of changes) is fixed here, so a difference in the result comes
// from the run length.
std::vector<double> renderCase (const Case& c, int maxRun)
{
    ProcessorHarness h (c.sampleRate, c.blockSize, c.layout);
    auto& processor = h.morrowglade();
    EXPECT_EQ (processor.getTotalNumOutputChannels(), c.layout.mainOut);
    processor.setNonRealtime (true); // type changes land at the same block in both renders
    auto& params = processor.getParams();
    auto& voice = dynamic_cast<FilterVoice&> (*processor.getSynth().getVoice (0));
    voice.setMaxRunLength (maxRun);

    c.setup (params);
    EXPECT_TRUE (h.waitForFilterSlots());
    const auto silent = testsignals::silence (2, c.blockSize);
    // Settles the setup on about 0.3 s of silence that is not recorded: 14400 / 256 gives 56
    // blocks at 48 kHz.
    for (int i = 0; i < (int) (0.3 * c.sampleRate) / c.blockSize; ++i)
        h.processBlock (silent);
    for (const int k : c.modulatorsOn)
    {
        // Each modulator's random generator gets a fixed seed of its own just before it is
        // switched on, so both renders draw the same numbers.
        voice.getModulation().randoms[k].seed (0x5eed0000u + (std::uint64_t) k);
        setReal (params.modPower[k], 1.0);
    }

    const int channels = processor.getTotalNumInputChannels();
    const int outs = processor.getTotalNumOutputChannels();
    std::uint32_t noise = 4242u;
    std::vector<double> out;
    size_t nextChange = 0;
    for (int start = 0; start < renderLength; start += c.blockSize)
    {
        // A change lands at the first block starting at or after its time, and the list must be in
        // ascending order, because a later entry at the front would hold back the ones behind it.
        while (nextChange < c.changes.size() && c.changes[nextChange].at <= start)
            c.changes[nextChange++].apply (params, voice);

        // Input and output share this buffer, so it needs the larger of the two channel counts.
        juce::AudioBuffer<double> block (juce::jmax (channels, outs), c.blockSize);
        block.clear();
        for (int i = 0; i < c.blockSize; ++i)
            for (int ch = 0; ch < channels; ++ch)
            {
                // The unsigned product wraps modulo 2³², and the generator advances for every
                // channel even when its level is 0, so the noise sequence does not depend on the
                // levels.
                noise = noise * 1664525u + 1013904223u;
                const bool side = ch >= c.layout.mainIn;
                // Channels after the main inputs form the side chain, which sounds only from
                // sample 2001 to 3999, so a follower on it sees both an onset and a stop.
                const double level = side ? (start + i > 2000 && start + i < 4000 ? 0.4 : 0.0) : c.inputLevel;
                block.setSample (ch, i, level * ((double) noise / 4294967296.0 - 0.5));
            }

        juce::MidiBuffer midi;
        // Event times are made relative to the block: with blocks of 256, the note at 300 lands at
        // offset 44 of the second block, and the one at 301 follows a single sample later.
        for (const int at : c.midiAt)
            if (at >= start && at < start + c.blockSize)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60 + at % 12, 0.7f), at - start);
        {
            // Held around the call as a JUCE plugin wrapper does, so code on other threads that
            // takes the callback lock cannot run in the middle of a block.
            const juce::ScopedLock sl (processor.getCallbackLock());
            processor.processBlock (block, midi);
        }
        // Samples are stored block by block and, within a block, channel by channel, so an index
        // is not a time. With two outputs and blocks of 256, index 600 is block 1, channel 0,
        // offset 88, which is host sample 344.
        for (int ch = 0; ch < outs; ++ch)
            for (int i = 0; i < c.blockSize; ++i)
                out.push_back (block.getSample (ch, i));
    }
    return out;
}

// Wraps a change that needs only the parameters; one that acts on the voice itself, as the Reset
// case does, builds a Change directly.
Change setAt (int at, std::function<void (Params&)> f)
{
    return { at, [f] (Params& p, FilterVoice&) { f (p); } };
}

std::vector<Case> makeCases()
{
    std::vector<Case> cases;
    const auto add = [&cases] (Case c) { cases.push_back (std::move (c)); };

    add ({ "Init", 48000.0, 256, {}, [] (Params&) {} });
    add ({ "InitOddBlock", 44100.0, 37, {}, [] (Params&) {} });
    add ({ "InitFactor8", 44100.0, 256, {}, [] (Params& p) { p.cpuQuality = 2; } });
    add ({ "InitFactor2At96k", 96000.0, 200, {}, [] (Params&) {} });
    add ({ "InitFactor1At96k", 96000.0, 256, {}, [] (Params& p) { p.cpuQuality = 0; } });
    add ({ "HalfWet", 48000.0, 256, {}, [] (Params& p) { setReal (p.globalWet, 0.6); } });
    add ({ "Mono", 48000.0, 256, { 1, 1, 1 }, [] (Params&) {} });
    add ({ "MonoSideChain", 48000.0, 256, { 2, 2, 1 }, [] (Params& p)
           {
               modulatorOnCutoff (p, 0, 1, 0.7);
               setReal (p.followerInput[0], 2.0);
           },
           { 0 } });
    // Each routing gets its own case, and the number in the name keeps the generated test names
    // distinct.
    for (int routing = 0; routing < 5; ++routing)
        add ({ "Routing" + std::to_string (routing), 48000.0, 256, {}, [routing] (Params& p) { threeTypes (p, 4, routing); } });
    add ({ "FullPatchNotesInsideBlocks", 48000.0, 256, {}, fullPatch, { 0, 1, 2, 3, 4, 5, 6, 7 }, {}, { 5, 77, 300, 301, 1111, 2049, 5000 } });

    // A follower reading the voice's output: the voice keeps the plain order (feedback).
    add ({ "FollowerOnOutput", 48000.0, 256, {}, [] (Params& p)
           {
               modulatorOnCutoff (p, 0, 1, 0.7);
               setReal (p.followerInput[0], 8.0);
           },
           { 0 } });
    add ({ "FollowerOnSideChain", 48000.0, 256, {}, [] (Params& p)
           {
               modulatorOnCutoff (p, 0, 1, 0.7);
               setReal (p.followerInput[0], 5.0);
           },
           { 0 } });

    // Fades and sequences starting between blocks and running through many.
    add ({ "Rewiring", 48000.0, 100, {}, [] (Params& p) { threeTypes (p, 0, 0); }, {},
           { setAt (1000, [] (Params& p) { setReal (p.filterRouting, 2.0); }),
             setAt (3000, [] (Params& p) { setReal (p.filterOrder, 5.0); }) } });
    add ({ "SlotPowerAndPassThrough", 48000.0, 128, {}, [] (Params& p) { threeTypes (p, 1, 4); }, {},
           { setAt (640, [] (Params& p) { setReal (p.filterPower[1], 0.0); }),
             setAt (1280, [] (Params& p) { setReal (p.filterPower[0], 0.0); }),
             setAt (3840, [] (Params& p) { setReal (p.filterPower[1], 1.0); }) } });
    add ({ "Reset", 48000.0, 256, {}, [] (Params& p) { threeTypes (p, 2, 3); }, {},
           { { 1024, [] (Params&, FilterVoice& v) { v.startReset(); } } } });
    add ({ "PowerOffAndOn", 48000.0, 256, {}, [] (Params& p) { threeTypes (p, 0, 1); }, {},
           { setAt (512, [] (Params& p) { setReal (p.power, 0.0); }),
             setAt (4096, [] (Params& p) { setReal (p.power, 1.0); }) } });
    add ({ "QualityChanges", 48000.0, 256, {}, [] (Params&) {}, {},
           { setAt (1024, [] (Params& p) { p.cpuQuality = 2; }),
             setAt (3072, [] (Params& p) { p.cpuQuality = 0; }) } });
    add ({ "TypeChange", 48000.0, 256, {}, [] (Params&) {}, {},
           { setAt (768, [] (Params& p) { setReal (p.selectedFilter[0], 35.0); }) } });
    // The empty lists only fill the places before inputLevel. Noise of up to 5e299 drives the
    // filter far outside its normal range, and both renders must still agree.
    add ({ "BlowUp", 48000.0, 256, {}, [] (Params& p) { setFilter (p, 0, 0, 0.9, 1.0); }, {}, {}, {}, 1.0e300 });
    return cases;
}

class VoicePipeline : public ::testing::TestWithParam<Case>
{
};

TEST_P (VoicePipeline, RunsRenderBitForBitAsSingleSamples)
{
    const auto& c = GetParam();
    const auto single = renderCase (c, 1);
    const auto runs = renderCase (c, FilterVoice::maxRun);
    // These checks stop the test before the loop below, which indexes both vectors by the size of
    // the first.
    ASSERT_EQ (single.size(), runs.size());
    ASSERT_FALSE (single.empty());

    size_t differing = 0, first = single.size();
    // Comparing bytes is stricter than ==, as it tells -0.0 from 0.0, yet it accepts NaNs with
    // equal bits, which == would report as different.
    for (size_t i = 0; i < single.size(); ++i)
        if (std::memcmp (&single[i], &runs[i], sizeof (double)) != 0)
        {
            ++differing;
            first = std::min (first, i);
        }
    // first is a valid index only if something differed; the message is evaluated only when the
    // check fails, so the vectors are not read past their end on success.
    EXPECT_EQ (differing, 0u) << "first at " << first << ": " << single[first] << " vs " << runs[first];
}

// GoogleTest requires these names to be unique and made of letters, digits and underscores, so a
// case name must not contain spaces or dashes.
INSTANTIATE_TEST_SUITE_P (Cases, VoicePipeline, ::testing::ValuesIn (makeCases()),
                          [] (const ::testing::TestParamInfo<Case>& info) { return info.param.name; });
} // namespace

// Powered off, the engine keeps running on the input, so the sound comes back with live state, not with
// what the filters held when the power went off.
TEST (VoicePower, EngineKeepsRunningWhilePoweredOff)
{
    ProcessorHarness h (48000.0, 256);
    auto& params = h.morrowglade().getParams();
    auto& voice = dynamic_cast<FilterVoice&> (*h.morrowglade().getSynth().getVoice (0));
    modulatorOnCutoff (params, 0, 7, 0.3); // the pitch detector counts the samples the engine runs
    setReal (params.modPower[0], 1.0);
    ASSERT_TRUE (h.waitForFilterSlots());

    // 4800 samples are 100 ms at 48 kHz, twice the length of the fade, so each render below ends
    // with the power gain settled.
    const auto noise = testsignals::whiteNoise (2, 4800, 0.5f, 5);
    setReal (params.power, 0.0);
    h.render (noise); // the 50 ms fade
    EXPECT_EQ (voice.getPowerGain(), 0.0);

    // Read after the fade has ended, so the count that follows covers only samples rendered while
    // fully off.
    const auto before = voice.getModulation().pitchDetectorRuns;
    h.render (noise);
    // Exactly one detector run per host sample is expected; an engine that paused while off would
    // leave the count unchanged.
    EXPECT_EQ (voice.getModulation().pitchDetectorRuns, before + 4800);

    setReal (params.power, 1.0);
    const auto out = h.render (noise);
    EXPECT_EQ (voice.getPowerGain(), 1.0);
    EXPECT_TRUE (testsignals::allFinite (out));
}
