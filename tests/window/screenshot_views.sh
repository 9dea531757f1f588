#!/usr/bin/env bash
# Run by tolvane_screenshots: one screenshot per view, clicking the menu entries in turn.
set -euo pipefail
program=$1
out=$(realpath -m "$2")
mkdir -p "$out"
source "$(dirname "$0")/display_session.sh"
use_private_data_folder
PATH=$TOLVANE_FAKE_PATH "$program" &
window=$(timeout 20 xdotool search --sync --name '^Tolvane$' | head -n 1)
sleep 1
views=(dashboard toolchains targets components cargo-tools online-catalog console dependencies)
for i in "${!views[@]}"; do
  # Menu entries stand one under the other below the header and the "Menu" heading.
  xdotool mousemove --window "$window" 40 $((86 + 19 * i)) click 1
  sleep 0.5
  /usr/bin/import -window root "$out/${views[$i]}.png"
done
wmctrl -c Tolvane
wait
echo "screenshots in $out"
