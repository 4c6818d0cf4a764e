// Fixed inputs (impulse, noise, sweep) through the whole processor, rendered in double precision and
// compared with stored references within 1e-9: a change of the engine's arithmetic that changes the
// sound fails here. After an intended change of sound, rewrite the references with
//   MORROWGLADE_ENGINE_REFERENCES_OUT=tests/dsp/engine/EngineReferenceRenders.inc \
//       build/tests/tests_dsp_engine --gtest_filter='*EngineReferenceRender*'
#include "EnginePatches.h"
#include "dsp/engine/FilterVoice.h"
#include "harness/ProcessorHarness.h"
#include "plugin/MorrowgladeAudioProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace enginepatches;

namespace
{
// Must be a whole multiple of blockSize, here 4096 / 256 = 16 blocks: the render loop copies full
// blocks, so a remainder would make it read and write past the buffers.
constexpr int renderLength = 4096;
constexpr int blockSize = 256;
constexpr double tolerance = 1.0e-9;

// Per channel: mean, mean square, a weighted mean, the peak, then single samples.
constexpr std::array<int, 8> samplePositions { 20, 100, 700, 1500, 2300, 2800, 3500, 4095 };
// Four statistics plus eight samples give 12 values a channel and 24 a row. Adding a position
// changes the row length, so the stored rows and the name table in the test must change with it.
constexpr int valuesPerChannel = 4 + (int) samplePositions.size();
constexpr int numValues = 2 * valuesPerChannel;

// One stored row. Being a plain aggregate, it can be filled by the brace-enclosed rows of the
// included file, and its name is the key the test looks up.
struct Reference
{
    const char* name;
    double values[numValues];
};

const Reference references[] = {
#include "EngineReferenceRenders.inc"
};

/** Everything a case changes before its render; modulators listed in modulatorsOn start only after the
    slots have been built and every fade has settled, so their state does not depend on build timing. */
struct Case
{
    std::string name;
    double sampleRate = 44100.0;
    bool sideChainActive = false;
    bool toneInput = false; // a steady tone instead of impulses, noise and sweep
    std::function<void (Params&)> setup;
    std::vector<int> modulatorsOn;
};

// GoogleTest finds this through argument-dependent lookup and prints the case name; without it a
// failure would show the object's raw bytes.
void PrintTo (const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Builds 28 cases at each of two rates, 56 in all. The names serve both as GoogleTest names and as
// keys of the stored rows, so they must stay unique and hold only letters, digits and underscores.
std::vector<Case> makeCases()
{
    std::vector<Case> cases;
    for (const double rate : { 44100.0, 96000.0 })
    {
        const auto add = [&] (std::string name, std::function<void (Params&)> setup, std::vector<int> on = {}, bool sc = false)
        {
            // The input is chosen by the name before the rate is appended, so renaming that case
            // would switch it from the tone to the general input.
            const bool tone = name == "Modulator7"; // the pitch detector needs a steady pitch
            cases.push_back ({ name + "_" + std::to_string ((int) rate), rate, sc, tone, std::move (setup), std::move (on) });
        };

        add ("Init", [] (Params&) {});
        add ("InitQuality0", [] (Params& p) { p.cpuQuality = 0; });
        add ("InitQuality2", [] (Params& p) { p.cpuQuality = 2; });
        for (int order = 0; order < 6; ++order)
            add ("Order" + std::to_string (order), [order] (Params& p) { threeTypes (p, order, 0); });
        // Starts at 1 because routing 0 with order 3 is already rendered as Order3.
        for (int routing = 1; routing < 5; ++routing)
            add ("Routing" + std::to_string (routing), [routing] (Params& p) { threeTypes (p, 3, routing); });
        for (int kind = 0; kind < 8; ++kind)
            add ("Modulator" + std::to_string (kind), [kind] (Params& p) { modulatorOnCutoff (p, 0, kind, 0.5); }, { 0 });
        add ("OscillatorNoise", [] (Params& p)
             {
                 // Comes first because liven, called inside it, sets the shape to 0.3, which the
                 // lines below replace with 0.6.
                 modulatorOnCutoff (p, 0, 6, 0.5);
                 setReal (p.oscTable[0], 1.0);
                 setReal (p.oscShape[0], 0.6);
                 setReal (p.oscCoarse[0], -12.0);
             },
             { 0 });
        add ("OscillatorMorph", [] (Params& p)
             {
                 modulatorOnCutoff (p, 0, 6, 0.5);
                 setReal (p.oscShape[0], 0.83);
                 setReal (p.oscPhase[0], 0.3);
                 setReal (p.oscPartial[0], 2.0);
                 setReal (p.oscCoarse[0], 7.0);
             },
             { 0 });
        add ("FullPatch", fullPatch, { 0, 1, 2, 3, 4, 5, 6, 7 });
        add ("PowerOff", [] (Params& p) { setReal (p.power, 0.0); });
        add ("AllSlotsOff", allSlotsOff);
        for (const bool active : { false, true })
            add (active ? "SideChainActive" : "SideChainSilent", [] (Params& p)
                 {
                     modulatorOnCutoff (p, 0, 1, 0.6);
                     setReal (p.followerInput[0], 5.0); // side chain L+R
                 },
                 { 0 }, active);
    }
    return cases;
}

/** A fixed-seed generator, the same on every platform. */
struct Lcg
{
    std::uint32_t state;
    // Advances the state with unsigned arithmetic, which wraps modulo 2^32, then maps it to the
    // range from -0.5 up to but not including 0.5.
    double next() noexcept
    {
        state = state * 1664525u + 1013904223u;
        return (double) state / 4294967296.0 - 0.5;
    }
};

/** Impulses (0..511), noise (512..2559), then an exponential sine sweep 30 Hz to 18 kHz; or a 330 Hz tone. */
juce::AudioBuffer<double> mainInput (double sampleRate, bool tone)
{
    juce::AudioBuffer<double> b (2, renderLength);
    b.clear();
    if (tone)
    {
        for (int i = 0; i < renderLength; ++i)
            for (int ch = 0; ch < 2; ++ch)
                b.setSample (ch, i, 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 330.0 * i / sampleRate));
        return b;
    }
    b.setSample (0, 16, 0.8);
    b.setSample (1, 40, -0.6);
    Lcg noise { 12345u };
    // Both channels draw from one generator in turn, left before right, so swapping the loops
    // would change the input and no longer match the stored rows. Peaks stay within 0.35.
    for (int i = 512; i < 2560; ++i)
        for (int ch = 0; ch < 2; ++ch)
            b.setSample (ch, i, 0.7 * noise.next());

    const int n = renderLength - 2560;
    // Growth rate per sample that takes 30 Hz to 18 kHz over n = 1536 samples: ln(600) / 1536,
    // about 0.00416. Halfway, at i = 768, the sweep is at 30 * sqrt(600), about 735 Hz.
    const double k = std::log (18000.0 / 30.0) / n;
    for (int i = 0; i < n; ++i)
    {
        // The phase is the integral of the rising frequency; multiplying the current frequency by
        // the time would sweep too fast.
        const double phase = 2.0 * juce::MathConstants<double>::pi * 30.0 * (std::exp (k * i) - 1.0) / (k * sampleRate);
        b.setSample (0, 2560 + i, 0.4 * std::sin (phase));
        b.setSample (1, 2560 + i, 0.4 * std::sin (phase + 0.5));
    }
    return b;
}

juce::AudioBuffer<double> sideChainInput (bool active)
{
    juce::AudioBuffer<double> b (2, renderLength);
    b.clear();
    if (active)
    {
        Lcg noise { 777u };
        for (int i = 1024; i < 3072; ++i)
            for (int ch = 0; ch < 2; ++ch)
                b.setSample (ch, i, 0.6 * noise.next());
    }
    return b;
}

// The order matters: settings are made and slots built, silence lets the fades finish, then the
// modulators are seeded and started, and after that the input begins. The result holds twelve
// values for the left channel followed by twelve for the right.
std::array<double, numValues> renderCase (const Case& c)
{
    ProcessorHarness h (c.sampleRate, blockSize);
    auto& processor = h.morrowglade();
    auto& params = processor.getParams();
    auto& voice = dynamic_cast<FilterVoice&> (*processor.getSynth().getVoice (0));

    c.setup (params);
    EXPECT_TRUE (h.waitForFilterSlots());

    // Fades (power, rewiring, type changes, ramps) end well within 0.3 s.
    const auto silent = testsignals::silence (2, blockSize);
    // Integer division: at 44100 Hz, 13230 / 256 gives 51 blocks, about 0.296 s.
    for (int i = 0; i < (int) (0.3 * c.sampleRate) / blockSize; ++i)
        h.processBlock (silent);

    for (const int k : c.modulatorsOn)
    {
        // A fixed seed per slot, set before the power goes on, makes the random modulators draw
        // the same numbers in each run.
        voice.getModulation().randoms[k].seed (0x5eed0000u + (std::uint64_t) k);
        setReal (params.modPower[k], 1.0);
    }

    const auto main = mainInput (c.sampleRate, c.toneInput);
    const auto side = sideChainInput (c.sideChainActive);
    juce::AudioBuffer<double> out (2, renderLength);
    for (int start = 0; start < renderLength; start += blockSize)
    {
        juce::AudioBuffer<double> block (4, blockSize);
        for (int ch = 0; ch < 2; ++ch)
        {
            block.copyFrom (ch, 0, main, ch, start, blockSize);
            block.copyFrom (2 + ch, 0, side, ch, start, blockSize);
        }

        juce::MidiBuffer midi;
        if (start == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 64);
        // The note-off belongs at absolute sample 3000, which lies in the block starting at 2816,
        // at offset 184.
        if (start <= 3000 && 3000 < start + blockSize)
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), 3000 - start);

