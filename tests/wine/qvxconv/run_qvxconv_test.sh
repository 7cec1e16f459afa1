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
app="$work/app" data="$work/data"
rm -rf "$app" "$data"
mkdir -p "$app" "$data"
cp "$shell_exe" "$app/ozmvideo.exe"
cp "$shipped/Quarv.EXE" "$shipped/QuarvConv.EXE" "$app/"
cp "$driver" "$app/qvxconv_driver.exe"
windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }
run() { "$emulator" "$app/qvxconv_driver.exe" "$@"; }

source "$(dirname "$0")/../shell/prerequisites.sh"
require_wine_display "$emulator" "$app/qvxconv_driver.exe"

status=0
fail() { echo "FAIL $*"; status=1; }
source "$(dirname "$0")/../shell/screenshots.sh"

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
