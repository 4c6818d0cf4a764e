/*
 * Exercises a component that renders filter pictures on a pool thread, and the holder that swaps
 * such a component when the filter type changes. A probe picture logs the values a render used and
 * can be held inside a render, by a flag or until the painter's generation number moves, so a test
 * decides where the two threads meet. A test writes the doubles the painter points at, ticks the
 * timer by hand, then pumps messages until the log or the delivered image shows the result. The
 * first paint must come before that, because nothing renders without one.
 */
#include "harness/MessagePump.h"
#include "params/VelaParam.h"
#include "ui/filters/FilterVisualPainter.h"
#include "ui/filters/ResponseCurvePictures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>

namespace
{
constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

/** Hears the exit requests made to a pool thread from other threads, and whether the thread still ran then. */
struct ExitWatch : public juce::Thread::Listener
{
    // Runs on the thread that makes the request, so comparing the current thread with the watched
    // one leaves out a thread that asks itself to stop. Whether it still runs is read at this
    // moment, because a later look would find it ended in either case.
    void exitSignalSent() override
    {
        auto* watched = thread.load();
        if (watched == nullptr || juce::Thread::getCurrentThread() == watched)
            return;
        ++requestsFromOutside;
        if (watched->isThreadRunning())
            stillRunning = true;
    }

    std::atomic<juce::Thread*> thread { nullptr };
    std::atomic<int> requestsFromOutside { 0 };
    std::atomic<bool> stillRunning { false };
};

/** Records what each render saw and fills the area, so a delivered image has pixels. Its draw, or its path
    building, can be held until the test lets it go or the painter starts going away. */
struct ProbeVisual : public FilterVisualBase
{
    struct Log
    {
        std::atomic<int> draws { 0 }, pathBuilds { 0 };
        std::atomic<float> lastCutoff { -1.0f }, lastResonance { -1.0f }, lastD { -1.0f };
        std::atomic<bool> holding { false }, holdNext { false }, release { false };
        std::atomic<const FilterVisualPainter*> waitForTeardownOf { nullptr }, pathsWaitForTeardownOf { nullptr };
        std::atomic<bool> drawFinished { false }, destroyedAfterDraw { false }, destroyed { false };
        // A plain pointer that the render thread reads, so it has to be set before the first paint
        // and left alone afterwards.
        ExitWatch* exitWatch = nullptr;
    };

    explicit ProbeVisual (Log& l) : log (l) {}
    ~ProbeVisual() override
    {
        // Copied at destruction: it is true only if a draw had finished before the picture died.
        log.destroyedAfterDraw = log.drawFinished.load();
        log.destroyed = true;
    }

    static void holdUntilTeardownOf (const FilterVisualPainter* p, Log& log)
    {
        // The generation is read before holding is announced. A test starts teardown only after it
        // has seen holding, so the change cannot slip in ahead of this reading and leave the loop
        // waiting for ever.
        const int seen = p->getGeneration();
        log.holding = true;
        while (p->getGeneration() == seen)
            juce::Thread::yield();
    }

    void updatePaths() override
    {
        ++log.pathBuilds;
        // The first path build registers the watch and later ones find it taken, so the listener
        // is added once. It happens here because this code runs on the very thread to be watched.
        if (log.exitWatch != nullptr && log.exitWatch->thread == nullptr)
        {
            auto* own = juce::Thread::getCurrentThread();
            own->addListener (log.exitWatch);
            log.exitWatch->thread = own;
        }
        if (auto* p = log.pathsWaitForTeardownOf.load())
            holdUntilTeardownOf (p, log);
    }

    void draw (juce::Graphics& g) override
    {
        log.lastCutoff = cutoff;
        log.lastResonance = resonance;
        log.lastD = paramD;
        // The exchange reads and clears the flag in one step, so one draw is held and the
        // following ones run through. The values were logged above, before the hold.
        if (log.holdNext.exchange (false))
        {
            log.holding = true;
            while (! log.release)
                juce::Thread::yield();
            log.holding = false;
        }
        if (auto* p = log.waitForTeardownOf.load())
            holdUntilTeardownOf (p, log);
        g.fillAll (juce::Colours::white);
        // Counted after the fill, so a held draw, or a render that stopped earlier, is not yet in
        // the number.
        ++log.draws;
        log.drawFinished = true;
    }