        {
            const juce::ScopedLock sl (processor.getCallbackLock());
            processor.processBlock (block, midi);
        }
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, start, block, ch, 0, blockSize);
    }

    std::array<double, numValues> v {};
    for (int ch = 0; ch < 2; ++ch)
    {
        const double* x = out.getReadPointer (ch);
        double sum = 0.0, squares = 0.0, weighted = 0.0, peak = 0.0;
        for (int i = 0; i < renderLength; ++i)
        {
            sum += x[i];
            squares += x[i] * x[i];
            // Weights run from -30 to 30 and repeat every 61 samples, so a shift in time or order
            // shows here even when the mean and mean square hardly move.
            weighted += x[i] * ((i % 61) - 30);
            peak = std::max (peak, std::abs (x[i]));
        }
        double* row = v.data() + ch * valuesPerChannel;
        row[0] = sum / renderLength;
        row[1] = squares / renderLength;
        row[2] = weighted / renderLength;
        row[3] = peak;
        for (size_t j = 0; j < samplePositions.size(); ++j)
            row[4 + j] = x[samplePositions[j]];
    }
    return v;
}

/** Collects rows when rewriting the references and writes the file when the test program ends. */
struct ReferenceWriter
{
    std::vector<std::string> rows;

    // The check for empty rows keeps a run that rendered no case from truncating an existing file.
    ~ReferenceWriter()
    {
        const char* path = std::getenv ("MORROWGLADE_ENGINE_REFERENCES_OUT");
        if (path == nullptr || rows.empty())
            return;
        if (auto* f = std::fopen (path, "w"))
        {
            std::fputs ("// Written by EngineReferenceRenderTest (see its header); one row per case.\n", f);
            for (const auto& r : rows)
                std::fputs (r.c_str(), f);
            std::fclose (f);
        }
    }
};

