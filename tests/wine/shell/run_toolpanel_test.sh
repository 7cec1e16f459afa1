#!/usr/bin/env bash
# End-to-end test of ozmvideo.exe under Wine: a fresh program folder with the
# stub tools beside the shell, a data folder, the driver pressing buttons, a
# screenshot of the main window, and the settings written at exit.
# Arguments: emulator, ozmvideo.exe, tool stub, driver, work folder.
set -u
emulator=$1 shell_exe=$2 stub=$3 driver=$4 work=$5
app="$work/app" data="$work/data"
rm -rf "$app" "$data"
mkdir -p "$app" "$data"
cp "$shell_exe" "$app/ozmvideo.exe"
for tool in OzmAna.EXE OzmSIw.EXE OzmInfo.EXE QuarvPlay.exe DrovPlw.exe OzmBatch.EXE; do
  cp "$stub" "$app/$tool"
done
cp "$driver" "$app/shell_driver.exe"
windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }

source "$(dirname "$0")/prerequisites.sh"
require_wine_display "$emulator" "$app/shell_driver.exe"

status=0
"$emulator" "$app/shell_driver.exe" prepare "$(windows_path "$data")" || status=1
"$emulator" "$app/ozmvideo.exe" &
shell_pid=$!
"$emulator" "$app/shell_driver.exe" drive "$(windows_path "$app")\\" || status=1
import -window root "$work/ozmvideo_main.png" && echo "screenshot: $work/ozmvideo_main.png"
"$emulator" "$app/shell_driver.exe" close || status=1
wait "$shell_pid"
shell_status=$?
echo "ozmvideo exit code: $shell_status"
[ "$shell_status" -eq 0 ] || status=1
"$emulator" "$app/shell_driver.exe" settings "$(windows_path "$data")" || status=1
exit $status