    Log& log;
};

struct PainterRig
{
    PainterRig()
    {
        // The painter gets addresses, not numbers: a test changes its input by writing to values,
        // and the array must stay where it is.
        for (size_t i = 0; i < values.size(); ++i)
            params.values[i] = &values[i];
        params.mainColour = juce::Colours::red;
        painter = std::make_unique<FilterVisualPainter> (std::make_unique<ProbeVisual> (log), params);
        painter->setBounds (0, 0, 40, 30);
    }

    // The destructor body runs before the members go, so release is set before the painter's own
    // teardown waits for its render.
    ~PainterRig() { log.release = true; } // a held draw ends even when a test stopped early

    /** Paints once at the given scale, which starts the first render. */
    void firstPaint (float scale = 1.0f) { painter->createComponentSnapshot (painter->getLocalBounds(), true, scale); }

    // Asks for at least n draws, so a test that needs an exact count has to check it separately.
    bool waitForDraws (int n) { return pumpUntil ([&] { return log.draws >= n && ! painter->isBusy(); }); }

    void tick() { probe.timer->tick(); }

    std::array<double, FilterVisualParams::numValues> values { 0.5, 0.0, 0.0, 0.0, 0.0, 0.5 };
    FilterVisualParams params;
    ProbeVisual::Log log;
    // Declared after the log and the values and so destroyed before them; the picture writes to
    // the log even from its destructor.
    std::unique_ptr<FilterVisualPainter> painter;
    // Its callback is empty. It is here to reach the timer that the painter also listens to, so a
    // test can tick without waiting for real time.
    GlobalTimerClient probe { [] {}, false };
};
} // namespace

TEST (FilterVisualPainter, NothingRendersBeforeTheFirstPaintThenTheImageHasThePhysicalResolution)
{
    PainterRig rig;
    rig.values[0] = 0.3;
    rig.tick();
    pumpMessages (30);
    EXPECT_EQ (rig.log.draws, 0);
    EXPECT_FALSE (rig.painter->getRendered().image.isValid());

    // The value 0.3 was set while nothing could render, and the first render must still pick it
    // up. At scale 2 the 40 x 30 area becomes an 80 x 60 image.
    rig.firstPaint (2.0f);
    ASSERT_TRUE (pumpUntil ([&] { return rig.painter->getRendered().image.isValid(); }));
    const auto& shown = rig.painter->getRendered();
    EXPECT_EQ (shown.image.getWidth(), 80);
    EXPECT_EQ (shown.image.getHeight(), 60);
    EXPECT_FLOAT_EQ (shown.scale, 2.0f);
    EXPECT_FLOAT_EQ (rig.log.lastCutoff, 0.3f);

    // Painted back at scale 1 the image covers the painter's logical area.
    const auto snap = rig.painter->createComponentSnapshot (rig.painter->getLocalBounds(), true, 1.0f);
    EXPECT_EQ (snap.getPixelAt (20, 15), juce::Colours::white);
    EXPECT_GT (snap.getPixelAt (39, 29).getAlpha(), 240);
}

