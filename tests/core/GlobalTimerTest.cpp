#include "core/SafeAsyncFunction.h"
#include "harness/MessagePump.h"
#include "harness/TestDisplay.h"
#include "params/VelaParam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

TEST (GlobalTimer, SharedWhileClientsLiveAndRecreatedAfter)
{
    GlobalTimer* first = nullptr;
    {
        GlobalTimerClient a ([] {});
        GlobalTimerClient b ([] {});
        first = &a.timer.get();
        EXPECT_EQ (&b.timer.get(), first);
        EXPECT_EQ (first->getNumClients(), 2);
    }
    // The last client deleted the timer; a new client gets a fresh one that starts empty.
    GlobalTimerClient c ([] {});
    EXPECT_EQ (c.timer->getNumClients(), 1);
}

TEST (GlobalTimer, TickOrderRegistrationAndRemoval)
{
    std::vector<int> calls;
    auto late = std::unique_ptr<GlobalTimerClient>();
    auto victim = std::unique_ptr<GlobalTimerClient>();

    GlobalTimerClient first ([&] {
        calls.push_back (1);
        victim.reset(); // destroyed before its turn: not called
        if (! late)
            late = std::make_unique<GlobalTimerClient> ([&] { calls.push_back (4); });
    });
    victim = std::make_unique<GlobalTimerClient> ([&] { calls.push_back (2); });
    GlobalTimerClient third ([&] { calls.push_back (3); });
    third.start(); // a second registration changes nothing

    GlobalTimerClient idle ([&] { calls.push_back (99); }, false);

    first.timer->tick();
    EXPECT_EQ (calls, (std::vector<int> { 1, 3 }));
    calls.clear();
    first.timer->tick();
    EXPECT_EQ (calls, (std::vector<int> { 1, 3, 4 }));
    EXPECT_EQ (first.timer->getNumClients(), 3);
}

TEST (GlobalTimer, ClientsRunWithoutTheListLockHeld)
{
    // A client's callback waits for something a host thread holds (its own lock) while that thread
    // builds and destroys an instance, which adds and removes clients: with the list locked during the
    // call they would wait for each other. A timed wait turns the deadlock into a failure.
    std::atomic<bool> hostHolds { false }, inCallback { false }, hostDone { false };
    bool callbackGotThrough = false;
    GlobalTimerClient notifier ([&] {
        inCallback = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);
        while (hostHolds && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        callbackGotThrough = ! hostHolds;
    });

    hostHolds = true;
    std::thread host ([&] {
        while (! inCallback)
            std::this_thread::yield();
        {
            GlobalTimerClient instanceClient ([] {}); // added and removed while the tick runs
        }
        hostDone = true;
        hostHolds = false;
    });
    notifier.timer->tick();
    host.join();
    EXPECT_TRUE (callbackGotThrough);
    EXPECT_TRUE (hostDone);
    EXPECT_EQ (notifier.timer->getNumClients(), 1);
}

TEST (GlobalTimer, AClientLeavingOnAnotherThreadOutlivesItsRunningCall)
{
    GlobalTimerClient keeper ([] {}); // keeps the timer alive
    std::atomic<bool> entered { false }, finished { false }, destroyedBeforeFinish { false };
    auto victim = std::make_unique<GlobalTimerClient> ([&] {
        entered = true;
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        finished = true;
    });
    std::thread other ([&] {
        while (! entered)
            std::this_thread::yield();
        victim.reset();
        destroyedBeforeFinish = ! finished;
    });
    keeper.timer->tick();
    other.join();
    EXPECT_FALSE (destroyedBeforeFinish);
    EXPECT_EQ (keeper.timer->getNumClients(), 1);

    // A tick started from inside a callback does nothing; the outer tick goes on.
    int outer = 0, nested = 0;
    GlobalTimerClient reentrant ([&] {
        ++outer;
        keeper.timer->tick();
    });
    GlobalTimerClient counter ([&] { ++nested; });
    keeper.timer->tick();
    EXPECT_EQ (outer, 1);
    EXPECT_EQ (nested, 1);
}

TEST (SafeAsyncFunction, CoalescesRequestsAndRunsOnTheTick)
{
    int runs = 0;
    SafeAsyncFunction* self = nullptr;
    bool retriggerOnce = false;
    SafeAsyncFunction f ([&] {
        ++runs;
        if (retriggerOnce)
        {
            retriggerOnce = false;
            self->trigger();
        }
    });
    self = &f;
    GlobalTimerClient probe ([] {});
    auto& timer = *probe.timer;

    timer.tick();
    EXPECT_EQ (runs, 0) << "no trigger, no call";

    std::thread other ([&] {
        for (int i = 0; i < 10; ++i)
            f.trigger();
    });
    other.join();
    timer.tick();
    EXPECT_EQ (runs, 1);

    retriggerOnce = true;
    f.trigger();
    timer.tick();
    EXPECT_EQ (runs, 2);
    timer.tick();
    EXPECT_EQ (runs, 3);
    timer.tick();
    EXPECT_EQ (runs, 3);
}

TEST (SafeAsyncFunction, RealTimerDeliversOnTheMessageThread)
{
    int runs = 0;
    SafeAsyncFunction f ([&] { ++runs; });
    f.trigger();
    for (int i = 0; i < 50 && runs == 0; ++i)
        pumpMessages (10);
    EXPECT_EQ (runs, 1);
}

