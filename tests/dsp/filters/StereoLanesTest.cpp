// A pair's one stereo call (SIMD lanes where a class has them) must give exactly what running the left
// and then the right instance gives, also when the two channels' settings differ (per-channel mode
// choices, clamps hit on one side only, inputs of opposite sign).
#include "catalogue/FilterCatalogue.h"
#include "dsp/filters/SoftClippers.h"
#include "harness/TypePairRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace
{
// Compares bit patterns, so 0.0 and -0.0 count as different, which == would miss. Two NaNs match
// whatever their payload bits.
bool identical (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (double)) == 0 || (std::isnan (a) && std::isnan (b));
}

enum class Settings
{
    apart,         // cutoff, resonance and sliders move on their own paths
    sharedSliders, // only cutoff and resonance apart: stage counts and modes agree, as with linked sliders
    same           // both channels alike (lanes that need equal settings run), only the inputs differ
};

void setChannels (TypePairRig& rig, int i, double ceiling, Settings settings)
{
    for (int ch = 0; ch < 2; ++ch)
    {
        const double phase = i / 97.0 + (settings == Settings::same ? 0 : ch) * 0.37;
        rig.setCutoffKnob (ch, 0.5 + 0.45 * std::sin (phase));
        auto& v = rig.channel[ch];
        v.resonance = ceiling * (0.5 + 0.5 * std::sin (1.3 * phase));
        // Offsets the right channel's sliders only in the apart mode; the phase above still
        // separates cutoff and resonance in sharedSliders.
        const int apart = settings == Settings::apart ? ch : 0;
        for (int k = 0; k < 3; ++k)
            v.slider[k] = std::fmod (i / (150.0 + 40.0 * k) + apart * (0.3 + 0.2 * k), 1.0);
        // The fourth slider is bipolar, so its ramp is stretched from 0..1 to -1..1.
        v.slider[3] = 2.0 * std::fmod (i / 210.0 + apart * 0.45, 1.0) - 1.0;
        // The coefficients come from the values just written, so this has to stay last for each
        // channel.
        rig.updateCoefficients (ch);
    }
}
} // namespace

