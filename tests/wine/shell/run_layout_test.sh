#!/usr/bin/env bash
# Every dialog of the shell laid out under Wine and checked for texts that do
# not fit, controls crossing group boxes and controls outside the dialog; the
# screenshots stay in the work folder as PNG.
# Arguments: emulator, dialog_layout_check.exe, work folder.
set -u
emulator=$1 checker=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }

source "$(dirname "$0")/prerequisites.sh"
require_wine_display "$emulator" "$checker"
require_prerequisite "ImageMagick's convert, for the screenshots" command -v convert

"$emulator" "$checker" "$(windows_path "$work")"
status=$?
for picture in "$work"/layout_*.bmp; do
  [ -f "$picture" ] || continue
  convert "$picture" "${picture%.bmp}.png" && rm "$picture"
done
ls "$work"/layout_*.png 2>/dev/null
exit $status
