#!/usr/bin/env bash
# The step of scripts/package that refuses a release without notes: packaging/changelog.cmake run on
# the repository's CHANGELOG.md with the build's version gives that version's entry, and on a
# changelog without an entry of the version (only a longer version that starts alike, or only the
# version's name in the text) it fails.
# Arguments: cmake, the sources, the version.
set -uo pipefail
cmake=$1 source=$2 version=$3
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check() {  # changelog, version: the entry it prints, or "<refused>"
  local out
  out=$("$cmake" -DCHANGELOG="$1" -DVERSION="$2" -P "$source/packaging/changelog.cmake" 2>&1) || out="<refused>"
  echo "$out"
}

entry=$(check "$source/CHANGELOG.md" "$version")
[ "$entry" != "<refused>" ] || fail "CHANGELOG.md has no entry for the version $version"
grep -q "^## \[$version\] - [0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}$" "$source/CHANGELOG.md" ||
  fail "the entry of $version is not headed \"## [$version] - YYYY-MM-DD\""

# A changelog of the form, with an entry before and after the one asked for.
printf '%s\n' "# Changelog" "" "## [Unreleased]" "" "## [2.1.10] - 2026-03-01" "" "### Fixed" "- ten" "" \
  "## [2.1.1] - 2026-02-01" "" "### Added" "- one" "- 2.1.1; with a semicolon" "" "## [2.0.0] - 2026-01-01" \
  "" "- zero" >"$work/CHANGELOG.md"
for row in "2.1.1|### Added
- one
- 2.1.1; with a semicolon" "2.1.10|### Fixed
- ten" "2.1|<refused>" "2.1.2|<refused>" "Unreleased|<refused>" "one|<refused>"; do
  asked=${row%%|*} expected=${row#*|}
  actual=$(check "$work/CHANGELOG.md" "$asked")
  [ "$actual" = "$expected" ] || fail "version $asked: expected [$expected], got [$actual]"
done

[ $failures -eq 0 ] && echo "changelog: all checks passed"
exit $((failures > 0))
