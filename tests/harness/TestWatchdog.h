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
    The limit is MORROWGLADE_TEST_TIMEOUT seconds (default 300, under the 600 s ctest gives each test). A value
    that is not a whole number of seconds above 0 is refused: install() says so and the executable runs no
    test, rather than running without a limit. */
class TestWatchdog : public testing::EmptyTestEventListener
{
public:
    static constexpr int defaultLimitSeconds = 300;
    static constexpr int exitCode = 124; // as timeout(1) reports a limit

    /** Appends a watchdog to gtest's listeners (gtest owns it). False, with a message on standard error,
        when MORROWGLADE_TEST_TIMEOUT is set to anything but a whole number of seconds above 0. */
    static bool install()
    {
        long seconds = defaultLimitSeconds;
        if (! limitFromEnvironment (seconds))
            return false;
        testing::UnitTest::GetInstance()->listeners().Append (new TestWatchdog (std::chrono::seconds (seconds)));
        return true;
    }

    /** Reads MORROWGLADE_TEST_TIMEOUT: unset or empty leaves the default; otherwise a whole number of
        seconds above 0 (at most nine digits). */
    static bool limitFromEnvironment (long& seconds)
    {
        const char* text = std::getenv ("MORROWGLADE_TEST_TIMEOUT");
        if (text == nullptr || *text == 0)
            return true;
        long value = 0;
        int digits = 0;
        for (const char* c = text; *c >= '0' && *c <= '9'; ++c, ++digits)
            if (digits < 9)
                value = value * 10 + (*c - '0');
        if (text[digits] != 0 || digits > 9 || value < 1)
        {
            std::fprintf (stderr,
                          "MORROWGLADE_TEST_TIMEOUT=\"%s\" is not a time limit: give a whole number of seconds above 0\n",
                          text);
            return false;
        }
        seconds = value;
        return true;
    }

    explicit TestWatchdog (std::chrono::seconds limitToUse) : limit (limitToUse)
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
