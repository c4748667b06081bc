#!/usr/bin/env bash
# Two Release builds of the release files from the last commit, each from a clone of its own in
# folders of different names and lengths, must give the same bytes: the same SHA256SUMS (zip and
# package) and the same Optivane.exe.
# Arguments: cmake, the sources, a work folder, then the settings of the builds.
set -uo pipefail
cmake=$1 source=$2 work=$3
shift 3
jobs=${OPTIVANE_PACKAGE_JOBS:-2}
if ! git -C "$source" rev-parse --verify -q HEAD >/dev/null; then
  echo "skipped: $source has no commit to clone"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work"
trees=("$work/a" "$work/second-clone/in-a-folder-with-a-longer-name")
settings=("$@")

# One after the other, so that the second build runs at another time of the clock, and that one in
# another time zone and with another umask: none of them may show in the files.
build() {  # tree
  git clone -q "$source" "$1" || { echo "FAILED: cannot clone $source"; exit 1; }
  "$cmake" -S "$1" -B "$1/build" "${settings[@]}" >"$1/configure.log" 2>&1 &&
    "$cmake" --build "$1/build" --target dist -j"$jobs" >"$1/build.log" 2>&1 ||
    { tail -n 30 "$1/configure.log" "$1/build.log"; echo "FAILED: the build in $1 failed"; exit 1; }
}
(umask 022 && TZ=UTC build "${trees[0]}") || exit 1
(umask 002 && TZ=Asia/Tokyo build "${trees[1]}") || exit 1
echo "commit $(git -C "${trees[0]}" rev-parse HEAD)"

status=0
for tree in "${trees[@]}"; do
  echo "$tree:"
  cat "$tree/build/dist/SHA256SUMS"
done
cmp -s "${trees[0]}/build/dist/SHA256SUMS" "${trees[1]}/build/dist/SHA256SUMS" ||
  { echo "FAILED: the two builds give different release files"; status=1; }
cmp "${trees[0]}/build/Optivane.exe" "${trees[1]}/build/Optivane.exe" ||
  { echo "FAILED: the two builds give different programs"; status=1; }
[ $status -eq 0 ] && rm -rf "$work" && echo "reproducible: both builds are byte for byte the same"
exit $status
