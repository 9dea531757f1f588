#!/usr/bin/env bash
# Without a display the program writes "Error: …" and ends with status 1.
set -u
program=$1
errors=$(env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$(mktemp -d)" timeout 20 "$program" 2>&1 >/dev/null)
status=$?
if [[ $status -ne 1 ]]; then
  echo "expected exit status 1, got $status" >&2
  exit 1
fi
if [[ $errors != "Error: "?* ]]; then
  echo "expected an \"Error: \" line on standard error, got: $errors" >&2
  exit 1
fi
echo "ok: $errors"
