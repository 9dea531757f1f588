#!/usr/bin/env bash
# The real window under Xvfb with a window manager: title, size, minimum size,
# polite close, the end on SIGTERM and SIGINT, and the persisted window size.
set -euo pipefail
program=$1
source "$(dirname "$0")/display_session.sh"
use_private_data_folder
source "$(dirname "$0")/program_window.sh"
cd "$work"

# First start: opens at 1024 x 768 and cannot be made smaller.
start
wait_for_size "$window" 1024x768
cannot_be_resized_to "$window" 600 400 1024x768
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
