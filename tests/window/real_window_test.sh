#!/usr/bin/env bash
# The real window under Xvfb with a window manager: title, size, minimum size,
# polite close and the persisted window size.
set -euo pipefail
program=$1
source "$(dirname "$0")/display_session.sh"
use_private_data_folder
cd "$work"

inner_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

wait_for_size() {
  local window=$1 expected=$2 size
  for _ in $(seq 50); do
    size=$(inner_size "$window")
    [[ $size == "$expected" ]] && return 0
    sleep 0.1
  done
  fail "window size is $size, expected $expected"
}

start() {
  # No Rust tools on PATH: the window must open all the same, and the real toolchain is never touched.
  PATH=$work/no-tools "$program" &
  pid=$!
  window=$(timeout 20 xdotool search --sync --name '^Tolvane$' | head -n 1) || fail "no window titled Tolvane"
}

close_politely() {
  # wmctrl sees only the windows the window manager lists.
  for _ in $(seq 100); do wmctrl -l | grep -q ' Tolvane$' && break; sleep 0.1; done
  wmctrl -c Tolvane
  local status=0
  timeout 20 tail --pid="$pid" -f /dev/null || fail "the program did not end after the window was closed"
  wait "$pid" || status=$?
  [[ $status -eq 0 ]] || fail "exit status $status after closing"
}

# First start: opens at 1024 x 768 and cannot be made smaller.
start
wait_for_size "$window" 1024x768
xdotool windowsize "$window" 600 400
sleep 0.5
wait_for_size "$window" 1024x768
if [[ -n ${TOLVANE_SCREENSHOT:-} ]]; then
  sleep 0.5
  /usr/bin/import -window root "$TOLVANE_SCREENSHOT"
fi
xdotool windowsize "$window" 1100 820
wait_for_size "$window" 1100x820
close_politely
[[ -s $XDG_DATA_HOME/Tolvane/app.ron ]] || fail "app.ron was not written"
grep -q 'width: 1100' "$XDG_DATA_HOME/Tolvane/app.ron" || fail "app.ron lacks the new size: $(cat "$XDG_DATA_HOME/Tolvane/app.ron")"

# Second start: the changed size comes back.
start
wait_for_size "$window" 1100x820
close_politely

# A corrupt file is ignored: the window opens at its initial size.
echo 'not ron at all' >"$XDG_DATA_HOME/Tolvane/app.ron"
start
wait_for_size "$window" 1024x768
close_politely
echo ok
