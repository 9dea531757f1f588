#!/usr/bin/env bash
# The Windows build's window frames test under wine, Xvfb and a window manager.
# Usage: tests/window/wine_frames_test.sh build-windows/tests/window/window_frames_test.exe
# TOLVANE_TEST_DPI=144 runs it on a Windows display of 150 %.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/display_session.sh"
[[ -f $program ]] || fail "$program does not exist"
source "$(dirname "$0")/../wine/wine_session.sh"
cd "$work"
# Far beyond the minute the tests take on a loaded machine; a program that hangs fails instead.
timeout 600 "$wine" "$program"
