#!/usr/bin/env bash
# The converter end to end under Wine: ozmvideo.exe with our Quarv.EXE and
# QuarvConv.EXE beside it. Quarv.EXE compresses an AVI clip with sound; the
# ToolPanel's "C&onvert a file" on the result opens the converter dialog,
# which writes each of the ten output types it offers (AVI, WAV, FLC and the
# seven picture kinds) through QuarvConv.EXE; every output is then held to
# the decoded video and its sound. The dialog's screenshot and the outputs
# are left in the work folder.
# Arguments: emulator, ozmvideo.exe, folder of the shipped tools, driver, work folder.
set -u
emulator=$1 shell_exe=$2 shipped=$3 driver=$4 work=$5
source "$(dirname "$0")/../shell/tool_session.sh"
start_tool_session qvxconv_driver Quarv.EXE QuarvConv.EXE

run prepare "$(windows_path "$data")" || status=1
(cd "$data" && "$emulator" "$app/Quarv.EXE" clip.avi clip.qvx /d60000) || fail "Quarv.EXE did not compress"
[ -f "$data/clip.qvx" ] || fail "clip.qvx was not written"
(cd "$data" && "$emulator" "$app/ozmvideo.exe") &
shell_pid=$!

first=1
for ext in avi wav flc bmp gif jpg tga tif pcx png; do
  out=$(run open '"clip.qvx"') || status=1
  if [ $first = 1 ]; then shoot dialog_quarvconv "$out"; first=0; fi
  run convert "$(windows_path "$data")" $ext || fail "the dialog did not convert to $ext"
done
run check "$(windows_path "$data")" || status=1

run close || status=1
wait "$shell_pid"
echo "ozmvideo exit code: $?"
# Sample outputs stay as test artefacts.
mkdir -p "$work/samples"
cp "$data"/out_avi.avi "$data"/out_wav.wav "$data"/out_flc.flc "$data"/out_*0000.* "$work/samples/" 2>/dev/null
exit $status
