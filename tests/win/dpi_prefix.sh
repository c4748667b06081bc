#!/bin/sh
# A Wine prefix of another system DPI for the display-scaling tests, beside the test prefix:
#   dpi_prefix.sh setup DIR DPI   a copy of $WINEPREFIX whose HKCU\Control Panel\Desktop "LogPixels"
#                                 is DPI, its server and services started and kept running
#   dpi_prefix.sh cleanup DIR     ends them and removes the copy
# A copy takes a fraction of a second where a new prefix takes some ten.
set -u
action=$1
dir=$2
case "$action" in
setup)
  dpi=$3
  [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] || { echo "no WINEPREFIX to copy" >&2; exit 1; }
  sh "$0" cleanup "$dir"
  cp -a "$WINEPREFIX" "$dir" || exit 1
  export WINEPREFIX="$dir"
  # The server and its services start here, with no output of ours: started by a test they
  # would inherit its output and ctest would wait for them.
  wineserver -p </dev/null >/dev/null 2>&1
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1 || exit 1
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
