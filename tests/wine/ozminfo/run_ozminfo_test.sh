#!/usr/bin/env bash
# File information end to end under Wine: ozmvideo.exe with our Quarv.EXE and
# OzmInfo.EXE beside it. Quarv.EXE compresses twelve pictures with a key
# frame every five; the ToolPanel's "File info" on the result opens OzmInfo's
# window, whose text gives the frames and key frames; "Copy" puts that text on
# the clipboard. A screenshot of the window is left in the work folder.
# Arguments: emulator, ozmvideo.exe, folder of the shipped tools, driver, work folder.
set -u
emulator=$1 shell_exe=$2 shipped=$3 driver=$4 work=$5
source "$(dirname "$0")/../shell/tool_session.sh"
start_tool_session ozminfo_driver Quarv.EXE OzmInfo.EXE

run prepare "$(windows_path "$data")" || status=1
(cd "$data" && "$emulator" "$app/Quarv.EXE" 'frame00??.bmp*1-12' clip.qvx /k5) || fail "Quarv.EXE did not compress"
[ -f "$data/clip.qvx" ] || fail "clip.qvx was not written"
(cd "$data" && "$emulator" "$app/ozmvideo.exe") &
shell_pid=$!

out=$(run open-info '"clip.qvx"' 'frames       12 of 12 promised, 12 present') || status=1
shoot ozminfo_window "$out"
printf '%s\n' "$out" | grep -q 'key frames   3: 0 5 10' || fail "the key frames are not 0 5 10"
run copy || status=1
run close-info || status=1

run close || status=1
wait "$shell_pid"
echo "ozmvideo exit code: $?"
exit $status
