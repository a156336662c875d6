# Sourced by the Windows tests: finds Debian's wine64 and makes a Wine prefix of the test's
# own in a temporary folder, removed with everything Wine started in it when the test ends.
# Sets wine, wineserver, WINEPREFIX and drive_c; DISPLAY is left as it was given, and every
# Wine process of the prefix runs with it (a prefix whose first process had no display
# can open no window later).
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
[ -x "$wine" ] || wine="$(command -v wine64 || command -v wine)"
[ -x "$wineserver" ] || wineserver="$(command -v wineserver64 || command -v wineserver)"

WINEPREFIX="$(mktemp -d)"
export WINEPREFIX
export WINEDEBUG=-all
# No Mono and no Gecko: nothing here needs them, and setting up without them asks nothing.
export WINEDLLOVERRIDES="mscoree,mshtml="
drive_c="$WINEPREFIX/drive_c"
wine_prefix_cleanup() {
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap wine_prefix_cleanup EXIT
"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
