/*
 * Checks polling watchers that remember the last value of a variable, compare it on a timer tick
 * and call back when it differs. Each test builds a probe client just to reach the timer the
 * watchers share, so ticks can be driven by hand.
 */
#include "harness/MessagePump.h"
#include "ui/filters/ParamUpdater.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

TEST (ParamUpdater, CallsOnlyWhenTheValueMovedBetweenTicks)
{
    double v = 0.5;
    int calls = 0;
    ParamUpdater<double> watcher (&v, [&] { ++calls; });
    GlobalTimerClient probe ([] {}, false);
    auto& timer = *probe.timer;

    timer.tick();
    EXPECT_EQ (calls, 0) << "nothing at construction or without change";

    v = 0.6;
    v = 0.7;
    timer.tick();
    EXPECT_EQ (calls, 1);

    v = 0.8;
    v = 0.7; // moved and came back within one tick
    timer.tick();
    EXPECT_EQ (calls, 1);

    // NaN compares unequal even to itself, so storing it does not settle the watcher: two ticks
    // raise the count from 1 to 3.
    v = std::nan ("");
    timer.tick();
    timer.tick();
    EXPECT_EQ (calls, 3) << "NaN counts as a change on every tick";
    v = 1.0;
    timer.tick();
    timer.tick();
    EXPECT_EQ (calls, 4);
}

TEST (ParamUpdater, MultiWatcherUpdatesEveryEntryAndCallsOnce)
{
    double a = 0, b = 0, c = 0;
    int calls = 0;
    MultiParamUpdater<double> watcher ({ &a, &b, &c }, [&] { ++calls; });
    GlobalTimerClient probe ([] {}, false);

    a = 1;
    c = 1;
    probe.timer->tick();
    EXPECT_EQ (calls, 1);
    probe.timer->tick();
    EXPECT_EQ (calls, 1) << "both last values were stored";
}

TEST (ParamUpdater, WatcherDestroyedByAnotherDuringATickIsSkipped)
{
    double v1 = 0, v2 = 0;
    std::unique_ptr<ParamUpdater<double>> second;
    int secondCalls = 0;
    // The callback destroys the other watcher while the tick is still running, so the timer has to
    // cope with its client list shrinking mid-tick.
    ParamUpdater<double> first (&v1, [&] { second.reset(); });
    second = std::make_unique<ParamUpdater<double>> (&v2, [&] { ++secondCalls; });

    GlobalTimerClient probe ([] {}, false);

    v1 = 1;
    v2 = 1;
    probe.timer->tick();
    EXPECT_EQ (secondCalls, 0);
    EXPECT_EQ (second, nullptr);
}
