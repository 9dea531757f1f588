#!/usr/bin/env bash
# Run by tolvane_screenshots: one screenshot per view, clicking the menu entries in turn.
set -euo pipefail
program=$1
out=$(realpath -m "$2")
mkdir -p "$out"
if [[ -z ${TOLVANE_UNDER_XVFB:-} ]]; then
  exec env TOLVANE_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_DATA_HOME=$work
openbox >/dev/null 2>&1 &
for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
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
