#include "dsp/filters/AmpCabinetTables.h"
#include "dsp/filters/AmpEq.h"

#include "CombStress.h"
#include "harness/TypePairRig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>

using namespace combtest;

namespace
{
struct AmpPair : BoundPair<AmpEq, PooledPair>
{
    AmpPair() { r.roomOffset = 4; }
    long long capacityFor (double sr, int factor) const override { return linesFor (4, 1.0, sr, factor); }
};

double modelValue (int m) { return m / 9.0; }
} // namespace

TEST (AmpEq, CabinetTablesKeepTheGivenRowsAndSafeRanges)
{
    struct Row
    {
        int model, section;
        double f, b, g;
    };
    const Row given[] = { { 0, 0, 0.055334, 0, 0.04 },        { 0, 1, 0.0039932, 0, 0.03062 }, { 0, 2, 0.18112, 0.1225, 5.76 },
                          { 0, 3, 0.18112, 4, 0.8 },          { 8, 0, 0.076947, 0, 0.01 },     { 8, 1, 0.5, 0.7, 0.4225 } };
    for (const auto& r : given)
    {
        EXPECT_EQ (ampCabinetTables[r.model][r.section][0], r.f);
        EXPECT_EQ (ampCabinetTables[r.model][r.section][1], r.b);
        EXPECT_EQ (ampCabinetTables[r.model][r.section][2], r.g);
    }
    for (int m = 0; m < AmpCabinet::numModels; ++m)
        for (int s = 0; s < AmpCabinet::numSections; ++s)
        {
            const double* row = ampCabinetTables[m][s];
            const int type = s < 2 ? AmpCabinet::shelfTypes[m][s] : 2;
            EXPECT_GT (row[0], 0.0);
            EXPECT_LE (row[0], 0.5);
            EXPECT_GT (row[2], 0.0);
            if (type == 2)
                EXPECT_GE (row[1], 0.1) << "a bell needs damping: model " << m << " section " << s;
            else
                EXPECT_LT (row[1], 1.0) << "a shelf needs positive damping: model " << m << " section " << s;
        }
}

TEST (AmpEq, ModelIndexAndTone)
{
    EXPECT_EQ (AmpEq::modelIndex (0.5), 5);
    EXPECT_EQ (AmpEq::modelIndex (0.05), 0);
    EXPECT_EQ (AmpEq::modelIndex (1.0), 9);
    EXPECT_EQ (AmpEq::modelIndex (7.0), 9);

    AmpPair p;
    p.rig.setSliders (0.0, 0.0, 0.0, 1.0);
    p.l.updateCoefficients();
    EXPECT_EQ (p.l.toneValues[0], 10000.0); // TONE 1: row 4 exactly
    EXPECT_EQ (p.l.toneValues[5], 0.4467368505);
    p.rig.left.sliderD = -1.0;
    p.l.updateCoefficients();
    EXPECT_EQ (p.l.toneValues[0], 12000.0); // TONE -1: row 0
    EXPECT_EQ (p.l.toneValues[8], 1.698243652);
}

TEST (AmpEq, CabinateZeroIsUnityAndMakeUpFollowsGain)
{
    AmpPair p;
    p.prepare (48000.0, 2);
    p.rig.setResonance (0.0);
    p.rig.setSliders (0.0, 0.0, 0.5, 0.0);
    p.l.updateCoefficients();
    EXPECT_DOUBLE_EQ (p.l.makeUp, 1.0 / 2.0);
    for (const auto& s : p.l.sections)
        if (s.type == 2)
            EXPECT_DOUBLE_EQ (s.R, s.bandwidth); // L = 1: flat bell
    EXPECT_DOUBLE_EQ (p.l.drive, 32.0 * 0.125 + 1.0);

    // CABINATE 0.5 gives the model's first make-up value, 1 the second (GAIN 0).
    p.rig.setSliders (0.0, 0.0, 0.0, 0.0);
    p.rig.setResonance (0.5);
    p.l.updateCoefficients();
    EXPECT_DOUBLE_EQ (p.l.makeUp, 1.698243652);
    p.rig.setResonance (1.0);
    p.l.updateCoefficients();
    EXPECT_DOUBLE_EQ (p.l.makeUp, 1.035142167);
}

