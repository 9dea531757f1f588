#!/usr/bin/env bash
# Runs a test program on a display of its own (Xvfb with a window manager).
# Usage: tests/window/with_display.sh <program> [arguments...]
set -euo pipefail
source "$(dirname "$0")/display_session.sh"
use_private_data_folder
"$@"
