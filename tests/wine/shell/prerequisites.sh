# Sourced by the Wine test scripts. A missing prerequisite skips a test run by
# hand (return code 77), but fails it where every test must run
# (QUARV_REQUIRE_ALL_TESTS=1, which scripts/test.sh sets), naming what is
# missing either way.
#   require_prerequisite "what is needed" command args...
require_prerequisite() {
  local what=$1
  shift
  "$@" >/dev/null 2>&1 && return 0
  if [ -n "${QUARV_REQUIRE_ALL_TESTS:-}" ]; then
    echo "FAILED: missing prerequisite: $what"
    exit 1
  fi
  echo "skipped: missing prerequisite: $what"
  exit 77
}

# The emulator must run this build's programs, and screenshots need a display
# and ImageMagick's import.
require_wine_display() {  # emulator, a program of this build that answers "probe"
  require_prerequisite "$1 running this build's programs (wine64 for a 64-bit build, 32-bit execution for a 32-bit one)" \
    "$1" "$2" probe
  require_prerequisite "a display (DISPLAY=${DISPLAY:-unset}; scripts/wine-env.sh starts Xvfb)" xdpyinfo
  require_prerequisite "ImageMagick's import, for the screenshots" command -v import
}
