/*
 * Drives one filter slot through a rig that feeds it samples and checks what comes out while
 * types, power, parameters and memory change. A request made with setFilterType is built apart
 * from rendering, so the tests keep pulling samples until the type change state has gone through
 * its phases and is back at 0. Small builders at the top stand for good, failing and memory-hungry
 * filter classes, and tests reach them by handing testTable to the slot before asking for one of
 * its ids. Settling first matters throughout, because the exact comparisons hold only once fades
 * and builds have ended.
 */
#include "SlotFixture.h"
#include "core/DisplayStore.h"

#include <atomic>
#include <cmath>
#include <random>
#include <stdexcept>

namespace
{
// Wires a pair by pointing each filter at its own channel's input and output values; the partner
// argument stays unnamed because the two sides do not read each other. Tests recognise this class
// by its output, half of the input.
FilterPair buildScale (const FilterBuildContext& c)
{
    return filterbindings::makePair<ScaleFilter> (c, [] (ScaleFilter& f, ScaleFilter&, const SlotChannelValues& v, int)
                                                  {
                                                      f.input = v.input;
                                                      f.output = v.output;
                                                  });
}

// An ordinary exception from a class leaves the old pair in use, whereas the bad_alloc of the next
// builder ends on the pass-through. FailedBuildKeepsOldPairAndCanChangeAgain tells the two apart.
FilterPair buildThrowing (const FilterBuildContext&) { throw std::runtime_error ("broken class"); }
FilterPair buildOutOfMemory (const FilterBuildContext&) { throw std::bad_alloc(); }

FilterPair buildDelay (const FilterBuildContext& c)
{
    return filterbindings::makePair<DelayTestFilter> (c, [] (DelayTestFilter& f, DelayTestFilter&, const SlotChannelValues& v, int)
                                                      {
                                                          f.input = v.input;
                                                          f.output = v.output;
                                                      });
}

// The factor 2 counts one line for the left filter and one for the right. The pool tests compare
// capacity with this value exactly, so it has to follow the same factor and rate as the build.
int delayTestMemory (int factor, double rate) { return 2 * DelayLine::lengthFor (factor, rate, 0.01); }

// Ids 9 and 35 share a builder and differ in the last number: 35 carries 1, the oversampling
// policy that builds the pair at factor 1 whatever the voice runs at. Row 41 alone names a memory
// function, so it is the row that makes the slot supply delay memory.
const FilterClassBinding testRows[] = {
    { 9, buildScale, false, 0 },
    { 7, buildThrowing, false, 0 },
    { 8, buildOutOfMemory, false, 0 },
    { 35, buildScale, false, 1 },
    { 41, buildDelay, true, 0, "DelayTestFilter", delayTestMemory },
};
const FilterDSPContainer::BindingTable testTable { testRows, (int) std::size (testRows) };

// At 44.1 kHz this is 0.03 x 44100 = 1323 samples, the figure the click test divides by.
constexpr double typeFadeSeconds = 0.03;
} // namespace

TEST (FilterDSPContainer, NewSlotPassesInputThroughBitExactly)
{
    SlotRig rig;
    // Checked before settling: a slot has a usable pair from construction on, without waiting for
    // a build.
    EXPECT_NE (dynamic_cast<BlankFilter*> (rig.slot->getLeftFilter()), nullptr);
    ASSERT_TRUE (rig.settle());
    EXPECT_EQ (rig.slot->getPowerState(), 0);

    // Exact equality is intended. Any gain that is merely close to 1, or a fade that stops just
    // short of its end, would fail here.
    for (double x : { 0.3, -0.7, 1e-3, 0.99 })
    {
        const auto [l, r] = rig.sample (x, -x);
        EXPECT_EQ (l, x);
        EXPECT_EQ (r, -x);
    }

    // Covers ids without a class as well as ids outside the catalogue on both sides, including a
    // negative one. None of them may leave the slot without a filter.
    for (int id : { 5, 63, 47, 1000, -3 })
    {
        rig.slot->setFilterType (id);
        ASSERT_TRUE (rig.settle()) << id;
        EXPECT_NE (dynamic_cast<BlankFilter*> (rig.slot->getLeftFilter()), nullptr);
        const auto [l, r] = rig.sample (0.25, 0.5);
        EXPECT_EQ (l, 0.25);
        EXPECT_EQ (r, 0.5);
    }
}

