#!/usr/bin/env bash
# A test that hangs fails with its name: the harness's watchdog ends the process after the limit
# (MORROWGLADE_TEST_TIMEOUT, 1 s here) with exit code 124 and names the test.
set -u
executable="$1"
name="TestWatchdog.DISABLED_HangsUntilTheWatchdogEndsIt"
output=$(MORROWGLADE_TEST_TIMEOUT=1 timeout 120 "$executable" --gtest_also_run_disabled_tests \
    --gtest_filter="$name" 2>&1)
code=$?
if [ $code -ne 124 ] || ! grep -qxF "[  TIMEOUT ] $name ran longer than 1 s" <<<"$output"; then
    echo "FAIL: a hanging test should end with exit 124 and its name; got exit $code:"
    echo "$output"
    exit 1
fi
echo "a hanging test ends after its limit, named"
