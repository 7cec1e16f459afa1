#!/usr/bin/env bash
# Builds the mixer's fuzz target with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-mix-fuzz and runs it on the seeds for
# the given number of seconds (default 600), two jobs at most.
#   tests/mix/fuzz/run-mix-fuzz.sh [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
seconds=${1:-600}
build=$root/build-mix-fuzz
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQUARV_SANITIZE=address,undefined -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DQUARV_MIX_FUZZ=ON -DQUARV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target mix_input_fuzz make_mix_seeds
seeds=$root/tests/mix/fuzz/seeds
corpus=$build/mix-corpus
mkdir -p "$corpus"
"$build/tests/mix/make_mix_seeds" "$corpus"
"$build/tests/mix/mix_input_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -artifact_prefix="$build/" "$corpus" "$seeds"