TEST (FilterDSPContainer, TypeChangeFadesOutHitsSilenceAndFadesIn)
{
    // The fade is fixed in seconds, so its sample count must grow with the rate: 1323 samples at
    // 44.1 kHz and 2880 at 96 kHz.
    for (double rate : { 44100.0, 96000.0 })
    {
        SlotRig rig (rate, 2);
        rig.slot->setBindingTable (&testTable);
        ASSERT_TRUE (rig.settle (1.0, 1.0));

        rig.slot->setFilterType (9); // halves the signal: the fade-in ends at 0.5
        std::vector<double> outL;
        std::vector<int> states;
        // State 0 means both "not started" and "finished". Only after a state of 2 or more has
        // been seen does a return to 0 prove that the change is over; state 1, still building,
        // does not count.
        bool sawChange = false;
        for (;;) // until the change is over, however long the build takes
        {
            for (int i = 0; i < rig.blockSize; ++i)
            {
                // Output and state are stored in step, one entry each per sample, so that the
                // loops below can use one index for both.
                outL.push_back (rig.sample (1.0, 1.0).first);
                states.push_back (rig.slot->getTypeChangeState());
            }
            sawChange = sawChange || rig.slot->getTypeChangeState() >= 2;
            if (sawChange && rig.slot->getTypeChangeState() == 0)
                break;
            // Leaves the builder time to run, as rendering here is not paced by an audio device.
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
        ASSERT_EQ (rig.slot->getTypeChangeState(), 0);

        const int fadeSamples = (int) std::ceil (typeFadeSeconds * rate);
        int out = 0, silent = 0, in = 0;
        for (size_t i = 0; i < states.size(); ++i)
        {
            // State 2 is the fade-out and state 6 the fade-in. The short steps between them are
            // not counted by state but show up as exact zeros in the output.
            if (states[i] == 2)
                ++out;
            if (outL[i] == 0.0)
                ++silent;
            if (states[i] == 6)
                ++in;
        }
        EXPECT_NEAR (out, fadeSamples, 2) << rate;
        EXPECT_NEAR (in, fadeSamples, 2) << rate;
        EXPECT_GE (silent, 3); // the last fade-out sample, the swap and the memory step

        double maxStep = 0.0;
        for (size_t i = 1; i < outL.size(); ++i)
            maxStep = std::max (maxStep, std::abs (outL[i] - outL[i - 1]));
        // With unit input through the pass-through the output is the gain squared, whose steepest
        // step is near 2 / N for a fade of N samples. At 44.1 kHz the limit is 2.1 / 1323, about
        // 0.0016; a swap at audible level would exceed it many times over.
        EXPECT_LE (maxStep, 2.1 / fadeSamples); // the gain acts on the filter input and on the output
        EXPECT_DOUBLE_EQ (outL.back(), 0.5);
        EXPECT_NE (dynamic_cast<ScaleFilter*> (rig.slot->getLeftFilter()), nullptr);
    }
}

TEST (FilterDSPContainer, SameTypeStartsNoBuildButRateChangeRebuilds)
{
    SlotRig rig;
    ASSERT_TRUE (rig.settle());
    auto* before = rig.slot->getLeftFilter();
    // The fresh slot already stands on id 63, so this request changes nothing. Comparing the
    // filter's address afterwards shows that no new pair was swapped in, which the class alone
    // could not tell.
    rig.slot->setFilterType (63);
    rig.render (4 * rig.blockSize, 0.0, 0.0);
    EXPECT_EQ (rig.slot->getTypeChangeState(), 0);
    EXPECT_EQ (rig.slot->getLeftFilter(), before);

    // The type stays the same but the factor differs, and a pair is tied to the factor it was
    // built for. One block is enough for the slot to notice.
    rig.slot->prepare (2, 44100.0);
    rig.render (rig.blockSize, 0.0, 0.0);
    EXPECT_NE (rig.slot->getTypeChangeState(), 0);
    ASSERT_TRUE (rig.settle());
    EXPECT_EQ (rig.slot->getLeftFilter()->oversamplingFactor, 2);
}

TEST (FilterDSPContainer, FactorChangeWhileATypeBuildsEndsOnTheNewFactor)
{
    // A pair requested at the old factor may arrive after the voice changed its factor: the slot must
    // not take the old factor back with it, and must end with a pair built for the new one.
    SlotRig rig (44100.0, 1);
    ASSERT_TRUE (rig.settle());
    rig.slot->setFilterType (0);
    rig.render (rig.blockSize, 0.0, 0.0);
    // The test needs the build to be under way at this point; otherwise the factor change below
    // would meet a finished change and not the overlap it is meant to exercise.
    ASSERT_EQ (rig.slot->getTypeChangeState(), 1); // building at factor 1
    rig.slot->prepare (4, 44100.0);
    // The rig's transport carries the factor too, so it is moved together with the slot before
    // more samples are rendered.
    rig.transport.oversamplingFactor = 4;
    ASSERT_TRUE (rig.settle());
    EXPECT_EQ (rig.slot->getVoiceFactor(), 4);
    EXPECT_EQ (rig.slot->getActiveTypeId(), 0);
    EXPECT_EQ (rig.slot->getLeftFilter()->oversamplingFactor, 4);
}

TEST (FilterDSPContainer, PowerFadesOverFiftyMillisecondsAndReversesMidway)
{
    SlotRig rig;
    rig.storage.filterIn = 0.0; // processed path silent: the output shows the cross-fade to the raw input
    ASSERT_TRUE (rig.settle (1.0, 1.0));
    rig.holdParameters (1.0, 1.0);
    EXPECT_NEAR (rig.sample (1.0, 1.0).first, 0.0, 1e-12);

    rig.storage.power = 0.0;
    int fading = 0;
    double previous = 0.0, maxStep = 0.0;
    // 50 ms at 44.1 kHz are 2205 samples, so 4000 samples contain the whole fade and leave a
    // stretch in which the slot is fully off.
    for (int i = 0; i < 4000; ++i)
    {
        const double y = rig.sample (1.0, 1.0).first;
        maxStep = std::max (maxStep, std::abs (y - previous));
        previous = y;
        // State 1 is fading off, 2 is off and 3 is fading on again.
        if (rig.slot->getPowerState() == 1)
            ++fading;
    }
    EXPECT_NEAR (fading, 2205, 2);
    EXPECT_EQ (rig.slot->getPowerState(), 2);
    EXPECT_DOUBLE_EQ (previous, 1.0); // switched off: the raw input times the activity
    // A linear fade from 0 to 1 moves by 1 / 2205 per sample; one percent is left for rounding.
    EXPECT_LE (maxStep, 1.01 / 2205);

    rig.active = false; // inactive while off: the pass-through fades away too
    rig.render (3000, 1.0, 1.0);
    EXPECT_DOUBLE_EQ (rig.sample (1.0, 1.0).first, 0.0);
    rig.active = true;

    // On, then off again after 20 ms: the fade turns around where it is, without a restart.
    rig.storage.power = 1.0;
    // 882 samples are 20 ms, so the fade stands at 882 / 2205 = 0.4 when it is turned around.
    rig.render (882, 1.0, 1.0);
    EXPECT_EQ (rig.slot->getPowerState(), 3);
    const double value = rig.slot->getPowerValue();
    EXPECT_NEAR (value, 0.4, 0.01);
    rig.storage.power = 0.0;
    rig.sample (1.0, 1.0);
    EXPECT_EQ (rig.slot->getPowerState(), 1);
    // The sample that notices the reversal changes the state but not the value. The one after it
    // makes the first downward step, and 20 / 44100 is the same as 1 / 2205.
    EXPECT_DOUBLE_EQ (rig.slot->getPowerValue(), value);
    rig.sample (1.0, 1.0);
    EXPECT_NEAR (rig.slot->getPowerValue(), value - 20.0 / 44100.0, 1e-12);
}

TEST (FilterDSPContainer, GainPanPhaseAndWetLaws)
{
    struct Case
    {
        const char* what;
        double in, out, pan, wet, phase;
        double expectedL, expectedR; // for an input of (0.5, 0.25)
    };
    // The same law gives 4.5 / 4.5 = 1 at 0.75, the neutral setting used in most rows, and 8 / 1 =
    // 8 at 1.0, which turns the input 0.5 into 4.0. At 0.5 it gives 2 / 7.
    const double g05 = 2.0 / 7.0; // 8 v^2 / (9 - 8 v^2) at 0.5
    // Several rows come in pairs that separate the dry and wet paths: the input gain silences
    // both, while the phase touches the wet one alone, so at half wet 0.5 x 0.5 - 0.5 x 0.5
    // cancels to 0. Panning lowers the opposite side and never raises the near one: at 0.5 the
    // left falls from 0.5 to 0.25 and the right keeps 0.25.
    const Case cases[] = {
        { "unity", 0.75, 0.75, 0.0, 1.0, 1.0, 0.5, 0.25 },
        { "input silent", 0.0, 0.75, 0.0, 1.0, 1.0, 0.0, 0.0 },
        { "input silent dry", 0.0, 0.75, 0.0, 0.0, 1.0, 0.0, 0.0 },
        { "input max", 1.0, 0.75, 0.0, 1.0, 1.0, 4.0, 2.0 },
        { "input half", 0.5, 0.75, 0.0, 1.0, 1.0, 0.5 * g05, 0.25 * g05 },
        { "output half", 0.75, 0.5, 0.0, 1.0, 1.0, 0.5 * g05, 0.25 * g05 },
        { "phase wet", 0.75, 0.75, 0.0, 1.0, -1.0, -0.5, -0.25 },
        { "phase dry", 0.75, 0.75, 0.0, 0.0, -1.0, 0.5, 0.25 },
        { "phase half wet", 0.75, 0.75, 0.0, 0.5, -1.0, 0.0, 0.0 },
        { "pan left", 0.75, 0.75, -1.0, 1.0, 1.0, 0.5, 0.0 },
        { "pan right", 0.75, 0.75, 1.0, 1.0, 1.0, 0.0, 0.25 },
        { "pan half right", 0.75, 0.75, 0.5, 1.0, 1.0, 0.25, 0.25 },
    };

    SlotRig rig;
    ASSERT_TRUE (rig.settle());
    for (const auto& c : cases)
    {
        // One rig serves all rows, so all five parameters are written each time and nothing
        // carries over from the row before.
        rig.storage.filterIn = c.in;
        rig.storage.filterOut = c.out;
        rig.storage.pan = c.pan;
        rig.storage.wet = c.wet;
        rig.storage.phase = c.phase;
        rig.holdParameters (0.5, 0.25);
        const auto [l, r] = rig.sample (0.5, 0.25);
        EXPECT_NEAR (l, c.expectedL, 1e-12) << c.what;
        EXPECT_NEAR (r, c.expectedR, 1e-12) << c.what;
    }
}

TEST (FilterDSPContainer, MidSideIsTransparentAroundAPassThroughAndRampsPerSubSample)
{
    for (int factor : { 1, 4 })
    {
        SlotRig rig (44100.0, factor);
        ASSERT_TRUE (rig.settle());
        rig.storage.midSide = 1.0;
        // The ramp takes 2205 sub-samples at either factor, hence fewer host samples at a higher
        // one: with factor 4, 2205 / 4 + 1 = 552 host samples give 2208 sub-samples. The added one
        // makes up for the integer division.
        rig.render (2205 / factor + 1, 0.3, -0.1);
        EXPECT_DOUBLE_EQ (rig.slot->getMidSideMix(), 1.0) << factor;
        for (double wet : { 0.0, 1.0, 0.3 })
        {
            rig.storage.wet = wet;
            rig.holdParameters (0.3, -0.1);
            const auto [l, r] = rig.sample (0.3, -0.1);
            // Not an exact comparison, unlike the plain pass-through: going to mid and side and
            // back involves sums that may round in the last bit.
            EXPECT_NEAR (l, 0.3, 1e-15);
            EXPECT_NEAR (r, -0.1, 1e-15);
        }
    }
}

TEST (FilterDSPContainer, ModulationDepthsInTheThreeStereoModes)
{
    SlotRig rig;
    ASSERT_TRUE (rig.settle());
    rig.storage.cutoff = 0.4;
    rig.modTypes[2] = 1;
    rig.modOutputs[2] = 1.0;
    auto& left = rig.storage.depth[FilterSlotParams::depthCutoff][2][0];
    auto& right = rig.storage.depth[FilterSlotParams::depthCutoff][2][1];
    auto& mode = rig.storage.stereoMode[FilterSlotParams::stereoCutoff][2];
    left = 0.3;
    right = -0.1; // shaped to 16 x (-0.1)^3 = -0.016

    struct Case
    {
        double mode, expectedRight;
    };
    // Mode 0 gives the right channel the left depth, 0.4 + 0.3 = 0.7, mode 1 mirrors it to 0.4 -
    // 0.3 = 0.1, and mode 2 uses the right depth in its shaped form. The value 1.7 must act as
    // mode 1, which shows that the stored mode is truncated and not rounded.
    for (const auto& c : { Case { 0.0, 0.7 }, Case { 1.0, 0.1 }, Case { 2.0, 0.4 - 0.016 }, Case { 1.7, 0.1 } })
    {
        mode = c.mode;
        rig.holdParameters();
        rig.holdParameters();
        EXPECT_NEAR (rig.slot->getCutoffKnob (0), 0.7, 1e-9) << c.mode;
        EXPECT_NEAR (rig.slot->getCutoffKnob (1), c.expectedRight, 1e-9) << c.mode;
    }

    // Resonance modulation scales with the ceiling; slider D takes twice the amount.
    rig.storage.depth[FilterSlotParams::depthSliderD][2][0] = 0.25;
    rig.storage.depth[FilterSlotParams::depthResonance][2][0] = 0.5;
    rig.holdParameters();
    // 2 x 0.25 = 0.5 for the slider. The resonance ceiling of the blank type is 1.0, so the depth
    // of 0.5 arrives unscaled.
    EXPECT_NEAR (rig.slot->getSlider (3, 0), 0.5, 1e-9);
    EXPECT_NEAR (rig.slot->getResonance (0), 0.5, 1e-9);

    // Pan takes the left depth only, doubled.
    rig.storage.depth[FilterSlotParams::depthPan][2][0] = 0.25;
    rig.storage.depth[FilterSlotParams::depthPan][2][1] = -1.0;
    rig.holdParameters();
    // Read on channel 1 on purpose: a right depth of -1 would drag the value down if it were used
    // at all.
    EXPECT_NEAR (rig.slot->getDisplayValue (FilterSlotParams::displayPan, 1), 0.5, 1e-9);

    // A modulation slot that is off contributes nothing.
    rig.modTypes[2] = -1;
    rig.holdParameters();
    EXPECT_NEAR (rig.slot->getCutoffKnob (1), 0.4, 1e-12);
    EXPECT_NEAR (rig.slot->getDisplayValue (FilterSlotParams::displayPan, 0), 0.0, 1e-12);
}

TEST (FilterDSPContainer, CutoffMappingAndClamps)
{
    SlotRig rig (48000.0, 2);
    ASSERT_TRUE (rig.settle());
    struct Case
    {
        double knob, hz;
    };
    // A tenth of the knob range is one octave, so 0.6 doubles the frequency at 0.5, and 0.0 lies
    // five octaves below it, a division by 32 to about 20.6 Hz.
    for (const auto& c : { Case { 0.5, 659.2551138257398 }, Case { 0.6, 659.2551138257398 * 2.0 }, Case { 0.0, 659.2551138257398 / 32.0 } })
    {
        rig.storage.cutoff = c.knob;
        rig.holdParameters();
        // The normalised value is the frequency over half the oversampled rate: 659.26 / (96000 /
        // 2), about 0.0137. The tolerance scales with the frequency, so it is relative.
        EXPECT_NEAR (rig.slot->getCutoffNormalised (0), c.hz / (48000.0 * 2) * 2.0, 1e-5 * c.hz / 48000.0) << c.knob;
    }

    // Modulation may push the knob forms past their range; the normalised cutoff and display clamp.
    rig.modTypes[0] = 0;
    rig.modOutputs[0] = 1.0;
    rig.storage.cutoff = 1.0;
    rig.storage.depth[FilterSlotParams::depthCutoff][0][0] = 1.0;
    rig.holdParameters();
    // The knob form is left unclamped, 1.0 + 1.0 x 1.0 = 2.0; classes that read the knob directly
    // can therefore see values above 1.
    EXPECT_NEAR (rig.slot->getCutoffKnob (0), 2.0, 1e-9);
    EXPECT_EQ (rig.slot->getCutoffNormalised (0), 1.0);
    EXPECT_EQ (rig.slot->getDisplayValue (FilterSlotParams::displayCutoff, 0), 1.0);

    // A modulation source that delivers NaN must not reach the filter coefficients through the
    // cutoff or the resonance.
    rig.modOutputs[0] = std::numeric_limits<double>::quiet_NaN();
    rig.render (64, 0.1, 0.1);
    EXPECT_TRUE (std::isfinite (rig.slot->getCutoffNormalised (0)));
    EXPECT_TRUE (std::isfinite (rig.slot->getResonance (0)));
}

TEST (FilterDSPContainer, TypeSettingsFollowTheRequestedType)
{
    SlotRig rig;
    struct Case
    {
        int id;
        const char* sliderA;
        bool self;
        int built; // ids outside the catalogue build the blank type
    };
    // Id 57 keeps its own number although nothing special is built for it, while 200 lies outside
    // the catalogue and is turned into 63. Self-resonating types raise the resonance ceiling from
    // 1.0 to 1.2.
    for (const auto& c : { Case { 0, "TYPE", true, 0 }, Case { 4, "TYPE", false, 4 }, Case { 35, "DIFFUSE", false, 35 },
                           Case { 46, "PITCH", true, 46 }, Case { 57, "", false, 57 }, Case { 200, "", false, 63 } })
    {
        // The settings arrive with the request, before any build: values set right after the type
        // are read under its range.
        rig.slot->setFilterType (c.id);
        // The reference is kept across settle and read again below, so the settings published with
        // the request have to remain the same ones after the build has arrived.
        const auto& type = rig.slot->getPublishedType();
        EXPECT_DOUBLE_EQ (rig.slot->getResonanceCeiling(), c.self ? 1.2 : 1.0);
        EXPECT_EQ (type.record().sliders[0].name, c.sliderA) << c.id;
        EXPECT_EQ (type.record().selfResonating, c.self);
        EXPECT_EQ (rig.slot->getRequestedTypeId(), c.built);
        ASSERT_TRUE (rig.settle()) << c.id;
        EXPECT_EQ (rig.slot->getCurrentTypeId(), c.built);
        EXPECT_EQ (type.record().sliders[0].name, c.sliderA) << c.id;
    }

    rig.slot->setFilterType (35);
    ASSERT_TRUE (rig.settle());
    EXPECT_EQ (rig.slot->getPublishedType().record().sliders[3].ownerId, 35);

    // Resonance is clamped to the ceiling of the current type.
    rig.storage.resonance = 1.2;
    rig.holdParameters();
    EXPECT_DOUBLE_EQ (rig.slot->getResonance (0), 1.0);
}

TEST (FilterDSPContainer, FailedBuildKeepsOldPairAndCanChangeAgain)
{
    SlotRig rig;
    rig.slot->setBindingTable (&testTable);
    ASSERT_TRUE (rig.settle());
    auto* before = rig.slot->getLeftFilter();

    rig.slot->setFilterType (7); // its class throws
    rig.render (rig.blockSize, 0.0, 0.0);
    while (rig.slot->getTypeChangeState() != 0) // however long the failed build takes
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
        rig.render (rig.blockSize, 0.0, 0.0);
    }
    EXPECT_EQ (rig.slot->getTypeChangeState(), 0);
    EXPECT_EQ (rig.slot->getLeftFilter(), before);
    // The current id moves on to 7 even though the old pair stays. After a failed build this id
    // therefore says what was asked for, not which class is running.
    EXPECT_EQ (rig.slot->getCurrentTypeId(), 7);

    rig.slot->setFilterType (9);
    ASSERT_TRUE (rig.settle (0.5, 0.5));
    EXPECT_NE (dynamic_cast<ScaleFilter*> (rig.slot->getLeftFilter()), nullptr);
    EXPECT_DOUBLE_EQ (rig.sample (0.5, 0.5).first, 0.25);

    rig.slot->setFilterType (8); // out of memory while building: falls back to the pass-through
    ASSERT_TRUE (rig.settle (0.5, 0.5));
    EXPECT_NE (dynamic_cast<BlankFilter*> (rig.slot->getLeftFilter()), nullptr);
    EXPECT_DOUBLE_EQ (rig.sample (0.5, 0.5).first, 0.5);
}