TEST (FilterVisualPainter, PictureFollowsTheDisplayValuesSanitised)
{
    struct Case
    {
        int index;
        double value;
        float cutoff, resonance, d;
    };
    // Cutoff is limited to 0 to 1 and resonance to 0 to 1.2, so 7.0 gives 1 and 5.0 gives 1.2.
    // Infinity does not go to the nearer end but to 0, as NaN does. The resonance of -2 ends at
    // the 0 it started from, and a second draw is expected even so.
    const Case cases[] = {
        { 0, 0.75, 0.75f, 0.0f, 0.5f },
        { 1, 1.1, 0.5f, 1.1f, 0.5f },
        { 5, 1.0, 0.5f, 0.0f, 1.0f },
        { 0, nanValue, 0.0f, 0.0f, 0.5f },
        { 0, inf, 0.0f, 0.0f, 0.5f },
        { 0, -inf, 0.0f, 0.0f, 0.5f },
        { 0, 7.0, 1.0f, 0.0f, 0.5f },
        { 1, 5.0, 0.5f, 1.2f, 0.5f },
        { 1, -2.0, 0.5f, 0.0f, 0.5f },
        { 5, nanValue, 0.5f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        PainterRig rig;
        rig.firstPaint();
        ASSERT_TRUE (rig.waitForDraws (1));

        rig.values[(size_t) c.index] = c.value;
        rig.tick();
        ASSERT_TRUE (rig.waitForDraws (2)) << "value " << c.value;
        EXPECT_FLOAT_EQ (rig.log.lastCutoff, c.cutoff) << "value " << c.value;
        EXPECT_FLOAT_EQ (rig.log.lastResonance, c.resonance) << "value " << c.value;
        EXPECT_FLOAT_EQ (rig.log.lastD, c.d) << "value " << c.value;
    }
}

TEST (FilterVisualPainter, ABurstWhileRenderingRendersOnlyTheNewestValues)
{
    PainterRig rig;
    rig.log.holdNext = true;
    rig.firstPaint();
    // The ticks below must find the first draw already held. Otherwise one of them could be
    // rendered by itself and raise the count.
    ASSERT_TRUE (pumpUntil ([&] { return rig.log.holding.load(); }));

    for (int i = 1; i <= 5; ++i)
    {
        rig.values[0] = 0.1 * i;
        rig.tick();
    }
    rig.log.release = true;
    ASSERT_TRUE (rig.waitForDraws (2));
    // The wait above proves only that two draws happened. This gives a stale job time to show
    // itself before the exact count is checked.
    pumpMessages (20);

    EXPECT_EQ (rig.log.draws, 2) << "the held render and the newest one; four stale jobs skipped";
    EXPECT_FLOAT_EQ (rig.log.lastCutoff, 0.5f);
    EXPECT_TRUE (rig.painter->getRendered().image.isValid());
}

TEST (FilterVisualPainter, DestroyedMidRenderWaitsForTheRenderAndDeliversNothing)
{
    PainterRig rig;
    // The draw spins until the generation moves, so it cannot finish before teardown starts. If
    // teardown did not wait for it, the picture would die with no finished draw on record.
    rig.log.waitForTeardownOf = rig.painter.get();
    rig.firstPaint();
    ASSERT_TRUE (pumpUntil ([&] { return rig.log.holding.load(); }));

    rig.painter.reset(); // the render ends only once teardown has begun
    EXPECT_TRUE (rig.log.destroyedAfterDraw) << "the picture outlives its last render";
    pumpMessages (30); // a posted image would now reach a dead painter
    EXPECT_EQ (rig.log.draws, 1);
}

// A host may close the editor while pictures are drawn: the render stops at its next step, and the pool's
// thread has ended before the pool's own shutdown, which would kill a thread still running after 500 ms.
TEST (FilterVisualPainter, DestroyedMidRenderStopsAtTheNextStepAndEndsItsThreadItself)
{
    // Declared before the rig, so it outlives the painter and the thread whose listener list holds
    // its address.
    ExitWatch watch;
    PainterRig rig;
    rig.log.exitWatch = &watch;
    rig.log.pathsWaitForTeardownOf = rig.painter.get();
    rig.firstPaint();
    ASSERT_TRUE (pumpUntil ([&] { return rig.log.holding.load(); }));

    rig.painter.reset();
    EXPECT_EQ (rig.log.pathBuilds, 1);
    EXPECT_EQ (rig.log.draws, 0) << "the render stopped before drawing";
    // No draw finishes here, so destroyedAfterDraw says nothing; the plain flag shows that the
    // picture was freed.
    EXPECT_TRUE (rig.log.destroyed);
    // Without at least one request seen from outside, the next check would pass merely because the
    // listener was never called.
    EXPECT_GE (watch.requestsFromOutside, 1) << "the pool's shutdown asked";
    EXPECT_FALSE (watch.stillRunning) << "the thread had ended before the pool's shutdown asked it to";
    pumpMessages (30);
    EXPECT_EQ (rig.log.draws, 0);
}

TEST (FilterVisualPainter, SnapshotWithoutAreaRendersNothing)
{
    EmptyVisualizer visual;
    struct Case
    {
        float w, h, scale;
        int imageW, imageH;
    };
    // A negative or NaN side becomes 0 and the other side keeps its size, while an unusable scale
    // counts as 1. 40.5 x 1.5 is 60.75 and gives 61. In the last case 4000 x 8 is far over 4096,
    // so the scale drops to 4096 / 4000 = 1.024 and the height becomes 1000 x 1.024 = 1024.
    const Case cases[] = {
        { 0.0f, 30.0f, 1.0f, 0, 30 },
        { 40.0f, -5.0f, 1.0f, 40, 0 },
        { (float) nanValue, 30.0f, 2.0f, 0, 60 },
        { 40.0f, 30.0f, (float) nanValue, 40, 30 },
        { 40.0f, 30.0f, -1.0f, 40, 30 },
        { 40.5f, 30.0f, 1.5f, 61, 45 },
        { 4000.0f, 1000.0f, 8.0f, 4096, 1024 }, // the longest side stays within 4096 pixels
    };
    for (const auto& c : cases)
    {
        FilterVisualSnapshot s;
        s.width = c.w;
        s.height = c.h;
        s.scale = c.scale;
        s.sanitise();
        EXPECT_EQ (s.imageWidth(), c.imageW);
        EXPECT_EQ (s.imageHeight(), c.imageH);
        EXPECT_EQ (FilterVisualPainter::render (visual, s).isValid(), c.imageW > 0 && c.imageH > 0);
    }
}

TEST (MorrowgladeVisuals, TypeChangeReplacesThePainterWhichStartsEmpty)
{
    std::array<double, FilterVisualParams::numValues> values {};
    VelaParam type ("F1 Selected Filter", "", { 0.0, 63.0 }, "", 0.0);
    // Index 1 has no source: construction, updates and a render all have to work with a null
    // pointer there.
    MorrowgladeVisuals visuals (type, { &values[0], nullptr, &values[2], &values[3], &values[4], &values[5] });
    visuals.setBounds (0, 0, 60, 60);

    auto* first = visuals.getPainter();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getBounds(), visuals.getLocalBounds());
    EXPECT_EQ (visuals.getCurrentType(), 0);

    EXPECT_FALSE (visuals.update (false)) << "never asks for a repaint";
    EXPECT_EQ (visuals.getPainter(), first) << "same type keeps the painter";

    type.value = 6.4;
    visuals.update (false);
    EXPECT_EQ (visuals.getCurrentType(), 6);
    // The first painter has been replaced, so its pointer serves only as an address to compare and
    // must not be dereferenced.
    ASSERT_NE (visuals.getPainter(), first);
    EXPECT_EQ (visuals.getNumChildComponents(), 1);
    EXPECT_EQ (visuals.getPainter()->getBounds(), visuals.getLocalBounds());
    EXPECT_FALSE (visuals.getPainter()->getRendered().image.isValid());

    visuals.createComponentSnapshot (visuals.getLocalBounds());
    EXPECT_TRUE (pumpUntil ([&] { return visuals.getPainter()->getNumRenders() > 0; }));
}

