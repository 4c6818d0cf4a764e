#!/usr/bin/env bash
# idle-cpu.sh [SECONDS] [ROUNDS]
# The idle editor's cost: opens the built Standalone on a private virtual display (no audio device, a fresh
# home folder, nothing touched), lets it settle, then reads the process's CPU ticks (user + system, all
# threads) over SECONDS (default 10), ROUNDS times (default 3), and prints each round as % of one core.
# Process ticks, not wall-clock: the figure holds on a machine busy with other work.
# With VERBOSE=1 it also lists, per thread name, the wake-ups (context switches) per second of the last round.
# Run from the project root after `make build`; APP=... picks another binary, SETTLE=... the settling time.
set -u
SECONDS_PER_ROUND=${1:-10}
ROUNDS=${2:-3}
SETTLE=${SETTLE:-6}
APP=${APP:-build/Morrowglade_artefacts/Release/Standalone/Morrowglade}
[ -x "$APP" ] || { echo "no Standalone at $APP (make build first, or set APP=...)"; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)"; exit 1; }

home=$(mktemp -d /tmp/morrowglade-idle-XXXXXX)
export DISPLAY=:$((100 + RANDOM % 100))
Xvfb "$DISPLAY" -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" "$APP" >"$home/app.log" 2>&1 &
app=$!
cleanup() { kill "$app" 2>/dev/null; sleep 0.5; kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$home"; }
trap cleanup EXIT

sleep "$SETTLE"
kill -0 "$app" 2>/dev/null || { echo "the Standalone did not start:"; cat "$home/app.log"; exit 1; }

hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
# name switches: voluntary + involuntary context switches of every thread, by thread name.
switches() {
    for t in /proc/"$app"/task/*; do
        printf '%s\t%s\n' "$(cat "$t/comm" 2>/dev/null)" \
            "$(awk '/ctxt_switches/ { s += $2 } END { print s + 0 }' "$t/status" 2>/dev/null)"
    done | awk -F'\t' '{ n[$1] += $2 } END { for (k in n) print k "\t" n[k] }' | sort
}

for round in $(seq 1 "$ROUNDS"); do
    before=$(ticks)
    [ "$round" = "$ROUNDS" ] && switches >"$home/switches.before"
    sleep "$SECONDS_PER_ROUND"
    after=$(ticks)
    [ "$round" = "$ROUNDS" ] && switches >"$home/switches.after"
    awk -v d=$((after - before)) -v hz="$hz" -v s="$SECONDS_PER_ROUND" -v r="$round" \
        'BEGIN { printf "round %d: %d ticks in %d s = %.2f %% of one core\n", r, d, s, 100.0 * d / hz / s }'
done

if [ "${VERBOSE:-0}" = 1 ]; then
    echo "wake-ups per second by thread, last round:"
    join -t $'\t' "$home/switches.before" "$home/switches.after" |
        awk -F'\t' -v s="$SECONDS_PER_ROUND" '{ printf "  %-24s %8.1f\n", $1, ($3 - $2) / s }' | sort -k2 -t$'\t' -rn
fi
