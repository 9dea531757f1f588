#!/usr/bin/env bash
# The real window on a display of 150 % (Xft.dpi 144), as a desktop set to it makes one: the initial
# size and the minimum of 1024 x 768 points in pixels, and a saved size that comes back to the pixel at
# its own scale and in proportion on a display of 100 %.
set -euo pipefail
program=$1
source "$(dirname "$0")/display_session.sh"
use_private_data_folder
source "$(dirname "$0")/program_window.sh"
cd "$work"
app_ron=$XDG_DATA_HOME/Tolvane/app.ron

set_display_dpi 144
start
wait_for_size "$window" 1536x1152
cannot_be_resized_to "$window" 1100 800 1536x1152
xdotool windowsize "$window" 1650 1170
wait_for_size "$window" 1650x1170
close_politely
grep -q 'width: 1650, height: 1170' "$app_ron" && grep -q 'scale: 1.5,' "$app_ron" ||
  fail "app.ron lacks the size and scale: $(cat "$app_ron")"

start
wait_for_size "$window" 1650x1170
close_politely

set_display_dpi 96
start
wait_for_size "$window" 1100x780
cannot_be_resized_to "$window" 900 700 1024x768
close_politely
grep -q 'scale: 1,' "$app_ron" || fail "app.ron lacks the scale of 100 %: $(cat "$app_ron")"
echo ok
