#!/usr/bin/env bash
# The release files of this build (target dist), and those of the next version from the same sources
# in a build tree of its own, for the upgrade test. The next version's release files are made anew
# each time, and neither its configuration nor the steps that make them may give a CMake warning.
# Arguments: cmake, this build, the sources, the next build, the next version, the next build's settings.
set -euo pipefail
cmake=$1 build=$2 source=$3 next=$4 version=$5
shift 5
"$cmake" --build "$build" --target dist
rm -rf "$next/dist"
log=$("$cmake" -S "$source" -B "$next" -DOPTIVANE_VERSION="$version" "$@" 2>&1 &&
  "$cmake" --build "$next" --target dist -j"${OPTIVANE_PACKAGE_JOBS:-4}" 2>&1) || { echo "$log"; exit 1; }
if grep -q "CMake Warning" <<<"$log"; then
  grep -A6 "CMake Warning" <<<"$log"
  echo "FAILED: CMake warnings while the release files are made"
  exit 1
fi
