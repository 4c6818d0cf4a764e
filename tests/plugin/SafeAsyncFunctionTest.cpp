/*
 * Checks that requests from another thread are gathered into one call on the message thread, and
 * that a destroyed function never runs. Nothing runs until messages are pumped.
 */
#include "harness/MessagePump.h"
#include "plugin/SafeAsyncFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

TEST (SafeAsyncFunction, RequestsBetweenTicksRunOnceOnTheMessageThread)
{
    int runs = 0;
    bool onMessageThread = false;
    SafeAsyncFunction f ([&]
                         {
                             ++runs;
                             onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
                         });

    std::thread other ([&f]
                       {
                           for (int i = 0; i < 50; ++i)
                               f.request();
                       });
    other.join();
    // Still 0 after 50 requests, because the message loop has not turned yet.
    EXPECT_EQ (runs, 0);

    // Waits in steps of 10 ms, at most 20 of them, and stops at the first run.
    for (int i = 0; i < 20 && runs == 0; ++i)
        pumpMessages (10);
    EXPECT_EQ (runs, 1);
    EXPECT_TRUE (onMessageThread);

    pumpMessages (40); // no new request, no new run
    EXPECT_EQ (runs, 1);
}

TEST (SafeAsyncFunction, PendingRequestIsDroppedWithTheFunction)
{
    int runs = 0;
    {
        SafeAsyncFunction f ([&runs] { ++runs; });
        f.request();
    }
    SafeAsyncFunction keepsTimerAlive ([] {});
    pumpMessages (50);
    EXPECT_EQ (runs, 0);
}
