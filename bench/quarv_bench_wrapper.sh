#!/usr/bin/env bash
# Our encoder and decoder behind the side-by-side harness's --ours hook:
#
#   quarv_bench_wrapper.sh encode IN.bgra WIDTH HEIGHT FPS_NUM FPS_DEN FRAMES BYTES_PER_SEC OUT
#   quarv_bench_wrapper.sh decode IN OUT.y4m
#
# Settings: the clip is read from the harness's Y4M copy (BENCH_Y4M, the
# very samples of IN.bgra), data rate BYTES_PER_SEC (/d), look-ahead 8 (/p8),
# a key frame only at the start, the tool's default peak (3 times the average
# frame), no sound. The library uses every processor of the machine; the
# harness runs on 2-core machines, matching BENCH_THREADS=2.
# QUARV_BUILD names the build folder holding tools/quarv and tools/qvxdec
# (default: build-perf beside this folder); QUARV_SPEED, when set, the
# encoder's speed level (quarv --speed).
set -euo pipefail
# The folder by expansion, not by $(dirname ...): a decode of a short clip is
# timed with this script's start-up, and each command substitution forks.
case ${BASH_SOURCE[0]} in
*/*) HERE=${BASH_SOURCE[0]%/*} ;;
*) HERE=. ;;
esac
BUILD="${QUARV_BUILD:-$HERE/../build-perf}"
QUARV="$BUILD/tools/quarv/quarv"
QVXDEC="$BUILD/tools/qvxdec/qvxdec"

case "${1:-}" in
encode)
    [ $# -eq 9 ] || { echo "usage: $0 encode IN.bgra W H FPS_NUM FPS_DEN FRAMES BYTES_PER_SEC OUT" >&2; exit 2; }
    rate=$8 out=$9
    [ -n "${BENCH_Y4M:-}" ] || { echo "$0: BENCH_Y4M is not set" >&2; exit 2; }
    "$QUARV" "$BENCH_Y4M" "$out.qvx" "/d$rate" /p8 /l-1 /o ${QUARV_SPEED:+--speed "$QUARV_SPEED"} > /dev/null
    mv -f "$out.qvx" "$out"
    ;;
decode)
    [ $# -eq 3 ] || { echo "usage: $0 decode IN OUT.y4m" >&2; exit 2; }
    exec "$QVXDEC" "$2" "$3" > /dev/null
    ;;
*)
    echo "usage: $0 encode|decode ..." >&2
    exit 2
    ;;
esac