ReferenceWriter& writer()
{
    static ReferenceWriter w;
    return w;
}

class EngineReferenceRender : public testing::TestWithParam<Case>
{
};

TEST_P (EngineReferenceRender, MatchesStoredRender)
{
    const Case& c = GetParam();
    const auto values = renderCase (c);
    // Checked ahead of both branches, so NaN or infinity cannot be written as a reference.
    for (const double v : values)
        ASSERT_TRUE (std::isfinite (v)) << c.name;

    if (std::getenv ("MORROWGLADE_ENGINE_REFERENCES_OUT") != nullptr)
    {
        std::string row = "{ \"" + c.name + "\", {";
        char text[40];
        for (int i = 0; i < numValues; ++i)
        {
            // Seventeen significant digits bring a double back exactly when the file is compiled.
            // The longest piece is 26 characters, within the buffer.
            std::snprintf (text, sizeof (text), "%s%.17g", i == 0 ? " " : ", ", values[(size_t) i]);
            row += text;
        }
        writer().rows.push_back (row + " } },\n");
        return;
    }

    const Reference* reference = nullptr;
    for (const auto& r : references)
        if (c.name == r.name)
            reference = &r;
    ASSERT_NE (reference, nullptr) << "no stored render for " << c.name;

    static const char* const names[valuesPerChannel] = { "mean", "mean square", "weighted mean", "peak", "sample 20",
                                                         "sample 100", "sample 700", "sample 1500", "sample 2300",
                                                         "sample 2800", "sample 3500", "sample 4095" };
    // i / 12 gives the channel and i % 12 the name: index 15 is channel 1, peak.
    for (int i = 0; i < numValues; ++i)
        EXPECT_NEAR (values[(size_t) i], reference->values[i], tolerance)
            << c.name << ", channel " << i / valuesPerChannel << ", " << names[i % valuesPerChannel];
}

INSTANTIATE_TEST_SUITE_P (Cases, EngineReferenceRender, testing::ValuesIn (makeCases()),
                          [] (const testing::TestParamInfo<Case>& info) { return info.param.name; });
} // namespace
