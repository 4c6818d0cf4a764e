#include "dsp/slots/WakeSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

double secondsSince (Clock::time_point t) { return std::chrono::duration<double> (Clock::now() - t).count(); }
} // namespace

TEST (WakeSignal, APostWakesTheWaiterAndEveryEarlierPostIsConsumed)
{
    WakeSignal wake;

    // Without a post the wait lasts its timeout.
    auto start = Clock::now();
    wake.wait (30);
    EXPECT_GE (secondsSince (start), 0.025);

    // Posts made before the wait end it at once, all of them: the next wait sleeps again.
    for (int i = 0; i < 5; ++i)
        wake.post();
    start = Clock::now();
    wake.wait (10000);
    EXPECT_LT (secondsSince (start), 5.0);
    start = Clock::now();
    wake.wait (30);
    EXPECT_GE (secondsSince (start), 0.025);

    // A post from another thread wakes a sleeping worker long before its timeout.
    std::atomic<bool> woken { false };
    std::thread worker ([&] {
        wake.wait (10000);
        woken = true;
    });
    std::this_thread::sleep_for (std::chrono::milliseconds (20));
    start = Clock::now();
    wake.post();
    worker.join();
    EXPECT_TRUE (woken);
    EXPECT_LT (secondsSince (start), 5.0);
}
