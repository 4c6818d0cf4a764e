// Every filter type's pair, built through the slot's binding table, renders fixed inputs (seeded noise,
// an impulse, a sweep) at a few settings, rates and oversampling factors; statistics and sample values of
// each render are compared with the checked-in FilterReferenceRender.inc within 1e-9. It guards the
// sound while the filter classes are made cheaper. After an intended change of sound, regenerate with
//   MORROWGLADE_WRITE_FILTER_REFERENCES=$PWD/tests/dsp/filters/FilterReferenceRender.inc \
//       build/tests/tests_dsp_filters --gtest_filter='FilterReferenceRender.*'
#include "catalogue/FilterCatalogue.h"
#include "harness/TypePairRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int numValues = 16;

struct Reference
{
    const char* name;
    double values[numValues];
};

const Reference references[] = {
#include "FilterReferenceRender.inc"
};

enum class Signal
{
    noise,
    impulse,
    sweep
};

/** One render of a type: rate, voice factor, input and the slot values (resonance -1 = the type's ceiling).
    Modulated settings move cutoff, resonance and every slider each host sample and toggle play state. */
struct Setting
{
    const char* name;
    double rate;
    int voiceFactor;
    Signal signal;
    double knob;
    double resonance;
    double sliders[4];
    bool modulated;
};

const Setting settings[] = {
    { "rate44-f2", 44100.0, 2, Signal::noise, 0.6, 0.3, { 0.5, 0.5, 0.5, 0.0 }, false },
    { "rate44-f4", 44100.0, 4, Signal::noise, 0.6, 0.3, { 0.5, 0.5, 0.5, 0.0 }, false },
    { "rate44-f8", 44100.0, 8, Signal::noise, 0.6, 0.3, { 0.5, 0.5, 0.5, 0.0 }, false },
    { "rate96-f1", 96000.0, 1, Signal::noise, 0.6, 0.3, { 0.5, 0.5, 0.5, 0.0 }, false },
    { "rate96-f2", 96000.0, 2, Signal::noise, 0.6, 0.3, { 0.5, 0.5, 0.5, 0.0 }, false },
    { "rate96-f4", 96000.0, 4, Signal::noise, 0.6, 0.3, { 0.5, 0.5, 0.5, 0.0 }, false },
    { "sliders0", 44100.0, 4, Signal::noise, 0.55, 0.5, { 0.0, 1.0, 0.0, -1.0 }, false },
    { "sliders1", 44100.0, 4, Signal::noise, 0.55, 0.5, { 0.25, 0.0, 1.0, -0.5 }, false },
    { "sliders2", 44100.0, 4, Signal::noise, 0.55, 0.5, { 0.5, 0.5, 0.25, 0.0 }, false },
    { "sliders3", 44100.0, 4, Signal::noise, 0.55, 0.5, { 0.75, 1.0, 0.75, 0.5 }, false },
    { "sliders4", 44100.0, 4, Signal::noise, 0.55, 0.5, { 1.0, 0.0, 0.5, 1.0 }, false },
    { "cutoff-low", 44100.0, 2, Signal::noise, 0.0, 0.0, { 0.5, 0.5, 0.5, 0.0 }, false },
    { "cutoff-high-res-top", 44100.0, 2, Signal::noise, 1.0, -1.0, { 0.5, 0.5, 0.5, 0.0 }, false },
    { "impulse-res-top", 96000.0, 2, Signal::impulse, 0.5, -1.0, { 0.3, 0.7, 0.2, 0.4 }, false },
    { "sweep", 44100.0, 4, Signal::sweep, 0.3, 0.6, { 0.6, 0.3, 0.8, -0.4 }, false },
    { "modulated-sweep", 96000.0, 2, Signal::sweep, 0.5, 0.5, { 0.0, 0.0, 0.0, -1.0 }, true },
    { "modulated-noise", 44100.0, 4, Signal::noise, 0.5, 0.5, { 0.0, 0.0, 0.0, -1.0 }, true },
};

constexpr int blockSize = 256;

/** Uniform noise in -0.5..0.5 from a fixed 32-bit generator. */
struct Noise
{
    std::uint32_t state;
    double next() noexcept
    {
        state = state * 1664525u + 1013904223u;
        return (double) state / 4294967296.0 - 0.5;
    }
};

std::vector<double> makeSignal (Signal s, int length, double rate, int channel)
{
    std::vector<double> v ((size_t) length, 0.0);
    if (s == Signal::noise)
    {
        Noise n { channel == 0 ? 12345u : 67890u };
        for (auto& x : v)
            x = n.next();
    }
    else if (s == Signal::impulse)
    {
        v[(size_t) channel] = 1.0;
        v[(size_t) length / 2 + (size_t) channel] = -0.5;
    }
    else
    {
        // Exponential sweep 20 Hz .. 20 kHz, the right channel a quarter turn ahead.
        const double k = std::log (1000.0);
        double phase = channel * 0.5 * juce::MathConstants<double>::pi;
        for (int i = 0; i < length; ++i)
        {
            const double f = 20.0 * std::exp (k * i / length);
            phase += 2.0 * juce::MathConstants<double>::pi * f / rate;
            v[(size_t) i] = 0.5 * std::sin (phase);
        }
    }
    return v;
}

/** Running statistics of one channel's sub-sample outputs, plus a few sample values. */
struct ChannelStats
{
    double sum = 0.0, squares = 0.0, peak = 0.0, signature = 0.0;
    double picks[4] {};
    Noise weights { 424242u };
    long count = 0;

    void add (double y, long index, long total) noexcept
    {
        sum += y;
        squares += y * y;
        peak = std::abs (y) > peak || std::isnan (y) ? std::abs (y) : peak;
        signature += y * weights.next();
        for (int p = 0; p < 4; ++p)
            if (index == (total * (2 * p + 1)) / 8 + p)
                picks[p] = y;
        ++count;
    }

