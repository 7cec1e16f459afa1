#!/usr/bin/env bash
# Runs every test on a fresh Debian machine: installs what is missing, builds
# natively (plain and with sanitizers) and for 32-bit Windows, and runs the
# native suites under CTest and the Windows ones under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

echo "== native build and tests"
cmake -S . -B build -DQUARV_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== address and undefined-behaviour sanitizers"
cmake -S . -B build-asan -DQUARV_SANITIZE=address,undefined -DQUARV_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE nosanitize

echo "== thread sanitizer on the threaded tests"
cmake -S . -B build-tsan -DQUARV_SANITIZE=thread -DQUARV_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 >/dev/null
cmake --build build-tsan -j"$jobs" --target quarv_thread_suites
ctest --test-dir build-tsan --output-on-failure -j"$jobs" -L threads

echo "== 32-bit Windows build (the deliverables) and its static checks"
cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DQUARV_WERROR=ON \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-win32 -j"$jobs"
ctest --test-dir build-win32 --output-on-failure -L static

echo "== Windows programs under Wine"
source scripts/wine-env.sh
if [ "$QUARV_WINE_BUILD" = build-win64 ]; then
  cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DQUARV_WERROR=ON \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-win64 -j"$jobs"
fi
ctest --test-dir "$QUARV_WINE_BUILD" --output-on-failure -L wine
