# Sourced by the Wine tests that run the real ozmvideo.exe with some of our
# tools beside it. The caller has set emulator, shell_exe, shipped, driver
# and work (its arguments), then calls
#   start_tool_session NAME TOOL...
# which makes $work/app (ozmvideo.exe, each TOOL from $shipped, the driver as
# NAME.exe) and an empty $work/data, and checks that Wine can show windows.
# Afterwards the script has windows_path, run (the driver), status, fail and
# shoot (screenshots.sh).
app="$work/app" data="$work/data"
status=0
windows_path() { printf 'Z:%s' "$1" | tr '/' '\\'; }
fail() { echo "FAIL $*"; status=1; }
source "$(dirname "${BASH_SOURCE[0]}")/prerequisites.sh"
source "$(dirname "${BASH_SOURCE[0]}")/screenshots.sh"

start_tool_session() {
  local name=$1
  shift
  rm -rf "$app" "$data"
  mkdir -p "$app" "$data"
  cp "$shell_exe" "$app/ozmvideo.exe"
  local tool
  for tool in "$@"; do cp "$shipped/$tool" "$app/"; done
  cp "$driver" "$app/$name.exe"
  session_driver="$app/$name.exe"
  require_wine_display "$emulator" "$session_driver"
}

run() { "$emulator" "$session_driver" "$@"; }