TEST (StereoLanes, StereoCallMatchesChannelByChannelForEveryType)
{
    const FilterCatalogue catalogue;
    // Each of the three rigs needs its own pool: with shared delay memory one rig would overwrite
    // what another reads.
    TypePairRig::Pool pools[3];
    std::uint32_t seed = 99u;
    const auto noise = [&seed]
    {
        // The unsigned product wraps modulo 2^32, and dividing by 2^32 maps the seed to 0..1, so
        // samples lie between -1.5 and 1.5. The fixed start seed makes a failure repeatable.
        seed = seed * 1664525u + 1013904223u;
        return 3.0 * ((double) seed / 4294967296.0 - 0.5);
    };

    for (const auto settings : { Settings::apart, Settings::sharedSliders, Settings::same })
    for (const auto& record : catalogue.definedTypes)
    {
        SCOPED_TRACE (std::to_string (record.id) + " settings " + std::to_string ((int) settings));
        const double ceiling = resonanceCeilingFor (record.selfResonating);
        // A run of sub-samples in one call (the slot's way) must match too, also where its length varies.
        TypePairRig stereo, separate, run;
        stereo.build (record.id, 44100.0, 2, pools[0], 64);
        separate.build (record.id, 44100.0, 2, pools[1], 64);
        run.build (record.id, 44100.0, 2, pools[2], 64);

        int mismatches = 0;
        // Stops a type after the first sample that differs, since the states have parted by then
        // and each later sample would report again.
        for (int i = 0; i < 1500 && mismatches == 0; ++i)
        {
            // All three rigs get their block call at the same samples, before the coefficients
            // change; 64 is also the block length they were built with.
            if (i % 64 == 0)
            {
                stereo.perBlock();
                separate.perBlock();
                run.perBlock();
            }
            setChannels (stereo, i, ceiling, settings);
            setChannels (separate, i, ceiling, settings);
            setChannels (run, i, ceiling, settings);
            double in[2][4], out[2][4];
            // Every fifth sample uses a run length other than the factor's: i = 4 gives 2, i = 9
            // gives 1 and i = 14 gives 3. The buffers hold 4, so neither this expression nor the
            // factor may exceed that.
            const int n = i % 5 == 4 ? 1 + i % 3 : stereo.factor;
            for (int j = 0; j < n; ++j)
            {
                // The channels get separate draws, so their signs agree on some samples and differ
                // on others. The NaN comes late, at 1400 of 1500, which leaves 99 samples to show
                // whether it spreads through the filter state in the same way in all three rigs.
                const double l = noise(), r = i == 1400 ? std::numeric_limits<double>::quiet_NaN() : -noise();
                in[0][j] = l;
                in[1][j] = r;
                stereo.processSubSample (l, r);
                // The reference path: inputs go into the cells, then left is processed before
                // right. The order matters for pairs in which one channel reads what the other has
                // just produced.
                separate.channel[0].input = l;
                separate.channel[1].input = r;
                separate.filters[0]->process();
                separate.filters[1]->process();
                // The stereo rig's outputs are kept as the reference for the run rig, which is
                // therefore tied to the separate rig through them.
                out[0][j] = stereo.channel[0].output;
                out[1][j] = stereo.channel[1].output;
                for (int ch = 0; ch < 2; ++ch)
                    if (! identical (stereo.channel[ch].output, separate.channel[ch].output))
                    {
                        ++mismatches;
                        ADD_FAILURE() << "sample " << i << " channel " << ch << ": " << stereo.channel[ch].output
                                      << " vs " << separate.channel[ch].output;
                    }
            }

            double got[2][4];
            // Handles all n sub-samples in one call, with the coefficients that the other two rigs
            // used for the same n single steps.
            run.processRun (in[0], in[1], got[0], got[1], n);
            for (int ch = 0; ch < 2; ++ch)
            {
                for (int j = 0; j < n; ++j)
                    if (! identical (got[ch][j], out[ch][j]))
                    {
                        ++mismatches;
                        ADD_FAILURE() << "run, sample " << i << "." << j << " channel " << ch << ": " << got[ch][j] << " vs "
                                      << out[ch][j];
                    }
                // The cells hold the run's last sub-sample afterwards.
                if (! identical (run.channel[ch].input, in[ch][n - 1]) || ! identical (run.channel[ch].output, out[ch][n - 1]))
                {
                    ++mismatches;
                    ADD_FAILURE() << "run cells, sample " << i << " channel " << ch;
                }
            }
        }
    }
}

TEST (StereoLanes, LaneCurvesMatchTheScalarCurves)
{
    const double xs[] = { -3.0, -1.25, -1.2, -0.7, -0.0, 0.0, 0.4, 1.16666666666, 1.3, 5.0,
                          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN() };
    // Pairing every value with every other puts the two lanes on different branches of a curve, so
    // a choice made for one lane but applied to both would show.
    for (const double a : xs)
        for (const double b : xs)
        {
            const auto p = lanes::make (a, b);
            const auto check = [&] (lanes::Pair got, double wantLeft, double wantRight, const char* curve)
            {
                EXPECT_TRUE (identical (lanes::left (got), wantLeft)) << curve << " " << a;
                EXPECT_TRUE (identical (lanes::right (got), wantRight)) << curve << " " << b;
            };
            check (softClipQuintic (p), softClipQuintic (a), softClipQuintic (b), "quintic");
            check (softClipSeptic (p), softClipSeptic (a), softClipSeptic (b), "septic");
            // Scale and limit differ by lane as well: the left has scale 0 with no finite limit,
            // the right scale 2 with limit 0.75.
            const auto scale = lanes::make (0.0, 2.0), limit = lanes::make (std::numeric_limits<double>::infinity(), 0.75);
            check (softClipCubicScaled (p, scale, limit), softClipCubicScaled (a, 0.0, std::numeric_limits<double>::infinity()),
                   softClipCubicScaled (b, 2.0, 0.75), "cubic scaled");
            const auto picked = lanes::ifNonNegative (p, [] (auto v) { return softClipQuintic (v); },
                                                      [] (auto v) { return softClipSeptic (v); });
            // The expected choice follows >= 0.0, so -0.0 takes the quintic and NaN, for which the
            // comparison is false, the septic. With a = -0.7 and b = 0.4 the left lane is septic
            // and the right quintic.
            check (picked, a >= 0.0 ? softClipQuintic (a) : softClipSeptic (a), b >= 0.0 ? softClipQuintic (b) : softClipSeptic (b),
                   "picked");
        }
}

