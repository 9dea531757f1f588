#!/usr/bin/env bash
# CPU time that Tolvane uses over 10 seconds of idleness under Xvfb, as a percentage of one core: on the
# Dashboard, in the Console view, and with a console child that prints nothing in the Console view and
# on the Dashboard.
# Measuring starts with the first frame that shows the Dashboard's data, so start-up is left out.
# Usage: bench/idle_cpu.sh [path to tolvane]   (default: build/src/tolvane; needs build/bench/await_dashboard_data)
set -euo pipefail
program=$(realpath "${1:-build/src/tolvane}")
await_data=$(realpath "$(dirname "$0")/../build/bench/await_dashboard_data")
set -- "$program"
source "$(dirname "$0")/../tests/window/display_session.sh"
use_private_data_folder
# The console's project folder is the program's current folder.
cd "$work"
"$program" &
pid=$!
window=$("$await_data" "$pid") || fail "the Dashboard never showed its data"

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
measure() {
  local before after
  before=$(ticks)
  sleep 10
  after=$(ticks)
  awk -v t=$((after - before)) -v hz="$hz" -v what="$1" \
    'BEGIN { printf "idle CPU over 10 s, %s: %.2f %% of one core\n", what, 100 * t / hz / 10 }'
}
# Points into the window at 1024 x 768, the size of a first start; the pointer then leaves the window,
# so hovering asks for nothing.
click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  sleep 0.3
}
leave_alone() {
  xdotool mousemove 0 0
  sleep 2
}

measure "Dashboard"
click 33 198  # the menu's "Console"
leave_alone
measure "Console view"
click 600 269  # the command field
xdotool type --delay 20 "sleep 600"
click 950 269  # "Run"
leave_alone
pgrep -P "$pid" -x sleep >/dev/null || fail "the console child did not start"
measure "Console view, silent console child"
click 43 84  # the menu's "Dashboard"
leave_alone
measure "Dashboard, silent console child"
# Closing the window ends the child.
wmctrl -c Tolvane
wait "$pid"
