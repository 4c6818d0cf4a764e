/*
 * Feeds sine and square waves to the pitch detector, first on its own and then inside the
 * modulation engine, and checks the pitch it reports. The detector reads its input and settings
 * through pointers, so the tests change plain variables and then call process, or applyRange for a
 * new range. Alone it outputs a fraction of Nyquist; in the engine the result is in octaves
 * relative to note 76.
 */
#include "ModulationEngineFixture.h"

#include "dsp/engine/PitchDetectionMod.h"

#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;

// The detector holds pointers into this object, so a copy would still read the taps and settings
// of the original.
struct Detector
{
    double taps[4] {};
    double source = 0.0, glide = 0.0, range = 1.0;
    float display = 0.0f;
    PitchDetectionMod d;

    explicit Detector (double sampleRate)
    {
        for (int i = 0; i < 4; ++i)
            d.taps[(size_t) i] = &taps[i];
        d.source = &source;
        d.glide = &glide;
        d.rangeParameter = &range;
        d.frequencyDisplay = &display;
        // No valid range equals -1, so the first applyRange sees a change and sets up the tracker.
        d.lastRange = -1;
        d.applyRange();
        d.prepare (sampleRate, 128);
    }

    double run (double frequency, double amplitude, int samples, double sampleRate)
    {
        double out = 0.0;
        for (int i = 0; i < samples; ++i)
        {
            taps[0] = amplitude * std::sin (twoPi * frequency * i / sampleRate);
            out = d.process();
        }
        return out;
    }
};
} // namespace

TEST (PitchDetectionMod, TracksASineWithinOnePercent)
{
    Detector s (44100.0);
    const double out = s.run (220.0, 0.5, 44100 / 2, 44100.0);
    // The output is in units of Nyquist: 220 Hz at 44100 Hz is about 0.00998. The display is in
    // Hz.
    EXPECT_NEAR (out, 2.0 * 220.0 / 44100.0, 0.01 * 2.0 * 220.0 / 44100.0);
    EXPECT_NEAR (s.display, 220.0f, 2.2f);
}

TEST (PitchDetectionMod, RangeChangeResetsTheOutputToNote76)
{
    Detector s (44100.0);
    s.run (220.0, 0.5, 22050, 44100.0);
    s.range = 2.0;
    s.d.applyRange();
    EXPECT_EQ (s.d.lastRange, 2);
    // Note 76 is 659.255 Hz, and 2 * 659.255 = 1318.51, again as a fraction of Nyquist.
    EXPECT_DOUBLE_EQ (s.d.tracker.frequencyOut, 1318.51 / 44100.0);
    EXPECT_EQ (s.d.tracker.decimation, 2);
    EXPECT_EQ (s.d.tracker.bandLimit, 8000.0);

    s.range = 7.0; // clamped to "Hi": no change
    // A marker value that a second reset would overwrite.
    s.d.tracker.frequencyOut = 0.25;
    s.d.applyRange();
    EXPECT_EQ (s.d.tracker.frequencyOut, 0.25);
}

TEST (PitchDetectionMod, FiltersStayStableAtLowRates)
{
    for (double rate : { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0 })
        for (double range : { 0.0, 1.0, 2.0 })
        {
            Detector s (rate);
            s.range = range;
            s.d.applyRange();
            s.d.prepare (rate, 128);
            double largest = 0.0;
            for (int i = 0; i < (int) rate; ++i)
            {
                s.taps[0] = (i / 37) % 2 == 0 ? 0.9 : -0.9; // a square wave, rich in highs
                const double out = s.d.process();
                ASSERT_TRUE (std::isfinite (out)) << rate;
                largest = std::max (largest, std::abs (s.d.tracker.history[(size_t) s.d.tracker.writeIndex]));
            }
            // The input peaks at 0.9, so 10 leaves ample room for overshoot yet catches a filter
            // whose output keeps growing.
            EXPECT_LT (largest, 10.0) << rate << " range " << range;
        }
}

TEST (PitchDetectionMod, EnginePitchApproachesTheSine)
{
    EngineRig rig (44100.0);
    rig.setKind (0, 7);
    rig.engine->updateBlock();
    for (int i = 0; i < 22050; ++i)
    {
        rig.taps[0] = rig.taps[1] = 0.5 * std::sin (twoPi * 220.0 * i / 44100.0);
        rig.engine->process();
    }
    // log2 (220 / 659.255) is about -1.583 octaves; the tolerance of 0.015 is 18 cents.
    EXPECT_NEAR (rig.outputs[0], std::log2 (220.0 / 659.2551138257398), 0.015);
    EXPECT_TRUE (rig.params.pitchDetectorDisplay.active);

    rig.engine->updateBlock();
    EXPECT_EQ (rig.params.pitchDetectorDisplay.note, 57); // A3
}
