#!/usr/bin/env bash
# Runs every fuzz target for a while from its seeds in fuzz/corpus/<target>.
# New inputs are kept in <build>/corpus/<target>, crashing inputs in <build>/findings.
# With "replay" for the seconds, each target runs every one of its seeds once and nothing is kept.
set -uo pipefail
build="$1"
seconds="$2"
root="$(cd "$(dirname "$0")/.." && pwd)"
status=0
mkdir -p "$build/findings"
for seeds in "$root"/fuzz/corpus/*/; do
    target="$(basename "$seeds")"
    binary="$build/fuzz/fuzz_${target//-/_}"
    [ -x "$binary" ] || { echo "missing $binary"; status=1; continue; }
    if [ "$seconds" = "replay" ]; then
        echo "== $target (replaying $(ls "$seeds" | wc -l) seeds)"
        ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
            timeout --kill-after=30 1200 "$binary" -runs=1 -timeout=20 -rss_limit_mb=4096 "$seeds"* \
            > "$build/findings/$target-replay.log" 2>&1 \
            || { cat "$build/findings/$target-replay.log"; status=1; }
        continue
    fi
    mkdir -p "$build/corpus/$target"
    echo "== $target ($seconds s)"
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$binary" -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=4096 \
        -artifact_prefix="$build/findings/$target-" -print_final_stats=1 \
        "$build/corpus/$target" "$seeds" || status=1
done
exit $status
