#!/usr/bin/env bash
# Whole-program encode timings: thread scaling and time per pixel.
#
#   encode_scaling.sh BUILD_DIR RUNS CLIP.y4m:BYTES_PER_SEC [CLIP.y4m:BYTES_PER_SEC ...]
#
# Each clip is encoded RUNS times held to one processor (taskset -c 0; the
# library starts one analysis thread per processor it may run on) and RUNS
# times on two, alternating, with the settings of the side-by-side wrapper
# (look-ahead 8, one key frame, no sound). Prints the median wall time of
# each, the speed-up from the second processor, and nanoseconds per pixel
# with two processors. The machine should be otherwise idle.
set -euo pipefail
build=$1 runs=$2
shift 2
quarv="$build/tools/quarv/quarv"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

wall() { # cpus clip rate
    local start end
    start=$(date +%s.%N)
    taskset -c "$1" "$quarv" "$2" "$out/clip.qvx" "/d$3" /p8 /l-1 /o >/dev/null 2>&1
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

printf '%-28s %8s %10s %10s %8s %10s\n' clip pixels "1 cpu s" "2 cpus s" speedup "ns/pixel"
for clipAndRate in "$@"; do
    clip=${clipAndRate%%:*} rate=${clipAndRate##*:}
    read -r w h < <(head -1 "$clip" | tr ' ' '\n' | awk '/^W/ {w=substr($0,2)} /^H/ {h=substr($0,2)} END {print w, h}')
    frames=$(( $(stat -c %s "$clip") / (w * h * 3 / 2 + 6) ))
    one=() two=()
    for ((r = 0; r < runs; ++r)); do
        one+=("$(wall 0 "$clip" "$rate")")
        two+=("$(wall 0-1 "$clip" "$rate")")
    done
    t1=$(printf '%s\n' "${one[@]}" | median)
    t2=$(printf '%s\n' "${two[@]}" | median)
    pixels=$((w * h * frames))
    printf '%-28s %8s %10.2f %10.2f %8.2f %10.1f\n' "$(basename "$clip")" "${w}x${h}x$frames" "$t1" "$t2" \
        "$(echo "$t1 / $t2" | bc -l)" "$(echo "$t2 * 1000000000 / $pixels" | bc -l)"
done