    void write (double* out) const noexcept
    {
        out[0] = sum / (double) count;
        out[1] = std::sqrt (squares / (double) count);
        out[2] = peak;
        out[3] = signature / (double) count;
        for (int p = 0; p < 4; ++p)
            out[4 + p] = picks[p];
    }
};

/** Renders one setting of a type through its bound pair, in the slot's calling order. */
std::vector<double> render (int typeId, const Setting& s, TypePairRig::Pool& pools, double ceiling)
{
    TypePairRig rig;
    rig.transport.bpm = 240.0; // short tempo delays, so the renders hear their repeats
    rig.build (typeId, s.rate, s.voiceFactor, pools, blockSize);
    const int factor = rig.factor;

    const bool delayType = rig.binding != nullptr && rig.binding->usesDelayPool;
    const int length = delayType ? 8192 : 2048;
    const std::vector<double> in[2] = { makeSignal (s.signal, length, s.rate, 0), makeSignal (s.signal, length, s.rate, 1) };
    const double resonance = s.resonance < 0.0 ? ceiling : s.resonance;

    ChannelStats stats[2];
    const long total = (long) length * factor;
    long index = 0;
    for (int i = 0; i < length; ++i)
    {
        if (i % blockSize == 0)
        {
            rig.perBlock();
            if (s.modulated && i == length / 2)
                for (auto* f : rig.filters)
                    f->playStateChanged (true);
        }

        for (int ch = 0; ch < 2; ++ch)
        {
            auto& v = rig.channel[ch];
            const double t = (double) i / length;
            double knob = s.knob, res = resonance;
            double sl[4] = { s.sliders[0], s.sliders[1], s.sliders[2], s.sliders[3] };
            if (s.modulated)
            {
                const double spread = ch == 0 ? 0.0 : 0.05;
                knob = 0.5 + 0.45 * std::sin (2.0 * juce::MathConstants<double>::pi * (i / 700.0 + spread));
                res = ceiling * (0.5 + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * (t * 3.0 + spread)));
                for (int k = 0; k < 3; ++k)
                    sl[k] = std::fmod (t * (k + 1) + spread, 1.0);
                sl[3] = 2.0 * std::fmod (t * 2.0 + spread, 1.0) - 1.0;
            }
            rig.setCutoffKnob (ch, knob);
            v.resonance = res;
            for (int k = 0; k < 4; ++k)
                v.slider[k] = sl[k];
            rig.updateCoefficients (ch);
        }

        for (int j = 0; j < factor; ++j, ++index)
        {
            rig.processSubSample (in[0][(size_t) i], in[1][(size_t) i]);
            stats[0].add (rig.channel[0].output, index, total);
            stats[1].add (rig.channel[1].output, index, total);
        }
    }

    std::vector<double> out ((size_t) numValues);
    stats[0].write (out.data());
    stats[1].write (out.data() + numValues / 2);
    return out;
}

bool same (double a, double b)
{
    if (std::isnan (a) || std::isnan (b))
        return std::isnan (a) && std::isnan (b);
    if (std::isinf (a) || std::isinf (b))
        return a == b;
    return std::abs (a - b) <= 1e-9;
}

std::string number (double v)
{
    if (std::isnan (v))
        return "std::numeric_limits<double>::quiet_NaN()";
    if (std::isinf (v))
        return v > 0 ? "std::numeric_limits<double>::infinity()" : "-std::numeric_limits<double>::infinity()";
    char buffer[64];
    std::snprintf (buffer, sizeof (buffer), "%.17g", v);
    return buffer;
}
} // namespace

TEST (FilterReferenceRender, EveryTypeMatchesItsStoredRenders)
{
    const FilterCatalogue catalogue;
    std::map<std::string, const Reference*> stored;
    for (const auto& r : references)
        stored[r.name] = &r;

    const char* target = std::getenv ("MORROWGLADE_WRITE_FILTER_REFERENCES");
    std::string generated;
    TypePairRig::Pool pools;
    int compared = 0;

    // Settings outermost, so that one pool size is held at a time.
    for (const auto& s : settings)
    {
        for (const auto& record : catalogue.definedTypes)
        {
            const std::string name = std::to_string (record.id) + "/" + s.name;
            const auto actual = render (record.id, s, pools, resonanceCeilingFor (record.selfResonating));

            if (target != nullptr)
            {
                generated += "{ \"" + name + "\", { ";
                for (int k = 0; k < numValues; ++k)
                    generated += number (actual[(size_t) k]) + (k + 1 < numValues ? ", " : "");
                generated += " } },\n";
                continue;
            }

            const auto found = stored.find (name);
            if (found == stored.end())
            {
                ADD_FAILURE() << name << ": no stored render (regenerate the references)";
                continue;
            }
            ++compared;
            for (int k = 0; k < numValues; ++k)
                EXPECT_TRUE (same (actual[(size_t) k], found->second->values[k]))
                    << name << " value " << k << ": " << number (actual[(size_t) k]) << " stored "
                    << number (found->second->values[k]);
        }
    }

    if (target != nullptr)
    {
        std::FILE* f = std::fopen (target, "w");
        ASSERT_NE (f, nullptr) << target;
        std::fputs ("// Per type id and setting: mean, RMS, peak, signature and four sample values, left then right.\n"
                    "// Generated by FilterReferenceRenderTest; do not edit by hand.\n",
                    f);
        std::fputs (generated.c_str(), f);
        std::fclose (f);
        GTEST_SKIP() << "wrote " << target;
    }
    EXPECT_EQ (compared, (int) (std::size (settings) * catalogue.definedTypes.size()));
}
