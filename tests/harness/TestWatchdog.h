#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

/** Ends the process when one test runs longer than its limit, naming the test. The harness's waits
    have no limit of their own (a loaded machine may take any time), so a hang ends here, with the
    test's name, whether the executable runs under ctest, a script or by hand.
    The limit is MORROWGLADE_TEST_TIMEOUT seconds (default 300, under the 600 s ctest gives each test; 0 turns
    the watchdog off). */
class TestWatchdog : public testing::EmptyTestEventListener
{
public:
    static constexpr int defaultLimitSeconds = 300;
    static constexpr int exitCode = 124; // as timeout(1) reports a limit

    TestWatchdog() : limit (limitFromEnvironment())
    {
        if (limit.count() > 0)
            watcher = std::thread ([this] { watch(); });
    }

    ~TestWatchdog() override
    {
        {
            const std::lock_guard<std::mutex> l (lock);
            stopping = true;
        }
        wake.notify_all();
        if (watcher.joinable())
            watcher.join();
    }

    void OnTestStart (const testing::TestInfo& info) override
    {
        const std::lock_guard<std::mutex> l (lock);
        running = std::string (info.test_suite_name()) + "." + info.name();
        started = Clock::now();
    }

    void OnTestEnd (const testing::TestInfo&) override
    {
        const std::lock_guard<std::mutex> l (lock);
        running.clear();
    }

private:
    using Clock = std::chrono::steady_clock;

    static std::chrono::seconds limitFromEnvironment()
    {
        const char* text = std::getenv ("MORROWGLADE_TEST_TIMEOUT");
        return std::chrono::seconds (text != nullptr && *text != 0 ? std::atoi (text) : defaultLimitSeconds);
    }

    void watch()
    {
        std::unique_lock<std::mutex> l (lock);
        while (! stopping)
        {
            wake.wait_for (l, std::chrono::milliseconds (250));
            if (! running.empty() && Clock::now() - started > limit)
            {
                std::fprintf (stderr, "\n[  TIMEOUT ] %s ran longer than %lld s\n", running.c_str(),
                              (long long) limit.count());
                std::fflush (stderr);
                std::fflush (stdout);
                std::_Exit (exitCode); // the hung test holds what a normal exit would wait for
            }
        }
    }

    const std::chrono::seconds limit;
    std::mutex lock;
    std::condition_variable wake;
    std::string running;
    Clock::time_point started;
    bool stopping = false;
    std::thread watcher;
};
