# Sourced by the scripts that need a display: re-runs the calling script under Xvfb, then starts a
# window manager and waits until it answers. Needs `set -euo pipefail`.
if [[ -z ${TOLVANE_UNDER_XVFB:-} ]]; then
  exec env TOLVANE_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1920x1200x24" "$0" "$@"
fi

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A fresh folder ($work) as the per-user data folder, so the program's saved state is its own;
# removed at exit together with any program still running in the background. Its name holds Latin,
# Cyrillic and CJK letters, as a user's folder may.
use_private_data_folder() {
  work=$(mktemp -d)
  trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
  export XDG_DATA_HOME=$work/data-prüfung-проверка-試験
}

openbox >/dev/null 2>&1 &
for _ in $(seq 300); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
wmctrl -m >/dev/null 2>&1 || fail "the window manager did not start within 30 s"

# TOLVANE_TEST_DPI=144 makes the display one of 150 %, as a desktop setting Xft.dpi does: the window
# system reads it from the root window's resources when a program starts.
set_display_dpi() {
  echo "Xft.dpi: $1" | xrdb -nocpp -merge || fail "xrdb could not set Xft.dpi"
}
if [[ -n ${TOLVANE_TEST_DPI:-} ]]; then set_display_dpi "$TOLVANE_TEST_DPI"; fi
