#!/usr/bin/env bash
# The folders of src/ are a stack of layers; a file may include only from its own layer or the ones
# below it. Prints every include that points up (and every file outside a layer) and fails on any.
# Usage: check-layers.sh [source folder, default src/ beside this script]
set -uo pipefail
src="${1:-$(cd "$(dirname "$0")/../src" && pwd)}"
cd "$src" || exit 2

# Bottom up. The ui/* folders are one layer: includes between them are sideways.
layers=(resources core catalogue params dsp/filters dsp/slots dsp/engine presets plugin ui)

# The layer of a path relative to src/, into $rank (-1: in no layer).
layerOf()
{
    rank=-1
    local i
    for i in "${!layers[@]}"; do
        case "$1" in "${layers[$i]}"/*) rank=$i ;; esac
    done
}

# Removes "dir/.." and "./" steps from a relative path, into $normal.
normalise()
{
    local part out=()
    local IFS=/
    for part in $1; do
        case "$part" in
            "" | .) ;;
            ..) [ ${#out[@]} -gt 0 ] && unset 'out[${#out[@]}-1]' ;;
            *) out+=("$part") ;;
        esac
    done
    normal="${out[*]}"
}

failures=0
files=$(find . -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inc' \) | LC_ALL=C sort)
while IFS= read -r file; do
    file="${file#./}"
    layerOf "$file"
    if [ "$rank" -lt 0 ]; then
        echo "outside every layer: $file (move it into one of: ${layers[*]})"
        failures=$((failures + 1))
    fi
done <<<"$files"

# One grep over every file: "path:#include "x"" lines.
while IFS= read -r line; do
    file="${line%%:*}"
    file="${file#./}"
    include="${line#*\"}"
    include="${include%%\"*}"
    layerOf "$file"
    [ "$rank" -lt 0 ] && continue
    own=$rank
    # As the compiler looks: beside the file first, then from src/.
    folder=.
    case "$file" in */*) folder="${file%/*}" ;; esac
    normalise "$folder/$include"
    if [ -f "$normal" ]; then
        target="$normal"
    elif [ -f "$include" ]; then
        target="$include"
    else
        continue # a system, JUCE or generated header
    fi
    layerOf "$target"
    if [ "$rank" -gt "$own" ]; then
        echo "upward include: $file (${layers[$own]}) includes $target (${layers[$rank]})"
        failures=$((failures + 1))
    fi
done < <(xargs -r -d "\n" grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' <<<"$files")

# core/ is plain C++ on JUCE's core, events and audio-basics modules: no plug-in or GUI module.
if [ -d core ]; then
    while IFS= read -r line; do
        echo "core uses a module above it: ${line#./} (core may use juce_core, juce_events, juce_audio_basics)"
        failures=$((failures + 1))
    done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*<juce_' core \
                 | grep -vE '<juce_(core|events|audio_basics)/')
fi

if [ "$failures" -gt 0 ]; then
    echo "check-layers: $failures include(s) break the layers of src/ (bottom up: ${layers[*]})."
    echo "A folder uses only those below it: move the helper down, or hand it over through an interface."
    exit 1
fi
echo "check-layers: every include points down or sideways (${layers[*]})"
