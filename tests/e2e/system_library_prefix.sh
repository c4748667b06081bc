#!/bin/sh
# A Wine prefix whose system folder holds one more library, beside the test prefix: for the tests
# of a library that Wine lacks, whose stand-in must reach the program as the system's own would.
#   system_library_prefix.sh setup DIR FILE NAME   a copy of $WINEPREFIX with FILE as NAME in its
#                                                  system32, its server and services kept running
#   system_library_prefix.sh cleanup DIR           ends them and removes the copy
# The test prefix itself never gets the library: the other tests run without it, side by side.
set -u
action=$1
dir=$2
case "$action" in
setup)
  file=$3
  name=$4
  [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] || { echo "no WINEPREFIX to copy" >&2; exit 1; }
  sh "$0" cleanup "$dir"
  cp -a "$WINEPREFIX" "$dir" || exit 1
  cp "$file" "$dir/drive_c/windows/system32/$name" || exit 1
  export WINEPREFIX="$dir"
  # The server and its services start here, with no output of ours (a test would pass its output
  # on to them, and ctest would wait for them).
  wineserver -p </dev/null >/dev/null 2>&1
  (sleep 86400 2>/dev/null | wine cmd.exe /k >/dev/null 2>&1) </dev/null >/dev/null 2>&1 &
  echo $! >"$dir.keeper"
  wine cmd.exe /c exit </dev/null >/dev/null 2>&1
  ;;
cleanup)
  if [ -f "$dir.keeper" ]; then
    keeper=$(cat "$dir.keeper")
    pkill -P "$keeper" >/dev/null 2>&1
    kill "$keeper" >/dev/null 2>&1
    rm -f "$dir.keeper"
  fi
  if [ -d "$dir" ]; then
    WINEPREFIX="$dir" wineserver -k >/dev/null 2>&1
    WINEPREFIX="$dir" wineserver -w >/dev/null 2>&1
    rm -rf "$dir"
  fi
  ;;
esac
exit 0
