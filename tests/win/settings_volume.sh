#!/bin/sh
# Prepares, for the settings-file tests, an empty 128 KiB file system at FOLDER that a test can fill,
# FOLDER-locked, a folder that takes no new file, and a second 128 KiB file system at FOLDER-kept
# whose folder "locked" takes no new file but holds an empty settings.ini that may be changed; cleanup
# removes them. Where the machine allows no mount (or no immutable flag), the folders stay ordinary
# ones and the tests skip.
#   settings_volume.sh setup|cleanup FOLDER
folder=$2
cleanup() {
  chattr -i "$folder-locked" "$folder-kept/locked" 2>/dev/null
  umount "$folder" 2>/dev/null
  umount "$folder-kept" 2>/dev/null
  rm -rf "$folder" "$folder-locked" "$folder-kept"
}
case "$1" in
  setup)
    cleanup
    mkdir -p "$folder"
    mount -t tmpfs -o size=128k optivane-settings "$folder" 2>/dev/null
    mkdir -p "$folder-locked"
    chattr +i "$folder-locked" 2>/dev/null
    mkdir -p "$folder-kept"
    mount -t tmpfs -o size=128k optivane-settings-kept "$folder-kept" 2>/dev/null
    mkdir -p "$folder-kept/locked"
    : >"$folder-kept/locked/settings.ini"
    chattr +i "$folder-kept/locked" 2>/dev/null
    ;;
  cleanup) cleanup ;;
esac
exit 0
