#!/usr/bin/env bash
# The langpack command line: a 4 MB text round trip, truncated and short blocks, unreadable files,
# and the dump of the built archive.
# Usage: test_langpack.sh LANGPACK ARCHIVE SOURCES_DIR
set -u
langpack=$1
archive=$2
sources=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

size=4194304
: >"$work/text"
while [ "$(stat -c %s "$work/text")" -lt "$size" ]; do cat "$sources"/*.txt >>"$work/text"; done
head -c "$size" "$work/text" >"$work/4mb"

"$langpack" encode "$work/4mb" "$work/4mb.lz" || fail "encode exit code"
"$langpack" decode "$work/4mb.lz" "$work/4mb.out" || fail "decode exit code"
cmp -s "$work/4mb" "$work/4mb.out" || fail "4 MB round trip differs"
[ "$(od -An -tu4 -N4 "$work/4mb.lz" | tr -d ' ')" = "$size" ] || fail "header is not the size"
echo "4 MB text: $(stat -c %s "$work/4mb.lz") bytes coded"

# A damaged block, as the program refuses it: cut short (its decode runs far past the end), or a
# header claiming more than the block can hold. One line on stderr, exit code 1, and no output.
head -c 20000 "$work/4mb.lz" >"$work/cut.lz"
{ printf '\377\377\377\177'; head -c 100 "$work/4mb.lz" | tail -c 96; } >"$work/huge.lz"
for bad in cut huge; do
  "$langpack" decode "$work/$bad.lz" "$work/$bad.out" 2>"$work/err"
  code=$?
  [ "$code" = 1 ] || fail "$bad block: exit code $code"
  [ "$(wc -l <"$work/err")" = 1 ] && grep -q damaged "$work/err" || fail "$bad block: stderr does not say damaged"
  [ ! -e "$work/$bad.out" ] || fail "$bad block: an output file was written"
done

# Trailing bytes after the coded data change nothing.
{ cat "$work/4mb.lz"; head -c 7390 /dev/zero | tr '\0' ' '; } >"$work/filler.lz"
"$langpack" decode "$work/filler.lz" "$work/filler.out" && cmp -s "$work/4mb" "$work/filler.out" ||
  fail "trailing filler changed the output"

# An empty input is a header of 0 and nothing else.
: >"$work/empty"
"$langpack" encode "$work/empty" "$work/empty.lz" && [ "$(od -An -tx1 "$work/empty.lz" | tr -d ' ')" = "00000000" ] ||
  fail "empty input"
"$langpack" decode "$work/empty.lz" "$work/empty.out" && [ ! -s "$work/empty.out" ] || fail "empty block"

# Shorter than the header, or unreadable: one line on stderr and exit code 1.
printf 'abc' >"$work/short.lz"
mkdir "$work/folder.lz"
for bad in short missing folder; do
  "$langpack" decode "$work/$bad.lz" "$work/$bad.out" 2>"$work/err"
  code=$?
  [ "$code" = 1 ] || fail "$bad block: exit code $code"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "$bad block: stderr is not one line"
done
"$langpack" encode "$work/missing" "$work/missing.lz" 2>/dev/null
[ $? = 1 ] || fail "encode of a missing file: exit code"

"$langpack" dump "$archive" >"$work/dump" || fail "dump exit code"
grep -q '^29 slots, 28 named languages$' "$work/dump" || fail "dump: not 29 slots with 28 named"
[ "$(grep -c '  100 %$' "$work/dump")" = 28 ] || fail "dump: not 28 complete languages"
grep -q 'Deutsch\\tGerman' "$work/dump" || fail "dump: no German"

[ "$failures" = 0 ] && echo "langpack: all checks passed"
exit $((failures != 0))