TEST (StereoLanes, DelayTypesMatchPastTheirLinesWrap)
{
    // Lanes over two lines read in step, and the combs' short steady reads, only run once the lines
    // wrapped: a low host rate gets there soon. The slot's runs must match too.
    std::uint32_t seed = 7u;
    const auto noise = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return 2.0 * ((double) seed / 4294967296.0 - 0.5);
    };
    for (const int type : { 26, 41, 42, 45, 46 })
    {
        SCOPED_TRACE (type);
        TypePairRig::Pool pools[3];
        TypePairRig stereo, separate, run;
        // At 1000 Hz the 30000 samples below last 30 s, so even a line several seconds long wraps
        // within the test.
        stereo.build (type, 1000.0, 2, pools[0], 64);
        separate.build (type, 1000.0, 2, pools[1], 64);
        run.build (type, 1000.0, 2, pools[2], 64);
        int mismatches = 0;
        for (int i = 0; i < 30000 && mismatches == 0; ++i)
        {
            if (i % 64 == 0)
            {
                stereo.perBlock();
                separate.perBlock();
                run.perBlock();
            }
            // Both channels get the same slowly moving values, which keeps their delays equal and
            // lets their lines be read in step. Only the inputs differ.
            for (auto* rig : { &stereo, &separate, &run })
            {
                for (int ch = 0; ch < 2; ++ch)
                {
                    rig->setCutoffKnob (ch, 0.5 + 0.3 * std::sin (i / 3000.0));
                    rig->channel[ch].resonance = 0.6;
                    for (int k = 0; k < 3; ++k)
                        rig->channel[ch].slider[k] = 0.5 + 0.4 * std::sin (i / (2000.0 + 500.0 * k));
                    rig->updateCoefficients (ch);
                }
            }
            // Two sub-samples per channel are enough because the rigs are built with factor 2.
            double in[2][2], got[2][2];
            for (int j = 0; j < stereo.factor; ++j)
            {
                const double l = noise(), r = noise();
                in[0][j] = l;
                in[1][j] = r;
                stereo.processSubSample (l, r);
                separate.channel[0].input = l;
                separate.channel[1].input = r;
                separate.filters[0]->process();
                separate.filters[1]->process();
                for (int ch = 0; ch < 2; ++ch)
                {
                    if (! identical (stereo.channel[ch].output, separate.channel[ch].output))
                    {
                        ++mismatches;
                        ADD_FAILURE() << "sample " << i << " channel " << ch;
                    }
                    // Here got holds the expected values, taken from the separate rig, and out
                    // below receives the run's result; the catalogue test above uses the two names
                    // the other way round.
                    got[ch][j] = separate.channel[ch].output;
                }
            }
            double out[2][2];
            run.processRun (in[0], in[1], out[0], out[1], run.factor);
            for (int ch = 0; ch < 2; ++ch)
                for (int j = 0; j < run.factor; ++j)
                    if (! identical (out[ch][j], got[ch][j]))
                    {
                        ++mismatches;
                        ADD_FAILURE() << "run, sample " << i << "." << j << " channel " << ch;
                    }
        }
    }
}
