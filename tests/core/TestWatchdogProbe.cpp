#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// A test that never ends, for tests/tools/TestWatchdogTest.sh: the harness's watchdog must end the
// process and name it. Disabled, so that no other run meets it.
TEST (TestWatchdog, DISABLED_HangsUntilTheWatchdogEndsIt)
{
    for (;;)
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
}
