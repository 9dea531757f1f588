#!/usr/bin/env bash
# Runs the Windows build's test suite with ctest under wine.
# Usage: tests/wine/run_windows_tests.sh build-windows [ctest options...]
set -euo pipefail
build=$(realpath "$1")
shift
source "$(dirname "$0")/wine_session.sh"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "$@"
