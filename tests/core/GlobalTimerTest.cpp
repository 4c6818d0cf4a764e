#include "harness/MessagePump.h"
#include "core/SafeAsyncFunction.h"

#include <gtest/gtest.h>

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
