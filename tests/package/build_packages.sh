#!/usr/bin/env bash
# The release files of this build (target dist), and those of the next version from the same sources
# in a build tree of its own, for the upgrade test.
# Arguments: cmake, this build, the sources, the next build, the next version, the next build's settings.
set -euo pipefail
cmake=$1 build=$2 source=$3 next=$4 version=$5
shift 5
"$cmake" --build "$build" --target dist
"$cmake" -S "$source" -B "$next" -DOPTIVANE_VERSION="$version" "$@" >/dev/null
"$cmake" --build "$next" --target dist -j"${OPTIVANE_PACKAGE_JOBS:-4}" >/dev/null
