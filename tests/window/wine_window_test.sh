#!/usr/bin/env bash
# The Windows build's real window under wine, Xvfb and a window manager: the window
# "Tolvane" opens at 1024 x 768 points and a polite close ends the program with status 0.
# Usage: tests/window/wine_window_test.sh build-windows/src/tolvane.exe
# TOLVANE_TEST_DPI=144 runs it on a Windows display of 150 %, where the points are 1.5 pixels.
# TOLVANE_SCREENSHOT=/tmp/wine.png also saves a screenshot of the screen.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/display_session.sh"
[[ -f $program ]] || fail "$program does not exist (build it with ./dev windows)"

source "$(dirname "$0")/../wine/wine_session.sh"
cd "$work"

inner_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
# Points in the display's pixels, to the nearest.
pixels() { echo $((($1 * ${TOLVANE_TEST_DPI:-96} + 48) / 96)); }
expected=$(pixels 1024)x$(pixels 768)

"$wine" "$program" >"$work/output.log" 2>&1 &
pid=$!
window=
for _ in $(seq 450); do
  window=$(xdotool search --name '^Tolvane$' 2>/dev/null | head -n 1) || true
  [[ -n $window ]] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared; it said: $(cat "$work/output.log")"
  sleep 0.2
done
[[ -n $window ]] || fail "no window titled Tolvane within 90 s; the program said: $(cat "$work/output.log")"
# The window exists before the window manager has taken it on; wmctrl sees only managed windows.
managed=
for _ in $(seq 300); do
  wmctrl -l | grep -Eq '[[:space:]]Tolvane$' && managed=1 && break
  sleep 0.1
done
[[ -n $managed ]] || fail "the window manager did not take on the window within 30 s"

for _ in $(seq 300); do
  size=$(inner_size "$window") || size="unreadable (xwininfo failed)"
  [[ $size == "$expected" ]] && break
  sleep 0.1
done
[[ $size == "$expected" ]] || fail "window size is $size, expected $expected"
if [[ -n ${TOLVANE_SCREENSHOT:-} ]]; then
  sleep 2
  /usr/bin/import -window root "$TOLVANE_SCREENSHOT"
fi

wmctrl -c Tolvane || fail "wmctrl could not close the window"
timeout 30 tail --pid="$pid" -f /dev/null ||
  fail "the program did not end within 30 s after the window was closed"
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || fail "exit status $status after closing; the program said: $(cat "$work/output.log")"
echo ok
