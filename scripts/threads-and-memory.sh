#!/usr/bin/env bash
# Remakes the figures of doc/threads_and_memory.md: the share of the
# encoder's instructions outside the threaded analysis steps (the serial
# fraction, counted by callgrind on one processor), what Amdahl's law makes
# of it for 2, 8 and 16 threads, one processor against two in wall time, and
# the peak resident memory of quarv and of vpxenc --good on the same clip.
#
#   threads-and-memory.sh BUILD_DIR CLIP_DIR [RUNS] [SECTIONS]
#
# SECTIONS: any of "serial", "wall" and "memory" (default: all three). The
# serial fraction is counted over the first 10 frames of pan640 and 5 of
# pan1280 (callgrind runs some 50 times slower than the program).
#
# CLIP_DIR holds the bench's pan640.y4m and pan1280.y4m. Wall times want an
# otherwise idle machine; the instruction counts and peak memory do not.
set -euo pipefail
build=$1 clips=$2 runs=${3:-3} sections=${4:-serial wall memory}
quarv="$build/tools/quarv/quarv"
for tool in valgrind callgrind_annotate vpxenc taskset bc /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 2; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The serial fraction: instructions of the whole run (reading, converting,
# rate control, plane coding, the merge) against those of the fan-out
# (RunParallelItems, every analysis step that threads share).
serial_fraction() { # clip rate frames
    taskset -c 0 valgrind --tool=callgrind --callgrind-out-file="$out/cg" \
        "$quarv" "$clips/$1.y4m" "$out/cg.qvx" "/d$2" /p8 /l-1 /o "/e$(($3 - 1))" >/dev/null 2>&1
    callgrind_annotate --inclusive=yes --threshold=100 "$out/cg" >"$out/cg.txt"
    local total parallel
    total=$(awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}' "$out/cg.txt")
    parallel=$(awk '/RunParallelItems/ {gsub(",", "", $1); print $1; exit}' "$out/cg.txt")
    echo "$total $parallel"
    # Where the rest goes: the calling thread's own steps, in per cent of the run.
    for step in ReadSourceFrame ConvertFrame FrameEstimate EstimateColorCost MergeResolutions EncodePlane; do
        awk -v step=":$step(" -v total="$total" 'index($0, step) && !/=>/ {gsub(",", "", $1);
            printf "    %-18s %6.2f%%\n", substr(step, 2, length(step) - 2), 100 * $1 / total; exit}' "$out/cg.txt"
    done >"$out/steps.txt"
}

amdahl() { echo "1 / ($1 + (1 - $1) / $2)" | bc -l; }

wants() { [[ " $sections " == *" $1 "* ]]; }

if wants serial; then
    echo "## Serial fraction (callgrind, one processor)"
    printf '%-8s %8s %16s %16s %8s %6s %6s %6s\n' clip frames instructions "in fan-out" serial S2 S8 S16
    for entry in pan640:187500:10 pan1280:468750:5; do
        IFS=: read -r clip rate frames <<<"$entry"
        serial_fraction "$clip" "$rate" "$frames" >"$out/counts.txt"
        read -r total parallel <"$out/counts.txt"
        s=$(echo "1 - $parallel / $total" | bc -l)
        printf '%-8s %8s %16s %16s %8.4f %6.2f %6.2f %6.2f\n' "$clip" "$frames" "$total" "$parallel" "$s" \
            "$(amdahl "$s" 2)" "$(amdahl "$s" 8)" "$(amdahl "$s" 16)"
        cat "$out/steps.txt"
    done
fi

if wants wall; then
    echo
    echo "## One processor against two (wall time, medians of $runs; load: $(cut -d' ' -f1-3 /proc/loadavg))"
    # s from the speed-up: 1 / (s + (1 - s) / 2) = speedup.
    bash "$(dirname "$0")/../bench/encode_scaling.sh" "$build" "$runs" "$clips/pan640.y4m:187500" \
        "$clips/pan1280.y4m:468750" | awk 'NR == 1 {print $0, "  s implied"; next} {print $0, sprintf("%10.3f", 2 / $5 - 1)}'
fi

if wants memory; then
    echo
    echo "## Peak resident memory on pan1280 (kB, /usr/bin/time -v)"
    peak() { /usr/bin/time -v "$@" 2>&1 >/dev/null | awk '/Maximum resident/ {print $NF}'; }
    printf '%-10s %10s %12s\n' "kbit/s" quarv "vpxenc good"
    for kbps in 1250 3750 10000; do
        ours=$(peak "$quarv" "$clips/pan1280.y4m" "$out/m.qvx" "/d$((kbps * 125))" /p8 /l-1 /o)
        theirs=$(peak vpxenc --codec=vp8 --good --cpu-used=2 --end-usage=vbr --passes=1 --threads=2 \
            --target-bitrate="$kbps" --ivf -q -o "$out/m.ivf" "$clips/pan1280.y4m")
        printf '%-10s %10s %12s\n' "$kbps" "$ours" "$theirs"
    done
fi
