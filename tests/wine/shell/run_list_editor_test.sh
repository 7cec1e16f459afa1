#!/usr/bin/env bash
# End-to-end test of the list-file editor of ozmvideo.exe under Wine: the shell
# is started with a .LIST file as its argument, the driver answers the periodic
# version question, edits the list, takes a screenshot's moment, saves on
# closing and checks the file's bytes.
# Arguments: emulator, ozmvideo.exe, driver, work folder.
set -u
emulator=$1 shell_exe=$2 driver=$3 work=$4
app="$work/app" data="$work/data"
rm -rf "$app" "$data"
mkdir -p "$app" "$data"
cp "$shell_exe" "$app/ozmvideo.exe"
cp "$driver" "$app/list_editor_driver.exe"
windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }
data_win=$(windows_path "$data")

source "$(dirname "$0")/prerequisites.sh"
require_wine_display "$emulator" "$app/list_editor_driver.exe"

status=0
"$emulator" "$app/list_editor_driver.exe" prepare "$data_win" || status=1
"$emulator" "$app/ozmvideo.exe" "$data_win\\movies.LIST" &
shell_pid=$!
"$emulator" "$app/list_editor_driver.exe" edit "$data_win" || status=1
import -window root "$work/list_editor.png" && echo "screenshot: $work/list_editor.png"
"$emulator" "$app/list_editor_driver.exe" save "$data_win" || status=1
"$emulator" "$app/list_editor_driver.exe" close || status=1
wait "$shell_pid"
shell_status=$?
echo "ozmvideo exit code: $shell_status"
[ "$shell_status" -eq 0 ] || status=1
"$emulator" "$app/list_editor_driver.exe" settings || status=1
exit $status
