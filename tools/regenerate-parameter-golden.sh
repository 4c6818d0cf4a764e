#!/usr/bin/env bash
# Rewrites tests/params/ParameterGolden.inc (every host parameter: index, ID, name, label, group,
# range, default, steps, flags) from the current build, then rebuilds the test against it.
# Usage: tools/regenerate-parameter-golden.sh [build-dir]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
golden="$root/tests/params/ParameterGolden.inc"
cmake --build "$build" --target tests_params
MORROWGLADE_WRITE_PARAMETER_GOLDEN="$golden" "$build/tests/tests_params" --gtest_filter='ParameterGolden.*'
cmake --build "$build" --target tests_params
"$build/tests/tests_params" --gtest_filter='ParameterGolden.*'
git -C "$root" diff --stat -- "$golden"
