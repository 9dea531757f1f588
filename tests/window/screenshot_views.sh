#!/usr/bin/env bash
# Run by tolvane_screenshots: one screenshot per view, clicking the menu entries in turn, at the
# window's own size or at the inner size given as WIDTHxHEIGHT.
set -euo pipefail
program=$1
out=$(realpath -m "$2")
size=${3:-}
mkdir -p "$out"
source "$(dirname "$0")/display_session.sh"
use_private_data_folder
PATH=$TOLVANE_FAKE_PATH "$program" &
program_pid=$!
window=$(timeout 60 xdotool search --sync --name '^Tolvane$' | head -n 1)
if [[ -n $size ]]; then
  xdotool windowsize --sync "$window" "${size%x*}" "${size#*x}"
fi
sleep 1
views=(dashboard toolchains targets components cargo-tools online-catalog console dependencies)
for i in "${!views[@]}"; do
  # Menu entries stand one under the other below the header and the "Menu" heading.
  xdotool mousemove --window "$window" 40 $((86 + 19 * i)) click 1
  sleep 0.5
  /usr/bin/import -window "$window" "$out/${views[$i]}.png"
done
# Still on Dependencies: analyse the project, then open the tree four levels deep along its first
# packages, each shown under the one before.
xdotool mousemove --window "$window" 265 143 click 1
sleep 1
/usr/bin/import -window "$window" "$out/dependencies-analyzed.png"
for level in 0 1 2 3; do
  xdotool mousemove --window "$window" $((260 + 20 * level)) $((239 + 25 * level)) click 1
  sleep 0.5
done
/usr/bin/import -window "$window" "$out/dependencies-opened.png"
# The console with a build's long lines: "build-log" typed as the command and run.
xdotool mousemove --window "$window" 40 $((86 + 19 * 6)) click 1
sleep 0.5
xdotool mousemove --window "$window" 620 269 click 1
xdotool type "build-log"
xdotool mousemove --window "$window" 950 269 click 1
sleep 1
/usr/bin/import -window "$window" "$out/console-output.png"
wmctrl -c Tolvane
wait "$program_pid"
echo "screenshots in $out"
