#!/usr/bin/env bash
# End-to-end test of the player options of ozmvideo.exe under Wine: the shell
# is started with a Quarv video as its argument; "&Play" and "Make &EXE" start
# stub tools that record their command lines; then the Drovel player opens on
# a Drovel video. Screenshots of the three dialogs go to the work folder.
# Arguments: emulator, ozmvideo.exe, tool stub, driver, work folder.
set -u
emulator=$1 shell_exe=$2 stub=$3 driver=$4 work=$5
app="$work/app" data="$work/data"
rm -rf "$app" "$data"
mkdir -p "$app" "$data"
cp "$shell_exe" "$app/ozmvideo.exe"
cp "$driver" "$app/player_driver.exe"
for tool in QuarvPlay.exe OZM2EXE.EXE DrovPlw.exe; do cp "$stub" "$app/$tool"; done
windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }
data_win=$(windows_path "$data")
app_win="$(windows_path "$app")\\"

source "$(dirname "$0")/prerequisites.sh"
require_wine_display "$emulator" "$app/player_driver.exe"

shot() { import -window root "$work/$1.png" && echo "screenshot: $work/$1.png"; }

status=0
"$emulator" "$app/player_driver.exe" prepare "$data_win" || status=1
"$emulator" "$app/ozmvideo.exe" "$data_win\\clip.qvx" &
shell_pid=$!
"$emulator" "$app/player_driver.exe" play "$data_win" "$app_win" || status=1
shot quarv_player
"$emulator" "$app/player_driver.exe" exe "$data_win" || status=1
shot exe_compiler
"$emulator" "$app/player_driver.exe" compile "$data_win" "$app_win" || status=1
"$emulator" "$app/player_driver.exe" close || status=1
wait "$shell_pid" || status=1

"$emulator" "$app/ozmvideo.exe" "$data_win\\old.drl" &
shell_pid=$!
"$emulator" "$app/player_driver.exe" drovel || status=1
shot drovel_player
"$emulator" "$app/player_driver.exe" close-drovel || status=1
"$emulator" "$app/player_driver.exe" close || status=1
wait "$shell_pid" || status=1
exit $status
