# Sourced by the scripts that run Windows programs under wine: a fresh prefix under a new
# work folder ($work), quiet wine, and a persistent wineserver that the EXIT trap ends.
wine=/usr/lib/wine/wine64
[[ -x $wine ]] || { echo "FAIL: $wine is missing (Debian package wine64)" >&2; exit 1; }
work=$(mktemp -d)
# No console noise, no prompts to install Mono or Gecko, and no debugger that would hold a crashed
# program (and the test waiting for it) instead of letting it end.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
# Wine builds the Windows PATH from its registry plus WINEPATH, not from the Unix PATH (its
# system folders hold no Rust tools): an empty folder in front, so the real toolchain is never found.
mkdir -p "$WINEPREFIX" "$work/no-tools"
export WINEPATH="Z:${work//\//\\}\\no-tools"

end_wine_session() {
  kill $(jobs -p) 2>/dev/null || true
  # Ends the persistent wineserver and every wine process still on this prefix.
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap end_wine_session EXIT

# Persistent, so that each wine process need not start its own server and wait for it to end.
wineserver -p
# The prefix is filled before any program of the test runs: a program started while wine still
# sets the prefix up races the setup's own processes.
"$wine" wineboot --init >"$work/wineboot.log" 2>&1 ||
  { echo "FAIL: wine could not set up its prefix: $(cat "$work/wineboot.log")" >&2; exit 1; }
# TOLVANE_TEST_DPI=144 makes the Windows display one of 150 %, as its display setting does.
if [[ -n ${TOLVANE_TEST_DPI:-} ]]; then
  "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$TOLVANE_TEST_DPI" /f \
    >"$work/reg.log" 2>&1 || { echo "FAIL: wine could not set LogPixels: $(cat "$work/reg.log")" >&2; exit 1; }
fi