TEST (AmpEq, FrequencyResponseOfToneAndCabinet)
{
    // Small signal at factor 1: the saturators are linear there.
    const double sr = 48000.0, level = 0.001;
    struct Case
    {
        const char* name;
        double cabinate, tone;
        double hz, minDb, maxDb; // relative to the input level
    };
    const Case cases[] = {
        { "flat tone, no cabinet, 100 Hz", 0.0, 0.0, 100.0, -0.2, 0.2 },
        { "flat tone, no cabinet, 1 kHz", 0.0, 0.0, 1000.0, -0.2, 0.2 },
        { "flat tone, no cabinet, 8 kHz", 0.0, 0.0, 8000.0, -0.2, 0.2 },
        { "bright tone lifts 10 kHz", 0.0, 1.0, 10000.0, 6.0, 14.0 },
        { "bright tone scoops 400 Hz", 0.0, 1.0, 400.0, -9.0, -3.0 },
        { "dark tone cuts 12 kHz", 0.0, -1.0, 12000.0, -20.0, -8.0 },
        { "cabinet cuts the lows", 1.0, 0.0, 25.0, -200.0, -15.0 },
        { "cabinet cuts the highs", 1.0, 0.0, 15000.0, -200.0, -15.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AmpPair p;
        p.prepare (sr, 1);
        p.rig.setCutoffKnob (0.5, sr, 1); // SIZE 0
        p.rig.setResonance (c.cabinate);
        p.rig.setSliders (0.0, 0.0, 0.0, c.tone);
        const int n = 16384;
        const auto out = p.run (sine (n, c.hz, sr, level), 1);
        const double gain = magnitudeAt (out, 0, c.hz, sr, n / 2) / magnitudeAt (sine (n, c.hz, sr, level), 0, c.hz, sr, n / 2);
        const double db = toDb (gain);
        EXPECT_GT (db, c.minDb);
        EXPECT_LT (db, c.maxDb);
    }
}

TEST (AmpEq, ModelChangeFadesThroughSilenceAndTakesTheLatestRequest)
{
    const double sr = 48000.0;
    AmpPair p;
    p.prepare (sr, 2);
    p.rig.setSliders (modelValue (3), 0.5, 0.5, 0.0);
    std::vector<double> gains;
    std::vector<int> models;
    p.rig.run (p.l, p.r, noise (3000), 2, 512, [&] (int i) {
        if (i == 300)
            p.rig.setSliders (modelValue (7), 0.5, 0.5, 0.0); // changes mid-fade
        gains.push_back (p.l.fadeGain);
        models.push_back (p.l.currentModel);
    });
    // 12.5 ms down (600 host samples), switch, 12.5 ms up; the request made during the fade wins.
    int switchAt = -1;
    for (size_t i = 1; i < models.size(); ++i)
        if (models[i] != models[i - 1])
        {
            EXPECT_EQ (switchAt, -1) << "one switch only";
            switchAt = (int) i;
        }
    EXPECT_NEAR (switchAt, 602, 2);
    EXPECT_EQ (models.back(), 7);
    EXPECT_EQ (gains[(size_t) switchAt - 1], 0.0);
    EXPECT_EQ (gains.back(), 1.0);
}

TEST (AmpEq, RightInstanceUsesTheSecondRoomTimes)
{
    AmpPair p;
    p.prepare (44100.0, 1);
    p.l.updateCoefficients();
    p.r.updateCoefficients();
    EXPECT_NEAR (p.l.roomDelays[0], 44100.0 * 0.0055621383146905, 1e-9);
    EXPECT_NEAR (p.r.roomDelays[0], 44100.0 * 0.0044765421479197, 1e-9);
    EXPECT_NEAR (p.r.roomDelays[3], 44100.0 * 0.0116840371528721, 1e-9);
}

TEST (AmpEq, StressAllModelsRatesAndSettings)
{
    std::vector<Setting> settings;
    settings.push_back ({ 0.0, 0.0, 0.0, 0.0, 0.0, -1.0 });
    for (int m = 0; m < 10; ++m)
        settings.push_back ({ m / 9.0, m % 2 ? 1.0 : 0.5, modelValue (m), m % 3 / 2.0, m % 2 ? 1.0 : 0.0, -1.0 + m * 0.2222 });
    settings.push_back ({ 1.0, 1.0, 1.0, 1.0, 1.0, 1.0 });
    // Cabinet resonances at a small SIZE sit at a few hertz and peak well after a short burst, so the
    // tail check is done on long renders below instead.
    settings.push_back ({ 2.0, 3.0, -2.0, 5.0, -3.0, 4.0 }); // bound values outside their ranges
    stressPair ([] { return std::make_unique<AmpPair>(); }, settings, { 384, 64.0, true });
}

TEST (AmpEq, EveryModelDecaysToSilence)
{
    const double sr = 48000.0;
    for (int m = 0; m < 10; ++m)
        for (double knob : { 0.0, 1.0 })
        {
            AmpPair p;
            p.prepare (sr, 1);
            p.rig.setCutoffKnob (knob, sr, 1);
            p.rig.setResonance (1.0);
            p.rig.setSliders (modelValue (m), 1.0, 1.0, 1.0);
            p.run (silence (1300), 1); // finish the fade from model 0
            const auto out = p.run (concat (noise (2400), silence (72000)), 1);
            ASSERT_TRUE (allFinite (out));
            const double loud = peak (out);
            EXPECT_GT (loud, 1e-3);
            EXPECT_LT (peak (out, out.getNumSamples() - 4800, out.getNumSamples()), 1e-2 * loud) << "model " << m << " size " << knob;
        }
}

TEST (AmpEq, RunsMatchOneSampleAtATimePastTheRoomLinesWrap)
{
    // The room's lines (1 s) wrap after 88,200 sub-samples here; runs of varying length read them in
    // lanes where no tap wraps and one by one where one does, and must give the plain path's bits. The
    // cabinet keeps both channels' coefficients side by side for its runs: one side's SIZE moving, one
    // side's sections taking the long form (SIZE at the top), and both gliding then holding, must reach
    // the runs as they reach the plain path.
    TypePairRig::Pool pools[2];
    TypePairRig plain, runs;
    plain.build (36, 44100.0, 2, pools[0]);
    runs.build (36, 44100.0, 2, pools[1]);
    constexpr int runLengths[] = { 2, 4, 1, 8, 3, 4, 2 };
    std::uint32_t seed = 5u;
    int mismatches = 0, longRuns = 0, shortRuns = 0;
    for (int i = 0; i < 50000 && mismatches < 5; ++i)
    {
        for (auto* rig : { &plain, &runs })
        {
            if (i % 256 == 0)
                rig->perBlock();
            for (int ch = 0; ch < 2; ++ch)
            {
                double knob = 0.6 + 0.1 * ch;
                if (ch == 1 && i >= 10000 && i < 14000)
                    knob = 0.3 + 0.05 * ((i / 50) % 5); // the right side's sections move, the left's hold
                if (ch == 0 && i >= 14000 && i < 18000)
                    knob = 1.0; // the left side's top sections take the long form
                if (i >= 18000 && i < 20000)
                    knob = 0.45 + 0.0001 * (i - 18000) + 0.01 * ch; // both sides glide, then hold again
                rig->setCutoffKnob (ch, knob);
                auto& v = rig->channel[ch];
                v.slider[0] = i < 30000 ? 0.3 : 0.8; // a model change moves the room's delays
                v.slider[1] = 0.7;
                v.slider[2] = 0.5;
                rig->updateCoefficients (ch);
            }
        }
        const auto& left = static_cast<AmpEq&> (*runs.filters[0]);
        const auto& right = static_cast<AmpEq&> (*runs.filters[1]);
        longRuns += left.longSections != 0 ? 1 : 0;
        shortRuns += (left.longSections | right.longSections) == 0 ? 1 : 0;
        const int n = runLengths[i % (int) std::size (runLengths)];
        double in[2][8], want[2][8], got[2][8];
        for (int j = 0; j < n; ++j)
            for (int ch = 0; ch < 2; ++ch)
            {
                seed = seed * 1664525u + 1013904223u;
                in[ch][j] = (double) seed / 4294967296.0 - 0.5;
                plain.channel[ch].input = in[ch][j];
                plain.filters[ch]->process();
                want[ch][j] = plain.channel[ch].output;
            }
        runs.processRun (in[0], in[1], got[0], got[1], n);
        for (int ch = 0; ch < 2; ++ch)
            for (int j = 0; j < n; ++j)
                if (std::memcmp (&got[ch][j], &want[ch][j], sizeof (double)) != 0)
                    ADD_FAILURE() << "sample " << i << "." << j << " channel " << ch << ": " << got[ch][j] << " vs " << want[ch][j]
                                  << " (" << ++mismatches << ")";
    }
    EXPECT_GT (longRuns, 0);
    EXPECT_GT (shortRuns, 0);
    EXPECT_TRUE (runs.filters[0] != nullptr && static_cast<AmpEq&> (*runs.filters[0]).currentModel == AmpEq::modelIndex (0.8));
}