TEST (FilterDSPContainer, HostRatePolicyRepeatsTheFirstSubSample)
{
    SlotRig rig (44100.0, 4);
    rig.slot->setBindingTable (&testTable);
    rig.slot->setFilterType (35);
    ASSERT_TRUE (rig.settle());
    EXPECT_EQ (rig.slot->getFactor(), 1);
    EXPECT_EQ (rig.slot->getVoiceFactor(), 4);
    EXPECT_EQ (rig.slot->getOversamplingPolicy(), 1);
    EXPECT_EQ (rig.slot->getLeftFilter()->oversamplingFactor, 1);

    // The rig's buffers hold the left channel's sub-samples from index 0 and the right channel's
    // from index 8. Four different inputs are written by hand so that it can be seen which of them
    // the filter took.
    for (int j = 0; j < 4; ++j)
    {
        rig.inA[j] = 0.1 * (j + 1);
        rig.inA[8 + j] = -0.1 * (j + 1);
    }
    // The slot is stepped directly, with the power fade before the sample.
    rig.slot->processPowerFade (true, true);
    rig.slot->processSample();
    for (int j = 1; j < 4; ++j)
    {
        EXPECT_EQ (rig.out[j], rig.out[0]);
        EXPECT_EQ (rig.out[8 + j], rig.out[8]);
    }
    // 0.1 x 0.5 = 0.05: the first of the four inputs went through the filter, and the result was
    // copied to the other three places.
    EXPECT_DOUBLE_EQ (rig.out[0], 0.05);
}

