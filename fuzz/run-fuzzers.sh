#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs each for the given number
# of seconds (default 180), one after the other, starting from its checked-in
# corpus. New inputs go to build-fuzz/corpus/<target>; a finding is written to
# build-fuzz/<target>-crash-... and stops that target. A summary line per
# target gives its executions.
#   fuzz/run-fuzzers.sh [seconds] [target ...]
# Targets: qvx_file plane_decoder audio_packet shell_switch shell_list
# sequence mix_input (default all). A finding is fixed and its input added to
# fuzz/corpus/<target>, where the corpus CTests
# replay it from then on.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-180}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(qvx_file plane_decoder audio_packet shell_switch shell_list sequence mix_input)
build=$root/build-fuzz
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQUARV_SANITIZE=address,undefined -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUARV_FUZZ=ON -DQUARV_BUILD_BENCH=OFF >/dev/null || exit 1

maxlen() {
  case $1 in
    qvx_file|mix_input) echo 16384 ;;
    plane_decoder|audio_packet) echo 4096 ;;
    *) echo 600 ;;
  esac
}

status=0
for t in "${targets[@]}"; do
  binary=$build/fuzz/${t}_fuzz
  seeds=$root/fuzz/corpus/$t
  cmake --build "$build" -j2 --target "${t}_fuzz" >/dev/null || exit 1
  corpus=$build/corpus/$t
  mkdir -p "$corpus"
  log=$build/$t.log
  "$binary" -max_total_time="$seconds" -max_len="$(maxlen "$t")" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/$t-" "$corpus" "$seeds" >"$log" 2>&1
  result=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  if [ $result -eq 0 ]; then
    echo "$t: ${runs:-?} executions in ${seconds} s, no finding"
  else
    echo "$t: FINDING after ${runs:-?} executions, see $log"
    status=1
  fi
done
exit $status
