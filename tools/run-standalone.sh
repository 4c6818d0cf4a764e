#!/usr/bin/env bash
# Starts the Standalone, or says what is missing when there is no display to open its window on.
set -uo pipefail
app="$1"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Morrowglade: no X display. Set DISPLAY to a running X server, or run it headless under xvfb-run:" >&2
    echo "    xvfb-run -a \"$app\"" >&2
    exit 2
fi
exec "$app"
