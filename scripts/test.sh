#!/usr/bin/env bash
# Runs every test on a fresh Debian machine: installs what is missing, builds
# natively (plain and with sanitizers), for 32-bit Windows with its static
# checks, runs the Windows programs under Wine, and holds a 32-bit Linux build
# run through qemu to the same output bytes. Here every test must run: a test
# whose prerequisite is missing fails, naming it, and a skipped test fails the
# run (QUARV_REQUIRE_ALL_TESTS).
set -euo pipefail
cd "$(dirname "$0")/.."
export QUARV_REQUIRE_ALL_TESTS=1
jobs=$(nproc)

stage_times=()
print_stage_times() {
  [ ${#stage_times[@]} -gt 0 ] || return 0
  echo "== stage times"
  printf '%s\n' "${stage_times[@]}"
}
trap print_stage_times EXIT

# stage "name" command...: runs one stage and records its time.
stage() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  stage_times+=("$(printf '%-62s %5d s' "$name" $((SECONDS - start)))")
}

# CTest, failing on a skipped test as on a failed one.
run_ctest() {
  local log
  log=$(mktemp)
  ctest --output-on-failure --no-tests=error "$@" 2>&1 | tee "$log"
  if grep -qE '\*\*\*Skipped|Not Run' "$log"; then
    echo "FAILED: a test above was skipped or not run; here every test must run" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

native() {
  cmake -S . -B build -DQUARV_WERROR=ON >/dev/null
  cmake --build build -j"$jobs"
  local status=0
  run_ctest --test-dir build -j"$jobs" || status=$?
  keep_samples build/tests linux
  return $status
}

address_sanitizer() {
  cmake -S . -B build-asan -DQUARV_SANITIZE=address,undefined -DQUARV_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 >/dev/null
  cmake --build build-asan -j"$jobs"
  run_ctest --test-dir build-asan -j"$jobs" -LE nosanitize
}

thread_sanitizer() {
  cmake -S . -B build-tsan -DQUARV_SANITIZE=thread -DQUARV_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 >/dev/null
  cmake --build build-tsan -j"$jobs" --target quarv_thread_suites
  run_ctest --test-dir build-tsan -j"$jobs" -L threads
}

windows_32() {
  cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DQUARV_WERROR=ON \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-win32 -j"$jobs"
  run_ctest --test-dir build-win32 -L static
}

windows_under_wine() {
  if [ "$QUARV_WINE_BUILD" = build-win64 ]; then
    cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DQUARV_WERROR=ON \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build-win64 -j"$jobs"
  fi
  local status=0
  run_ctest --test-dir "$QUARV_WINE_BUILD" -L wine || status=$?
  keep_screenshots "$QUARV_WINE_BUILD/tests/wine"
  keep_samples "$QUARV_WINE_BUILD/tests/wine" windows
  return $status
}

# The screenshots the Wine tests take, passed or failed, gathered in one
# folder (out/screenshots, named after the test's work folder) for people to
# look at.
keep_screenshots() {
  local kept=out/screenshots
  rm -rf "$kept"
  mkdir -p "$kept"
  find "$1" -name '*.png' -not -path '*/wineprefix/*' -not -path '*/data/*' -not -path '*/samples/*' |
  while read -r picture; do
    cp "$picture" "$kept/$(basename "$(dirname "$picture")")_$(basename "$picture")"
  done
  echo "screenshots of the Wine tests: $(ls "$kept" | wc -l) in $kept"
}

# Sample outputs the tests leave in folders named samples (the converter's
# files of every kind, the analyser's block maps), gathered in out/samples/KIND.
keep_samples() {
  local kept=out/samples/$2
  rm -rf "$kept"
  mkdir -p "$kept"
  find "$1" -path '*/samples/*' -type f -not -path '*/wineprefix/*' | while read -r sample; do
    cp "$sample" "$kept/"
  done
  echo "sample outputs of the tests: $(ls "$kept" | wc -l) in $kept"
}

# The library, the decoder and the tools built with -m32 and run through
# qemu's user-mode emulator: their whole suites (the golden hashes, the
# decoder's reconstruction, the tools' files) but the long soak must pass as
# in the native build.
linux_32() {
  cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/linux-i686.cmake -DQUARV_WERROR=ON \
    -DQUARV_BUILD_SHELL=OFF -DQUARV_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-i686 -j"$jobs"
  run_ctest --test-dir build-i686 -j"$jobs" -LE soak
}

stage "set-up (scripts/setup.sh)" bash scripts/setup.sh
# Says which Windows build the Wine stage runs, and why; starts Xvfb.
source scripts/wine-env.sh
stage "native build and tests" native
stage "address and undefined-behaviour sanitizers" address_sanitizer
stage "thread sanitizer on the threaded tests" thread_sanitizer
stage "32-bit Windows build (the deliverables) and its static checks" windows_32
stage "Windows programs under Wine ($QUARV_WINE_BUILD)" windows_under_wine
stage "32-bit Linux build under qemu" linux_32
