#!/usr/bin/env bash
# The batch scheduler end to end under Wine: ozmvideo.exe with our Quarv.EXE
# and OzmBatch.EXE beside it. The shell starts the scheduler; three pictures
# are queued for compression from the compressor dialog in batch mode, a job
# for a program the toolkit does not have is sent as the shell sends jobs, and
# Run makes three valid .qvx files and one clear failure. The list is saved as
# .olst, loaded again, kept as the default list at closing and opened from the
# ToolPanel. A screenshot of the scheduler is left in the work folder.
# Arguments: emulator, ozmvideo.exe, folder of the shipped tools, driver,
# qvxinfo.exe, work folder.
set -u
emulator=$1 shell_exe=$2 shipped=$3 driver=$4 qvxinfo=$5 work=$6
app="$work/app" data="$work/data"
rm -rf "$app" "$data"
mkdir -p "$app" "$data"
cp "$shell_exe" "$app/ozmvideo.exe"
cp "$shipped/Quarv.EXE" "$shipped/OzmBatch.EXE" "$app/"
cp "$driver" "$app/ozmbatch_driver.exe"
windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }
run() { "$emulator" "$app/ozmbatch_driver.exe" "$@"; }

source "$(dirname "$0")/../shell/prerequisites.sh"
require_wine_display "$emulator" "$app/ozmbatch_driver.exe"

status=0
fail() { echo "FAIL $*"; status=1; }
source "$(dirname "$0")/../shell/screenshots.sh"

run prepare "$(windows_path "$data")" || status=1
(cd "$data" && "$emulator" "$app/ozmvideo.exe") &
shell_pid=$!

run open-scheduler || status=1
run queue-compressions "$(windows_path "$data")" || status=1
run send-job "Drov alpha.bmp alpha.drv" || status=1
out=$(run run) || status=1
shoot ozmbatch_after_run "$out"
foreign='[failed: the toolkit does not have the program "Drov"]'
run expect '[done]' '[done]' '[done]' '[done]' "$foreign" || status=1
for name in alpha beta gamma; do
  if [ -f "$data/$name.qvx" ]; then
    (cd "$data" && "$emulator" "$qvxinfo" --check "$name.qvx") || fail "$name.qvx is not a valid Quarv file"
  else
    fail "$name.qvx was not written"
  fi
done
[ ! -e "$data/alpha.drv" ] || fail "the foreign job wrote alpha.drv"

saved="$(windows_path "$data")\\saved.olst"
run save "$saved" || status=1
echo "saved list:"
od -c "$data/saved.olst" | head -20
run remove-first 3 || status=1
run load "$saved" || status=1
run expect '[queued]' '[queued]' '[queued]' '[queued]' '[queued]' || status=1

# Closing keeps what is left to do in the default list beside the programs:
# after the load, all of it.
run close-scheduler || status=1
cmp "$data/saved.olst" "$app/Default.olst" || fail "Default.olst is not the list left to do"
# The shell starts the scheduler on the default list again, and on a
# highlighted .olst.
run open-scheduler || status=1
run same-lines "$saved" || status=1
run close-scheduler || status=1
rm -f "$app/Default.olst"
run open-scheduler saved.olst || status=1
run same-lines "$saved" || status=1
run close-scheduler || status=1
[ ! -e "$app/Default.olst" ] || fail "a list opened by name was saved as the default list"

run close || status=1
wait "$shell_pid"
echo "ozmvideo exit code: $?"
exit $status
