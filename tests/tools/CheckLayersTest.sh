#!/usr/bin/env bash
# tools/check-layers.sh on small trees: one with an upward include and one with a GUI module in
# core/ (each must fail and name it), one whose includes point only down or sideways (must pass).
set -u
here="$(cd "$(dirname "$0")" && pwd)"
check="$here/../../tools/check-layers.sh"
fixtures="$here/../fixtures/layers"
status=0

# expect <tree> <exit code> [line the output must hold]
expect()
{
    local output code
    output=$(bash "$check" "$fixtures/$1" 2>&1)
    code=$?
    if [ $code -ne "$2" ] || { [ $# -gt 2 ] && ! grep -qxF "$3" <<<"$output"; }; then
        echo "FAIL: $1 should exit $2${3:+ with \"$3\"}; got exit $code:"
        echo "$output"
        status=1
    fi
}

expect upward 1 "upward include: core/Half.h (core) includes params/Gain.h (params)"
expect gui-in-core 1 "core uses a module above it: core/Swatch.h:4:#include <juce_gui_basics/juce_gui_basics.h> (core may use juce_core, juce_events, juce_audio_basics)"
expect clean 0

[ $status -eq 0 ] && echo "check-layers fails on an upward include and passes a clean tree"
exit $status
