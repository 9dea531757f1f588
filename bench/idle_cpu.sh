#!/usr/bin/env bash
# CPU time that Tolvane uses over 10 seconds of idleness under Xvfb, as a percentage of one core.
# Usage: bench/idle_cpu.sh [path to tolvane]   (default: build/src/tolvane)
set -euo pipefail
program=$(realpath "${1:-build/src/tolvane}")
set -- "$program"
source "$(dirname "$0")/../tests/window/display_session.sh"
use_private_data_folder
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
