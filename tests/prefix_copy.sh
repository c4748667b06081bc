#!/bin/sh
# A copy of the test prefix ($WINEPREFIX) beside it, for the tests that need the system changed in a
# way the other tests, running side by side in the prefix itself, must not see. A copy takes a fraction
# of a second where a new prefix takes some ten.
#   prefix_copy.sh setup DIR dpi N            its HKCU\Control Panel\Desktop "LogPixels" is N
#   prefix_copy.sh setup DIR library FILE NAME  FILE as NAME in its system32: a stand-in for a library
#                                             Wine lacks reaches the program as the system's own would
#   prefix_copy.sh cleanup DIR                ends the copy's server and services and removes it
# After setup the copy's server and services keep running until cleanup.
set -u
action=$1
dir=$2
case "$action" in
setup)
  change=$3
  [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] || { echo "no WINEPREFIX to copy" >&2; exit 1; }
  sh "$0" cleanup "$dir"
  cp -a "$WINEPREFIX" "$dir" || exit 1
  if [ "$change" = library ]; then
    cp "$4" "$dir/drive_c/windows/system32/$5" || exit 1
  fi
  export WINEPREFIX="$dir"
  # The server and its services start here, with no output of ours: started by a test they would
  # inherit its output and ctest would wait for them.
  wineserver -p </dev/null >/dev/null 2>&1
  if [ "$change" = dpi ]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$4" /f </dev/null >/dev/null 2>&1 || exit 1
  fi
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
