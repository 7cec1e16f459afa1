#!/usr/bin/env bash
# The system information end to end under Wine: ozmvideo.exe with
# OzmSIw.EXE beside it. The ToolPanel's "System info" starts it; its text
# names the toolkit's version and each kernel with its instruction set, and
# Copy copies it. A screenshot of the window is left in the work folder.
# Arguments: emulator, ozmvideo.exe, folder of the shipped tools, driver,
# the toolkit's version, work folder.
set -u
emulator=$1 shell_exe=$2 shipped=$3 driver=$4 version=$5 work=$6
app="$work/app" data="$work/data"
rm -rf "$app" "$data"
mkdir -p "$app" "$data"
cp "$shell_exe" "$app/ozmvideo.exe"
cp "$shipped/OzmSIw.EXE" "$app/"
cp "$driver" "$app/ozmsiw_driver.exe"
windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }
run() { "$emulator" "$app/ozmsiw_driver.exe" "$@"; }

source "$(dirname "$0")/../shell/prerequisites.sh"
require_wine_display "$emulator" "$app/ozmsiw_driver.exe"

status=0
source "$(dirname "$0")/../shell/screenshots.sh"

run prepare "$(windows_path "$data")" || status=1
(cd "$data" && "$emulator" "$app/ozmvideo.exe") &
shell_pid=$!

out=$(run open-system-info "$version") || status=1
shoot ozmsiw_window "$out"
run copy || status=1
run close-system-info || status=1
# A shell that stays open would hold the test until its timeout.
run close || { status=1; kill "$shell_pid"; }
wait "$shell_pid"
echo "ozmvideo exit code: $?"
exit $status
