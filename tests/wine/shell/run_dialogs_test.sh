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
# Takes the dialog's screenshot from the "rect" line of an open-* stage.
shoot() {
  local name=$1 output=$2
  echo "$output"
  local rect
  rect=$(printf '%s\n' "$output" | tr -d '\r' | awk '/^rect /{print $2, $3, $4, $5}')
  if [ -n "$rect" ]; then
    set -- $rect
    import -window root -crop "$(($3 - $1))x$(($4 - $2))+$1+$2" "$work/$name.png" &&
      echo "screenshot: $work/$name.png"
  fi
}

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
