#!/usr/bin/env bash
# A test that hangs fails with its name: the harness's watchdog ends the process after the limit
# (MORROWGLADE_TEST_TIMEOUT, 1 s here) with exit code 124 and names the test. A limit that is not a
# whole number of seconds above 0 is refused before any test runs.
set -u
executable="$1"
name="TestWatchdog.DISABLED_HangsUntilTheWatchdogEndsIt"
failed=0

output=$(MORROWGLADE_TEST_TIMEOUT=1 timeout 120 "$executable" --gtest_also_run_disabled_tests \
    --gtest_filter="$name" 2>&1)
code=$?
if [ $code -ne 124 ] || ! grep -qxF "[  TIMEOUT ] $name ran longer than 1 s" <<<"$output"; then
    echo "FAIL: a hanging test should end with exit 124 and its name; got exit $code:"
    echo "$output"
    failed=1
fi

for limit in 0 -5 abc 1.5 " 7" 30s 99999999999999999999; do
    output=$(MORROWGLADE_TEST_TIMEOUT="$limit" timeout 120 "$executable" --gtest_also_run_disabled_tests \
        --gtest_filter="$name" 2>&1)
    code=$?
    if [ $code -ne 2 ] || ! grep -qxF "MORROWGLADE_TEST_TIMEOUT=\"$limit\" is not a time limit: give a whole number of seconds above 0" <<<"$output" \
        || grep -q "RUN" <<<"$output"; then
        echo "FAIL: MORROWGLADE_TEST_TIMEOUT=\"$limit\" should be refused (exit 2, a message, no test run); got exit $code:"
        echo "$output"
        failed=1
    fi
done

[ $failed -eq 0 ] && echo "a hanging test ends after its limit, named; a limit that is no number of seconds is refused"
exit $failed
