#!/bin/sh
# Prepares, for the picture-file tests, a file system too small for a picture ("full", holding a
# small old.jpg) and a folder that takes no new file ("locked"); cleanup removes both. Either may be
# missing where the machine does not allow it (no mount, no immutable flag): the tests then skip.
#   picture_volumes.sh setup|cleanup ROOT
root=$2
cleanup() {
  chattr -i "$root/locked" 2>/dev/null
  umount "$root/full" 2>/dev/null
  rm -rf "$root"
}
case "$1" in
  setup)
    cleanup
    mkdir -p "$root/full" "$root/locked"
    if mount -t tmpfs -o size=16k optivane-full "$root/full" 2>/dev/null; then
      printf 'an older picture' >"$root/full/old.jpg"
    fi
    chattr +i "$root/locked" 2>/dev/null
    ;;
  cleanup) cleanup ;;
esac
exit 0