TEST (FilterDSPContainer, DelayMemoryIsSizedForTheRateAndClearedByBankSwitches)
{
    SlotRig rig (8000.0, 1);
    rig.slot->setBindingTable (&testTable);
    rig.slot->setFilterType (41);
    ASSERT_TRUE (rig.settle (1.0, 1.0));
    // Nothing was reserved, so the builder brought the memory, touched as far as the pair takes it.
    EXPECT_EQ (rig.pool.getCapacity(), delayTestMemory (1, 8000.0));
    EXPECT_EQ (rig.pool.getTouched(), rig.pool.getCapacity());
    auto* filter = dynamic_cast<DelayTestFilter*> (rig.slot->getLeftFilter());
    ASSERT_NE (filter, nullptr);
    EXPECT_TRUE (filter->line.hasMemory());
    EXPECT_EQ (rig.pool.lineCount, 2);
    EXPECT_EQ (rig.pool.banks[0], rig.pool.banks[1]); // one block: the first-pass guard makes a retake a clear
    double* block = rig.pool.banks[0];

    // 200 samples at 8 kHz are 25 ms of a constant 1, enough to fill the line so that the delayed
    // output has reached 1 as well.
    rig.render (200, 1.0, 1.0);
    EXPECT_DOUBLE_EQ (rig.sample (1.0, 1.0).first, 1.0);

    // Transport start: fresh bank, filters told, delayed signal gone.
    const int bank = rig.pool.activeBank;
    // The start is noticed at the end of a block, so endBlock has to follow the flag for the bank
    // to change.
    rig.transport.isPlaying = true;
    rig.endBlock();
    EXPECT_NE (rig.pool.activeBank, bank);
    EXPECT_GE (filter->playStateCalls, 1);
    // Silence goes in; had the old bank still been read, the 1.0 stored before would come out
    // here.
    EXPECT_DOUBLE_EQ (rig.sample (0.0, 0.0).first, 0.0);
    rig.transport.isPlaying = false;
    rig.endBlock();
    EXPECT_NE (rig.pool.activeBank, bank); // stopping does not switch

    // Same rate, another delay build: the pool keeps its memory.
    rig.slot->setFilterType (63);
    ASSERT_TRUE (rig.settle());
    rig.slot->setFilterType (41);
    ASSERT_TRUE (rig.settle());
    // An unchanged address shows that the block was reused and not freed and allocated again.
    EXPECT_EQ (rig.pool.banks[0], block);

    // Prepared for a new factor: the memory is there before the rebuild, which then allocates nothing.
    rig.slot->prepare (2, 8000.0);
    rig.slot->reserveDelayMemory();
    EXPECT_EQ (rig.pool.getCapacity(), delayTestMemory (2, 8000.0));
    EXPECT_EQ (rig.pool.getTouched(), rig.pool.getCapacity());
    block = rig.pool.banks[0];
    ASSERT_TRUE (rig.settle (1.0, 1.0));
    EXPECT_EQ (rig.pool.banks[0], block);
    EXPECT_DOUBLE_EQ (rig.sample (1.0, 1.0).first, 1.0);

    // A factor change at run time (no reserve) needing more: the builder brings the block with the pair.
    rig.slot->prepare (4, 8000.0);
    ASSERT_TRUE (rig.settle (1.0, 1.0));
    EXPECT_EQ (rig.pool.getCapacity(), delayTestMemory (4, 8000.0));
    EXPECT_DOUBLE_EQ (rig.sample (1.0, 1.0).first, 1.0);
}

