#!/bin/sh
# Prepares, for the settings-file tests, an empty 128 KiB file system at FOLDER that a test can fill,
# and FOLDER-locked, a folder that takes no new file; cleanup removes both. Where the machine allows
# no mount (or no immutable flag), FOLDER stays an ordinary folder and the tests skip.
#   settings_volume.sh setup|cleanup FOLDER
folder=$2
cleanup() {
  chattr -i "$folder-locked" 2>/dev/null
  umount "$folder" 2>/dev/null
  rm -rf "$folder" "$folder-locked"
}
case "$1" in
  setup)
    cleanup
    mkdir -p "$folder"
    mount -t tmpfs -o size=128k optivane-settings "$folder" 2>/dev/null
    mkdir -p "$folder-locked"
    chattr +i "$folder-locked" 2>/dev/null
    ;;
  cleanup) cleanup ;;
esac
exit 0
