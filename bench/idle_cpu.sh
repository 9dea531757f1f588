#!/usr/bin/env bash
# CPU time that Tolvane uses over 10 seconds of idleness under Xvfb, as a percentage of one core.
# Usage: bench/idle_cpu.sh [path to tolvane]   (default: build/src/tolvane)
set -euo pipefail
program=$(realpath "${1:-build/src/tolvane}")
if [[ -z ${TOLVANE_UNDER_XVFB:-} ]]; then
  exec env TOLVANE_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$program"
fi
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work
openbox >/dev/null 2>&1 &
sleep 1
"$program" &
pid=$!
timeout 20 xdotool search --sync --name '^Tolvane$' >/dev/null
sleep 2  # let start-up settle

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep 10
after=$(ticks)
awk -v t=$((after - before)) -v hz="$hz" 'BEGIN { printf "idle CPU over 10 s: %.2f %% of one core\n", 100 * t / hz / 10 }'
wmctrl -c Tolvane
wait "$pid"