TEST (FilterDSPContainer, DisplayValuesAndMeters)
{
    SlotRig rig;
    ASSERT_TRUE (rig.settle());
    rig.storage.cutoff = 0.5;
    // Slider D runs from -1 to 1 and is displayed from 0 to 1, so its centre 0.0 appears as 0.5
    // below. Slider A is shown as it is.
    rig.storage.slider[3] = 0.0;
    rig.storage.slider[0] = 0.25;
    rig.holdParameters (0.5, 0.5);
    rig.render (2 * rig.blockSize, 0.5, 0.5);
    EXPECT_DOUBLE_EQ (rig.storage.display[FilterSlotParams::displayCutoff][0], 0.5);
    EXPECT_DOUBLE_EQ (rig.storage.display[FilterSlotParams::displaySliderD][1], 0.5);
    EXPECT_DOUBLE_EQ (rig.storage.display[FilterSlotParams::displaySliderA][0], 0.25);
    EXPECT_DOUBLE_EQ (rig.storage.display[FilterSlotParams::displayIn][0], 0.75);
    EXPECT_FLOAT_EQ (rig.storage.inputLevel[0], 0.5f);
    EXPECT_FLOAT_EQ (rig.storage.outputLevel[1], 0.5f);
    EXPECT_FALSE (rig.storage.outputClip[0]);

    rig.render (2 * rig.blockSize, 0.0, 0.0);
    // The meter falls gradually: after two silent blocks it must be lower than before but not yet
    // at zero.
    EXPECT_LT (rig.storage.outputLevel[0], 0.5f);
    EXPECT_GT (rig.storage.outputLevel[0], 0.0f);

    rig.render (rig.blockSize, 2.0, 0.0);
    EXPECT_TRUE (rig.storage.outputClip[0]);
    EXPECT_FALSE (rig.storage.outputClip[1]);

    // Switched off: the display shows the plain parameter values, at the resolution drawn.
    rig.storage.power = 0.0;
    rig.storage.filterIn = 0.3;
    // Three times the length of the power fade, so the slot is fully off and the display has been
    // refreshed in that state.
    rig.render (3 * 2205, 0.0, 0.0);
    EXPECT_EQ (rig.storage.display[FilterSlotParams::displayIn][1], display::drawable (0.3));

    // Moved only while fully off and back before the slot returns: its values are the ones it left with,
    // and they show again instead of the plain ones.
    rig.storage.filterIn = 0.75;
    rig.storage.power = 1.0;
    rig.render (3 * 2205, 0.0, 0.0);
    rig.storage.power = 0.0;
    rig.render (3 * 2205, 0.0, 0.0);
    rig.storage.filterIn = 0.3;
    rig.render (rig.blockSize, 0.0, 0.0);
    EXPECT_EQ (rig.storage.display[FilterSlotParams::displayIn][1], display::drawable (0.3));
    rig.storage.filterIn = 0.75;
    rig.storage.power = 1.0;
    rig.render (3 * 2205, 0.0, 0.0);
    EXPECT_DOUBLE_EQ (rig.storage.display[FilterSlotParams::displayIn][1], 0.75);
}

