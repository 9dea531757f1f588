# Sourced by the real-window tests after display_session.sh and use_private_data_folder: starts
# $program without Rust tools, finds its window and ends it, and reads the window's size and place.

inner_size() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
position() { xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x "," y}'; }

wait_for_size() {
  local window=$1 expected=$2 size
  for _ in $(seq 300); do
    size=$(inner_size "$window")
    [[ $size == "$expected" ]] && return 0
    sleep 0.1
  done
  fail "window size is $size, expected $expected"
}

start() {
  # No Rust tools on PATH: the window must open all the same, and the real toolchain is never touched.
  PATH=$work/no-tools "$program" &
  pid=$!
  window=$(timeout 60 xdotool search --sync --name '^Tolvane$' | head -n 1) || fail "no window titled Tolvane"
  # Until the window manager has taken the window on, nothing enforces its minimum size; wmctrl
  # lists only the windows it manages.
  local managed=
  for _ in $(seq 300); do
    wmctrl -l | grep -q ' Tolvane$' && managed=1 && break
    sleep 0.1
  done
  [[ -n $managed ]] || fail "the window manager did not take on the window within 30 s"
}

# The window manager handles a window's requests in order: once a later move shows, every request
# made before it has been dealt with.
wait_for_earlier_requests() {
  local window=$1 before
  before=$(position "$window")
  xdotool windowmove "$window" 40 30
  for _ in $(seq 300); do
    [[ $(position "$window") != "$before" ]] && return 0
    sleep 0.1
  done
  fail "the window did not move from $before"
}

# Asks the window manager to make the window `width` x `height` and checks that it stays `expected`.
cannot_be_resized_to() {
  local window=$1 width=$2 height=$3 expected=$4
  xdotool windowsize "$window" "$width" "$height"
  wait_for_earlier_requests "$window"
  [[ $(inner_size "$window") == "$expected" ]] ||
    fail "the window was made $(inner_size "$window"), below its minimum $expected"
}

# The program's end after `what`, which must come with status 0.
ends_well() {
  local what=$1 status=0
  timeout 20 tail --pid="$pid" -f /dev/null || fail "the program did not end after $what"
  wait "$pid" || status=$?
  [[ $status -eq 0 ]] || fail "exit status $status after $what"
}

close_politely() {
  wmctrl -c Tolvane
  ends_well "the window was closed"
}