TEST (MorrowgladeVisuals, TypeIdsComeFromRoundedFiniteValues)
{
    // Halves round up, so 2.5 gives 3, and -0.4 still rounds to the valid id 0. Negative results,
    // non-finite values and 1e300, which no int can hold, all give -1.
    const std::pair<double, int> cases[] = {
        { 2.4, 2 }, { 2.5, 3 }, { 63.0, 63 }, { -0.4, 0 }, { -3.0, -1 }, { nanValue, -1 }, { inf, -1 }, { 1e300, -1 },
    };
    for (const auto& [value, id] : cases)
        EXPECT_EQ (MorrowgladeVisuals::typeIdFor (value), id) << value;
}

TEST (MorrowgladeVisuals, RapidTypeChangesWithRendersInFlightEndCleanly)
{
    std::array<double, FilterVisualParams::numValues> values { 0.5, 1.1, 0.3, 0.6, 1.0, 0.2 };
    VelaParam type ("F1 Selected Filter", "", { 0.0, 63.0 }, "", 0.0);
    auto visuals = std::make_unique<MorrowgladeVisuals> (
        type, std::array<const double*, 6> { &values[0], &values[1], &values[2], &values[3], &values[4], &values[5] });
    visuals->setBounds (0, 0, 90, 90);
    GlobalTimerClient probe ([] {}, false);

    const int types[] = { 0, 2, 1, 63, 3, 4, 5, 6, 7, 10, 2, 0 };
    for (int i = 0; i < 3; ++i)
        for (const int t : types)
        {
            type.value = t;
            visuals->update (false);
            visuals->createComponentSnapshot (visuals->getLocalBounds(), true, 2.0f); // starts a render
            // New values and a tick give the painter more work while its first render may still
            // run, and the next type change replaces it in that state.
            values[0] = 0.1 * (t % 10);
            probe.timer->tick();
            pumpMessages (1);
        }

    auto* last = visuals->getPainter();
    EXPECT_EQ (visuals->getCurrentType(), 0);
    EXPECT_TRUE (pumpUntil ([&] { return last->getRendered().image.isValid(); }));
    EXPECT_EQ (last->getRendered().image.getWidth(), 180);
    visuals.reset();
    // Lets messages posted for painters that are already gone be handled while the test is still
    // running.
    pumpMessages (10);
}
