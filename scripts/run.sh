#!/usr/bin/env bash
# The main job on a fresh Debian machine: installs what is missing, builds,
# and runs the built-in demo: a generated clip is compressed to out/demo.qvx,
# decoded back, and its size, data rate and PSNR are printed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target quarvdemo
mkdir -p out
./build/tools/quarvdemo/quarvdemo out/demo.qvx
