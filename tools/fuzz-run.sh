#!/usr/bin/env bash
# Runs every fuzz target for a while from its seeds in fuzz/corpus/<target>.
# New inputs are kept in <build>/corpus/<target>, crashing inputs in <build>/findings.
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
    mkdir -p "$build/corpus/$target"
    echo "== $target ($seconds s)"
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$binary" -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=4096 \
        -artifact_prefix="$build/findings/$target-" -print_final_stats=1 \
        "$build/corpus/$target" "$seeds" || status=1
done
exit $status