TEST (GlobalTimer, DisplayRefreshesPaceTheTicksAndTheTimerTakesOverWhenTheyStop)
{
    int ticks = 0;
    GlobalTimerClient client ([&] { ++ticks; });
    auto& timer = client.timer.get();
    ASSERT_FALSE (timer.isPacedByDisplay());

    // Refreshes of a 100 Hz display (times in ms): the first ticks at once, then every second one (12 ms gap).
    const auto t0 = juce::Time::getMillisecondCounter();
    std::vector<int> tickedAt;
    for (juce::uint32 t = 0; t <= 100; t += 10)
    {
        const int before = ticks;
        timer.displayRefreshed (t0 + t);
        if (ticks > before)
            tickedAt.push_back ((int) t);
    }
    EXPECT_TRUE (timer.isPacedByDisplay());
    EXPECT_EQ (tickedAt, (std::vector<int> { 0, 20, 40, 60, 80, 100 }));

    // A 60 Hz display: every refresh ticks.
    ticks = 0;
    for (int i = 1; i <= 6; ++i)
        timer.displayRefreshed (t0 + 100 + (juce::uint32) (i * 50 / 3));
    EXPECT_EQ (ticks, 6);

    // Nothing changed on screen for a second: every fifth refresh at 100 Hz; a change restores the full rate.
    const auto quiet = t0 + 100 + GlobalTimer::activeHoldMs + 10;
    timer.displayRefreshed (quiet);
    ticks = 0;
    for (juce::uint32 t = 10; t <= 200; t += 10)
        timer.displayRefreshed (quiet + t);
    EXPECT_EQ (ticks, 4);
    timer.noteActivity (quiet + 205);
    ticks = 0;
    for (juce::uint32 t = 210; t <= 300; t += 10)
        timer.displayRefreshed (quiet + t);
    EXPECT_EQ (ticks, 5);

    // No more refreshes (the window closed): the timer ticks again on its own.
    ticks = 0;
    ASSERT_TRUE (pumpUntil ([&] { return ticks >= 2; }));
    EXPECT_FALSE (timer.isPacedByDisplay());
}

TEST (GlobalTimer, AnIdleWindowThinsItsTicksButPollsOutsideChangesAtTheNextFrame)
{
    VelaParam cutoff ("Cutoff", "", "cutoff", 0.25);
    double polled = cutoff.get();
    int asyncRuns = 0;
    SafeAsyncFunction async ([&] { ++asyncRuns; });
    GlobalTimerClient poller ([&] { polled = cutoff.get(); });
    TestDisplay display (poller.timer.get());
    ASSERT_TRUE (display.timer.isPacedByDisplay());

    const auto onAnotherThread = [] (std::function<void()> f) { std::thread (std::move (f)).join(); };
    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool nextFrameTicks;
        int functionRuns;
    };
    const Case cases[] = {
        { "nothing changed", [] {}, false, 0 },
        { "a parameter set on another thread", [&] { onAnotherThread ([&] { cutoff.setValue (0.75f); }); }, true, 0 },
        { "the same value set again", [&] { onAnotherThread ([&] { cutoff.setValue (0.75f); }); }, false, 0 },
        { "a host-notifying set on the message thread", [&] { cutoff.setRealValueNotifyingHost (0.5f); }, true, 0 },
        { "a function triggered on another thread", [&] { onAnotherThread ([&] { async.trigger(); }); }, true, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        display.settle();
        const int runsBefore = asyncRuns;
        c.change();
        EXPECT_EQ (display.frame(), c.nextFrameTicks);
        EXPECT_EQ (polled, cutoff.get());
        EXPECT_EQ (asyncRuns - runsBefore, c.functionRuns);
        // A change keeps the full rate for the hold (pollers of every other tick see it by the second frame);
        // with none the window stays thinned.
        int ticked = 0;
        for (int i = 0; i < 6; ++i)
            ticked += display.frame() ? 1 : 0;
        EXPECT_EQ (ticked, c.nextFrameTicks ? 6 : 2);
    }

    // Past the hold with nothing marked, a third of the frames tick.
    display.settle();
    int ticked = 0;
    for (int i = 0; i < 9; ++i)
        ticked += display.frame() ? 1 : 0;
    EXPECT_EQ (ticked, 3);
}

TEST (GlobalTimer, WhenTheWindowGoesTheTimersOwnPeriodTakesOverAtOnce)
{
    int ticks = 0;
    GlobalTimerClient client ([&] { ++ticks; });
    auto& timer = client.timer.get();

    timer.displayDetached(); // not paced: nothing to give back
    EXPECT_EQ (timer.getTimerInterval(), GlobalTimer::periodMs);

    timer.displayRefreshed (juce::Time::getMillisecondCounter());
    ASSERT_TRUE (timer.isPacedByDisplay());
    EXPECT_EQ (timer.getTimerInterval(), GlobalTimer::watchPeriodMs);

    timer.displayDetached();
    EXPECT_FALSE (timer.isPacedByDisplay());
    EXPECT_EQ (timer.getTimerInterval(), GlobalTimer::periodMs);
    ticks = 0;
    EXPECT_TRUE (pumpUntil ([&] { return ticks >= 3; }, 3000));

    // Another window still showing the editor paces the ticks again at its next refresh.
    timer.displayRefreshed (juce::Time::getMillisecondCounter());
    EXPECT_TRUE (timer.isPacedByDisplay());
    timer.displayDetached();
}
