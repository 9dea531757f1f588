#!/usr/bin/env bash
# Start-up of two Tolvane programs (say, before and after a change) under Xvfb with the real Rust
# tools, run in turns: start to window mapped, start to the first frame showing the Dashboard's data,
# idle memory (VmRSS 3 s after that frame) and, in the same round just before each start, the nine
# environment queries of a refresh one after another. Prints the medians side by side. The queries
# only read the installation. Each program keeps its own saved state, as a returning user has.
# Usage: bench/startup.sh BEFORE AFTER [rounds, default 5]   (needs build/bench/startup_probe)
set -euo pipefail
before=$(realpath "$1")
after=$(realpath "$2")
rounds=${3:-5}
probe=$(realpath "$(dirname "$0")/../build/bench/startup_probe")
set -- "$before" "$after" "$rounds"
source "$(dirname "$0")/../tests/window/display_session.sh"
use_private_data_folder
export LC_ALL=C

nine_queries() {
  rustup show
  rustc --version
  cargo --version
  rustup --version
  rustup target list --installed
  rustup target list --installed
  rustup toolchain list
  rustup component list
  cargo install --list
}

elapsed_ms() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1
  awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.1f", (e - s) * 1000 }'
}

declare -A figures
# One start of the program named $1 at $2: appends "mapped data rss nine" to figures[$1].
one_start() {
  local nine line
  nine=$(elapsed_ms nine_queries)
  line=$(XDG_DATA_HOME=$work/$1 "$probe" "$2") || fail "$1: the start could not be measured"
  figures[$1]+="$line $nine"$'\n'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column_median() { printf '%s' "${figures[$1]}" | awk -v c="$2" 'NF { print $c }' | median; }

# A first start of each warms the caches and leaves the saved state; it is not counted.
one_start before "$before"
one_start after "$after"
figures=()
for round in $(seq "$rounds"); do
  if ((round % 2)); then
    one_start before "$before"
    one_start after "$after"
  else
    one_start after "$after"
    one_start before "$before"
  fi
done

echo "medians of $rounds starts each     before     after"
row() { printf '%-32s %8s %9s  %s\n' "$1" "$(column_median before "$2")" "$(column_median after "$2")" "$3"; }
row "start to window mapped" 1 ms
row "start to first frame with data" 2 ms
row "nine queries one after another" 4 ms
row "idle memory (VmRSS)" 3 MiB
