#!/usr/bin/env bash
# Rewrites tests/params/ParameterGolden.inc from the current build's parameters.
# Usage: tools/regenerate-parameter-golden.sh [build-dir]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
cmake --build "$build" --target tests_params
MORROWGLADE_WRITE_PARAMETER_GOLDEN="$root/tests/params/ParameterGolden.inc" \
    "$build/tests/tests_params" --gtest_filter='ParameterGolden.*'
git -C "$root" diff --stat -- tests/params/ParameterGolden.inc
