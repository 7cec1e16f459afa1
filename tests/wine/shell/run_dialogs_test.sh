#!/usr/bin/env bash
# End to end under Wine: ozmvideo.exe with our Quarv.EXE and QuarvMix.EXE
# beside it. A numbered BMP run is compressed through the compressor dialog and
# the result decoded; a WAV is mixed into it through the mixer dialog; the
# converter dialog starts a stub that records its command line. Screenshots of
# the three dialogs are left in the work folder.
# Arguments: emulator, ozmvideo.exe, folder of the shipped tools, tool stub,
# driver, qvxdec.exe, qvxinfo.exe, work folder.
set -u
emulator=$1 shell_exe=$2 shipped=$3 stub=$4 driver=$5 qvxdec=$6 qvxinfo=$7 work=$8
app="$work/app" data="$work/data"
rm -rf "$app" "$data"
mkdir -p "$app" "$data"
cp "$shell_exe" "$app/ozmvideo.exe"
cp "$shipped/Quarv.EXE" "$shipped/QuarvMix.EXE" "$app/"
cp "$stub" "$app/QuarvConv.EXE"
cp "$driver" "$app/dialogs_driver.exe"
windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }
run() { "$emulator" "$app/dialogs_driver.exe" "$@"; }

source "$(dirname "$0")/prerequisites.sh"
require_wine_display "$emulator" "$app/dialogs_driver.exe"

status=0
source "$(dirname "$0")/screenshots.sh"

run prepare "$(windows_path "$data")" || status=1
(cd "$data" && "$emulator" "$app/ozmvideo.exe") &
shell_pid=$!

out=$(run open-compressor) || status=1
shoot dialog_quarvcomp "$out"
run start-compressor "$(windows_path "$data")" || status=1
if [ -f "$data/frame000.qvx" ]; then
  (cd "$data" && "$emulator" "$qvxinfo" frame000.qvx) || status=1
  (cd "$data" && "$emulator" "$qvxdec" frame000.qvx "dec????.bmp") || status=1
  decoded=$(ls "$data"/dec????.bmp 2>/dev/null | wc -l)
  echo "decoded frames: $decoded"
  [ "$decoded" -eq 8 ] || status=1
  run compare "$(windows_path "$data/frame0001.bmp")" "$(windows_path "$data/dec0000.bmp")" || status=1
  run compare "$(windows_path "$data/frame0008.bmp")" "$(windows_path "$data/dec0007.bmp")" || status=1
fi

out=$(run open-mixer) || status=1
shoot dialog_quarvmix "$out"
run start-mixer "$(windows_path "$data")" || status=1
if [ -f "$data/New_frame000.qvx" ]; then
  info=$( (cd "$data" && "$emulator" "$qvxinfo" New_frame000.qvx) ) || status=1
  echo "$info"
  echo "$info" | grep -q "audio tracks 1" || { echo "FAIL mixed file has no audio track"; status=1; }
  (cd "$data" && "$emulator" "$qvxdec" New_frame000.qvx "mixed????.bmp" mixed.wav) || status=1
  size=$(stat -c %s "$data/mixed.wav" 2>/dev/null || echo 0)
  echo "decoded sound: $size bytes"
  [ "$size" -gt 10000 ] || status=1
fi

# A failing tool is seen: the output exists and overwriting is off, so
# Quarv.EXE shows its message in a box over the shell.
run open-compressor >/dev/null || status=1
out=$(run fail-compressor) || status=1
shoot tool_failure_box "$out"
run dismiss-failure || status=1

# Options set in the dialog reach the tool: frames 2 to 7, a 48x32 crop from
# (8, 8) at half brightness.
# The shell lists its folder again when the tool reports its output, so the
# files made since the last tool (decoded pictures too) show.
listed() { run count-listed | tr -d '\r' | awk '/^listed /{print $2}'; }
listed_before=$(listed)
run open-compressor >/dev/null || status=1
run start-compressor-options "$(windows_path "$data")" || status=1
sleep 3
listed_after=$(listed)
echo "files listed before and after: $listed_before $listed_after"
[ "${listed_after:-0}" -gt "${listed_before:-0}" ] || { echo "FAIL the listing was not refreshed"; status=1; }
import -window root "$work/shell_after_compressing.png" && echo "screenshot: $work/shell_after_compressing.png"
if [ -f "$data/options.qvx" ]; then
  info=$( (cd "$data" && "$emulator" "$qvxinfo" options.qvx) ) || status=1
  echo "$info"
  (cd "$data" && "$emulator" "$qvxdec" options.qvx "opt????.bmp") || status=1
  decoded=$(ls "$data"/opt????.bmp 2>/dev/null | wc -l)
  echo "decoded frames with options: $decoded"
  [ "$decoded" -eq 6 ] || { echo "FAIL expected 6 frames (2 to 7)"; status=1; }
  run compare-options "$(windows_path "$data/frame0003.bmp")" "$(windows_path "$data/opt0000.bmp")" || status=1
  run compare-options "$(windows_path "$data/frame0008.bmp")" "$(windows_path "$data/opt0005.bmp")" || status=1
fi

# The mixer's options: 8-bit mono at 11025 Hz.
run open-mixer >/dev/null || status=1
run start-mixer-options "$(windows_path "$data")" || status=1
if [ -f "$data/Opts_frame000.qvx" ]; then
  info=$( (cd "$data" && "$emulator" "$qvxinfo" Opts_frame000.qvx) ) || status=1
  echo "$info"
  (cd "$data" && "$emulator" "$qvxdec" Opts_frame000.qvx "optmix????.bmp" optmix.wav) || status=1
  header=$(od -An -tu4 -j24 -N4 "$data/optmix.wav" 2>/dev/null | tr -d ' ')
  channels=$(od -An -tu2 -j22 -N2 "$data/optmix.wav" 2>/dev/null | tr -d ' ')
  echo "mixed sound: $header Hz, $channels channel(s)"
  [ "$header" = 11025 ] && [ "$channels" = 1 ] || { echo "FAIL expected 11025 Hz mono"; status=1; }
fi

out=$(run open-converter) || status=1
shoot dialog_quarvconv "$out"
run start-converter "$(windows_path "$app")\\" || status=1

run close || status=1
wait "$shell_pid"
shell_status=$?
echo "ozmvideo exit code: $shell_status"
[ "$shell_status" -eq 0 ] || status=1
run settings || status=1
exit $status
