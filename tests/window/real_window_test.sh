#!/usr/bin/env bash
# The real window under Xvfb with a window manager: title, size, minimum size,
# polite close, the end on SIGTERM and SIGINT, and the persisted window size.
set -euo pipefail
program=$1
source "$(dirname "$0")/display_session.sh"
use_private_data_folder
cd "$work"

inner_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
position() { xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x "," y}'; }

wait_for_size() {
  local window=$1 expected=$2 size
  for _ in $(seq 300); do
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
  window=$(timeout 60 xdotool search --sync --name '^Tolvane$' | head -n 1) || fail "no window titled Tolvane"
  # Until the window manager has taken the window on, nothing enforces its minimum size; wmctrl
  # lists only the windows it manages.
  local managed=
  for _ in $(seq 300); do
    wmctrl -l | grep -q ' Tolvane$' && managed=1 && break
    sleep 0.1
  done
  [[ -n $managed ]] || fail "the window manager did not take on the window within 30 s"
}

# The window manager handles a window's requests in order: once a later move shows, every request
# made before it has been dealt with.
wait_for_earlier_requests() {
  local window=$1 before
  before=$(position "$window")
  xdotool windowmove "$window" 40 30
  for _ in $(seq 300); do
    [[ $(position "$window") != "$before" ]] && return 0
    sleep 0.1
  done
  fail "the window did not move from $before"
}

# The program's end after `what`, which must come with status 0.
ends_well() {
  local what=$1 status=0
  timeout 20 tail --pid="$pid" -f /dev/null || fail "the program did not end after $what"
  wait "$pid" || status=$?
  [[ $status -eq 0 ]] || fail "exit status $status after $what"
}

close_politely() {
  wmctrl -c Tolvane
  ends_well "the window was closed"
}

# First start: opens at 1024 x 768 and cannot be made smaller.
start
wait_for_size "$window" 1024x768
xdotool windowsize "$window" 600 400
wait_for_earlier_requests "$window"
[[ $(inner_size "$window") == 1024x768 ]] || fail "the window was made $(inner_size "$window"), below its minimum"
if [[ -n ${TOLVANE_SCREENSHOT:-} ]]; then
  sleep 0.5
  /usr/bin/import -window root "$TOLVANE_SCREENSHOT"
fi
xdotool windowsize "$window" 1100 820
wait_for_size "$window" 1100x820
moved_to=$(position "$window")
close_politely
[[ -s $XDG_DATA_HOME/Tolvane/app.ron ]] || fail "app.ron was not written"
grep -q 'width: 1100' "$XDG_DATA_HOME/Tolvane/app.ron" || fail "app.ron lacks the new size: $(cat "$XDG_DATA_HOME/Tolvane/app.ron")"

# Second start: the changed size and position come back, the position being on the screen.
start
wait_for_size "$window" 1100x820
[[ $(position "$window") == "$moved_to" ]] || fail "the window opened at $(position "$window"), not at $moved_to"
close_politely

# A position on a monitor that is gone: the window opens centred on the screen instead.
sed -i -E 's/x: -?[0-9]+/x: 5000/; s/y: -?[0-9]+/y: 4000/' "$XDG_DATA_HOME/Tolvane/app.ron"
start
wait_for_size "$window" 1100x820
IFS=, read -r x y <<<"$(position "$window")"
(( x >= 0 && x < 1920 - 1100 && y >= 0 && y < 1200 - 820 )) || fail "the window opened at $x,$y, off the screen"
close_politely

# A corrupt file is ignored: the window opens at its initial size.
echo 'not ron at all' >"$XDG_DATA_HOME/Tolvane/app.ron"
start
wait_for_size "$window" 1024x768
close_politely

# A logout's SIGTERM and a terminal's Ctrl+C (SIGINT) end the program as a close does, its state kept.
for signal in TERM INT; do
  rm "$XDG_DATA_HOME/Tolvane/app.ron"
  start
  wait_for_size "$window" 1024x768
  kill -s "$signal" "$pid"
  ends_well "SIG$signal"
  [[ -s $XDG_DATA_HOME/Tolvane/app.ron ]] || fail "app.ron was not written on SIG$signal"
done
echo ok
