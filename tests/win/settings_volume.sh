#!/bin/sh
# Prepares, for the settings-file tests, an empty 128 KiB file system at FOLDER that a test can fill;
# cleanup removes it. Where the machine allows no mount, FOLDER stays an ordinary folder (or is
# missing) and the tests skip.
#   settings_volume.sh setup|cleanup FOLDER
folder=$2
cleanup() {
  umount "$folder" 2>/dev/null
  rm -rf "$folder"
}
case "$1" in
  setup)
    cleanup
    mkdir -p "$folder"
    mount -t tmpfs -o size=128k optivane-settings "$folder" 2>/dev/null
    ;;
  cleanup) cleanup ;;
esac
exit 0
