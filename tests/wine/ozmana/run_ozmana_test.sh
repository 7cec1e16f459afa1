#!/usr/bin/env bash
# The analyser end to end under Wine: ozmvideo.exe with our Quarv.EXE and
# OzmAna.EXE beside it. Quarv.EXE compresses twelve pictures with a key frame
# every five; the ToolPanel's "Analyze file" on the result opens OzmAna's
# window at frame 1; "Next" twice shows frame 3, End the last frame and Home
# the first again. A screenshot of the window at frame 3 is left in the work
# folder. A file that is no video gets a box instead of a window.
# Arguments: emulator, ozmvideo.exe, folder of the shipped tools, driver, work folder.
set -u
emulator=$1 shell_exe=$2 shipped=$3 driver=$4 work=$5
source "$(dirname "$0")/../shell/tool_session.sh"
start_tool_session ozmana_driver Quarv.EXE OzmAna.EXE

run prepare "$(windows_path "$data")" || status=1
(cd "$data" && "$emulator" "$app/Quarv.EXE" 'frame00??.bmp*1-12' clip.qvx /k5) || fail "Quarv.EXE did not compress"
[ -f "$data/clip.qvx" ] || fail "clip.qvx was not written"
(cd "$data" && "$emulator" "$app/ozmvideo.exe") &
shell_pid=$!

run open-analyser '"clip.qvx"' 'Frame 1 of 12: ' || status=1
out=$(run next-twice 'Frame 3 of 12: ') || status=1
shoot ozmana_window "$out"
run key end 'Frame 12 of 12: ' || status=1
run key home 'Frame 1 of 12: ' || status=1
run close-analyser || status=1

run close || status=1
wait "$shell_pid"
echo "ozmvideo exit code: $?"

# Not a video: OzmAna started directly says so in a box of its own.
printf 'not a video' >"$data/text.qvx"
"$emulator" "$app/OzmAna.EXE" "$(windows_path "$data/text.qvx")" &
ana_pid=$!
run refusal-box 'not a Quarv' || status=1
wait "$ana_pid"
exit $status
