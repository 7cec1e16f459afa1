#!/usr/bin/env bash
# QuarvPlay.exe under Wine, as shipped beside ozmvideo.exe:
#  1. --hold-first-frame on a clip made by quarv.exe: the window's picture is
#     the first frame qvxdec.exe decodes (every sample equal);
#  2. OZM2EXE.EXE makes a self-playing program with QuarvPlay.exe as the
#     stub; the program, started alone, shows its first frame the same way;
#  3. the shell, started with that program, opens the player options on it,
#     and "&Play" starts QuarvPlay.exe on the video inside ("name|offset"),
#     where the shell's stand-in used to say "Error loading the Quarv player.";
#  /! adds the shell's quick-play switches (they place the window);
#  and /? and a missing file show boxes over the /#N window, or with /#0
#  print the switches on standard output and the failure on standard error.
# Screenshots of each window go to the work folder.
# Arguments: emulator, the shell's build folder (ozmvideo.exe and the shipped
# tools), quarv.exe, qvxdec.exe, driver, work folder.
set -u
emulator=$1 shell_dir=$2 quarv=$3 qvxdec=$4 driver=$5 work=$6
app="$work/app" data="$work/data"
rm -rf "$app" "$data"
mkdir -p "$app" "$data"
for tool in ozmvideo.exe QuarvPlay.exe OZM2EXE.EXE; do cp "$shell_dir/$tool" "$app/$tool"; done
cp "$driver" "$app/quarvplay_driver.exe"
windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }
data_win=$(windows_path "$data")
app_win=$(windows_path "$app")

source "$(dirname "$0")/../shell/prerequisites.sh"
require_wine_display "$emulator" "$app/quarvplay_driver.exe"

shot() { import -window root "$work/$1.png" && echo "screenshot: $work/$1.png"; }
status=0
fail() { echo "FAIL $1"; status=1; }
drive() { "$emulator" "$app/quarvplay_driver.exe" "$@" || status=1; }

drive clip "$data_win\\clip.y4m"
"$emulator" "$quarv" "$data_win\\clip.y4m" "$data_win\\clip.qvx" --quiet || fail "quarv.exe made no clip"
"$emulator" "$qvxdec" "$data_win\\clip.qvx" "$data_win\\frame????.bmp" --quiet || fail "qvxdec.exe decoded no frames"
[ -f "$data/frame0000.bmp" ] || { echo "FAIL no decoded first frame"; exit 1; }

# 1. The held first frame.
"$emulator" "$app/QuarvPlay.exe" --hold-first-frame "$data_win\\clip.qvx" &
player=$!
drive frame "$data_win\\frame0000.bmp"
shot held_first_frame
drive close-player
wait "$player" || fail "QuarvPlay.exe ended with status $? after the close box"

# /! takes the shell's quick-play switches.
drive prepare "$data_win"
"$emulator" "$app/QuarvPlay.exe" --hold-first-frame "$data_win\\clip.qvx" "/!" &
player=$!
drive placed
drive close-player
wait "$player" || fail "QuarvPlay.exe /! ended with status $? after the close box"

# 2. The self-playing program.
made=$("$emulator" "$app/OZM2EXE.EXE" "$app_win\\QuarvPlay.exe" "$data_win\\clip.exe" "/l" "$data_win\\clip.qvx" /#0)
echo "$made"
offset=$(printf '%s' "$made" | sed -n 's/.*from byte \([0-9]*\).*/\1/p')
[ -n "$offset" ] || fail "OZM2EXE.EXE made no program"
"$emulator" "$data/clip.exe" --hold-first-frame &
player=$!
drive frame "$data_win\\frame0000.bmp"
drive playing "\\clip.exe  "
shot self_playing_program
drive close-player
wait "$player" || fail "the made program ended with status $? after the close box"

# 3. The shell recognises the program and plays it with QuarvPlay.exe.
"$emulator" "$app/ozmvideo.exe" "$data_win\\clip.exe" &
shell_pid=$!
drive options-play "clip.exe"
# The program is no Quarv file from its start: a window playing it shows that
# the shell passed the video's offset ("clip.exe|offset"), as QuarvPlay.exe
# would otherwise fail with a box over the shell.
drive playing "\\clip.exe  "
shot shell_play
drive close-player
drive close-shell
wait "$shell_pid" || fail "the shell ended with status $?"

# With /#N: the switches (the compiler's "List...") and a failure in boxes
# owned by window N.
# The driver answers each box once its screenshot is taken.
box_with_shot() {  # screenshot name, then the driver's owned-box arguments
  local name=$1
  shift
  rm -f "$work/box-shown.mark"
  (cd "$work" && "$emulator" "$app/quarvplay_driver.exe" owned-box "$@") &
  local boxed=$!
  for _ in $(seq 300); do [ -f "$work/box-shown.mark" ] && break; sleep 0.1; done
  [ -f "$work/box-shown.mark" ] && shot "$name"
  rm -f "$work/box-shown.mark"
  wait "$boxed" || status=1
}
box_with_shot usage_box "$app_win\\QuarvPlay.exe" 0 "usage: QuarvPlay" "/?"
box_with_shot failure_box "$app_win\\QuarvPlay.exe" 1 "missing.qvx" "$data_win\\missing.qvx"

# With /#0: the switches on standard output, a failure on standard error.
"$emulator" "$app/QuarvPlay.exe" "/?" /#0 >"$work/usage.txt" 2>&1 || fail "/? /#0 ended with status $?"
grep -q "^usage: QuarvPlay" "$work/usage.txt" || fail "/? /#0 printed no usage: $(head -c 200 "$work/usage.txt")"
"$emulator" "$app/QuarvPlay.exe" "$data_win\\missing.qvx" /#0 >"$work/missing.txt" 2>&1
code=$?
[ "$code" = 1 ] || fail "a missing file ended with status $code, not 1"
grep -q "^QuarvPlay: .*missing.qvx" "$work/missing.txt" || fail "no message naming the missing file: $(cat "$work/missing.txt")"
exit $status