TEST (FilterDSPContainer, NoClicksWhenSwitchingTypesUnderAudio)
{
    SlotRig rig (44100.0, 2);
    rig.slot->setBindingTable (&testTable);
    ASSERT_TRUE (rig.settle());

    std::mt19937 rng (7);
    // Mixes working classes, ids that end on the pass-through, the delay and both failing
    // builders. The fixed seed repeats the same sequence in each run.
    const int ids[] = { 9, 63, 5, 9, 35, 1000, 9, 41, 8, 7 };
    const double w = 2.0 * M_PI * 220.0 / 44100.0;
    double previousL = 0.0, maxJump = 0.0;
    int n = 0;
    for (int round = 0; round < 40; ++round)
    {
        rig.slot->setFilterType (ids[rng() % std::size (ids)]);
        for (int b = 0; b < 12; ++b)
        {
            // The sample counter runs on across blocks and rounds, so the sine itself never jumps
            // and any jump measured comes from the slot.
            for (int i = 0; i < rig.blockSize; ++i, ++n)
            {
                const double x = 0.8 * std::sin (w * n);
                const double y = rig.sample (x, x).first;
                ASSERT_TRUE (std::isfinite (y));
                if (n > 0)
                    maxJump = std::max (maxJump, std::abs (y - previousL));
                previousL = y;
            }
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    }
    // The sine moves at most 0.8 w per sample; the fade (on input and output) adds at most 2 x 0.8 / 1323.
    EXPECT_LE (maxJump, 0.8 * w + 1.6 / 1323.0 + 1e-9);
}

TEST (FilterDSPContainer, StressTypeChangesFromAnotherThreadWhileRendering)
{
    for (int run = 0; run < 3; ++run)
    {
        SlotRig rig (44100.0, 2, 32);
        rig.slot->setBindingTable (&testTable);

        std::atomic<bool> stop { false };
        std::thread setter ([&]
                            {
                                std::mt19937 rng ((unsigned) run);
                                for (int i = 0; i < 3000 && ! stop.load(); ++i)
                                {
                                    // Gives ids from -5 to 74, reaching past the catalogue at both
                                    // ends. The cast precedes the subtraction so that it is done
                                    // in signed numbers.
                                    rig.slot->setFilterType ((int) (rng() % 80) - 5);
                                    if (i % 16 == 0)
                                        std::this_thread::yield();
                                }
                            });

        for (int n = 0; n < 20000; ++n)
        {
            const auto [l, r] = rig.sample (0.5, -0.5);
            ASSERT_TRUE (std::isfinite (l) && std::isfinite (r));
            if (n % 256 == 0)
                std::this_thread::yield();
        }
        stop = true;
        // Joining before the next request makes id 9 the last one asked for; with the setter still
        // running the final check would be a race.
        setter.join();

        rig.slot->setFilterType (9);
        ASSERT_TRUE (rig.settle (0.5, 0.5));
        EXPECT_DOUBLE_EQ (rig.sample (0.5, 0.5).first, 0.25);
        // The rig is destroyed here, possibly with retired pairs or memory still queued.
        rig.slot->setFilterType (41);
        rig.render (3 * rig.blockSize, 0.0, 0.0);
    }
}

TEST (FilterDSPContainer, DestroyedWhileBuilding)
{
    for (int i = 0; i < 20; ++i)
    {
        SlotRig rig (44100.0, 1, 16);
        rig.slot->setBindingTable (&testTable);
        rig.slot->setFilterType (i % 2 == 0 ? 41 : 9);
        // Renders zero to three blocks of 16 before destruction, so it meets the change at
        // different stages: id 41 gets 0 or 32 samples and id 9 gets 16 or 48.
        rig.render (16 * (i % 4), 0.0, 0.0);
    }
}

TEST (FilterDSPContainer, EveryTypeIdBuildsAWorkingPair)
{
    // Ids without a class of their own pass the signal through bit-exactly; every id stays finite
    // and turns silence into silence.
    SlotRig rig (48000.0, 2);
    for (int id = -1; id <= 65; ++id)
    {
        rig.slot->setFilterType (id);
        ASSERT_TRUE (rig.settle()) << id;
        for (int i = 0; i < 256; ++i)
        {
            const auto [l, r] = rig.sample (0.0, 0.0);
            // A small bound in place of exact zero, as a filter with internal state may put out
            // tiny residues.
            ASSERT_LT (std::abs (l), 1e-6) << id;
            ASSERT_LT (std::abs (r), 1e-6) << id;
        }
        const auto [l, r] = rig.sample (0.125, -0.5);
        ASSERT_TRUE (std::isfinite (l) && std::isfinite (r)) << id;
        if (filterbindings::find (id) == nullptr)
        {
            EXPECT_EQ (l, 0.125) << id;
            EXPECT_EQ (r, -0.5) << id;
        }
    }
}

// A modulation slot switched off while its depths are not zero gives its destinations back to the
// knobs at once: every channel value must be what a slot that was never modulated holds.
TEST (FilterDSPContainer, SwitchingAModulationSlotOffReleasesItsDestinations)
{
    using P = FilterSlotParams;
    struct Case
    {
        const char* name;
        P::Depth depth;
        double amount;
    };
    const Case cases[] = {
        { "cutoff", P::depthCutoff, 0.3 },       { "input", P::depthIn, -0.4 },    { "output", P::depthOut, 0.2 },
        { "resonance", P::depthResonance, 0.5 }, { "slider A", P::depthSliderA, 0.6 }, { "slider D", P::depthSliderD, -0.3 },
        { "wet", P::depthWet, -0.5 },            { "pan", P::depthPan, 0.4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Both rigs get the same type and knobs; the plain one is the reference for what the
        // values should return to.
        SlotRig modulated, plain;
        for (auto* rig : { &modulated, &plain })
        {
            rig->slot->setFilterType (0);
            ASSERT_TRUE (rig->settle());
            rig->storage.cutoff = 0.4;
            rig->storage.resonance = 0.2;
            rig->storage.slider[0] = 0.3;
            rig->storage.wet = 0.8;
        }
        modulated.modTypes[5] = 3;
        modulated.modOutputs[5] = 0.9;
        modulated.storage.depth[c.depth][5][0] = c.amount;
        modulated.holdParameters();
        plain.holdParameters();
        // Each row moves a different destination, so one difference is enough. Without this check
        // a modulation that did nothing would pass the comparison below.
        ASSERT_TRUE (modulated.slot->getCutoffKnob (0) != plain.slot->getCutoffKnob (0)
                     || modulated.slot->getInputGain (0) != plain.slot->getInputGain (0)
                     || modulated.slot->getOutputGain (0) != plain.slot->getOutputGain (0)
                     || modulated.slot->getResonance (0) != plain.slot->getResonance (0)
                     || modulated.slot->getSlider (0, 0) != plain.slot->getSlider (0, 0)
                     || modulated.slot->getSlider (3, 0) != plain.slot->getSlider (3, 0)
                     || modulated.slot->getWet (0) != plain.slot->getWet (0)
                     || modulated.slot->getDisplayValue (P::displayPan, 0) != plain.slot->getDisplayValue (P::displayPan, 0))
            << "the modulation moves its destination";

        modulated.render (modulated.blockSize / 2, 0.0, 0.0); // switched off inside a block
        modulated.modTypes[5] = -1;
        // Three samples are far too few for a smoother to glide back, so the values have to be
        // released at once, and the exact comparisons below enforce it.
        modulated.render (3, 0.0, 0.0);
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto& a = *modulated.slot;
            const auto& b = *plain.slot;
            EXPECT_EQ (a.getCutoffKnob (ch), b.getCutoffKnob (ch));
            EXPECT_EQ (a.getCutoffNormalised (ch), b.getCutoffNormalised (ch));
            EXPECT_EQ (a.getInputGain (ch), b.getInputGain (ch));
            EXPECT_EQ (a.getOutputGain (ch), b.getOutputGain (ch));
            EXPECT_EQ (a.getResonance (ch), b.getResonance (ch));
            for (int s = 0; s < 4; ++s)
                EXPECT_EQ (a.getSlider (s, ch), b.getSlider (s, ch));
            EXPECT_EQ (a.getWet (ch), b.getWet (ch));
            for (int d = 0; d < P::numDisplayValues; ++d)
                EXPECT_EQ (a.getDisplayValue (d, ch), b.getDisplayValue (d, ch)) << "display " << d;
        }
    }
}
