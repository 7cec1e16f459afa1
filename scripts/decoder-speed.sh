#!/usr/bin/env bash
# Decoder speed against vpxdec, the working measure behind doc/decoder_speed.md
# (the side-by-side harness's own run gives the official figures).
#
#   scripts/decoder-speed.sh BUILD CLIPS WORK [--long N]
#
# BUILD holds tools/quarv/quarv, tools/qvxdec/qvxdec and
# bench/quarv_bench_hook; CLIPS the harness's
# clips (pan640.y4m ...); WORK a folder for the files made. For every clip and
# harness rate it makes our file as bench/quarv_bench_wrapper.sh does and the
# VP8 real-time file as the harness's vp8-rt peer does (kept when present),
# then counts the instructions of one decode of each to /dev/null (callgrind,
# one thread: start-up included) and times the best of 5 decodes as the
# harness runs them (ours through the hook program by bash -c, vpxdec
# --threads=2), to /dev/null. --long N also loops pan640 to N
# frames and measures it at its three rates, where start-up weighs nothing.
# Prints a Markdown table.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 BUILD CLIPS WORK [--long N]" >&2; exit 2; }
BUILD=$1 CLIPS=$2 WORK=$3
LONG=${5:-0}
[ "${4:-}" = --long ] || LONG=0
QUARV="$BUILD/tools/quarv/quarv"
QVXDEC="$BUILD/tools/qvxdec/qvxdec"
HOOK="$BUILD/bench/quarv_bench_hook"
for tool in "$QUARV" "$QVXDEC" "$HOOK"; do [ -x "$tool" ] || { echo "$0: $tool is missing" >&2; exit 1; }; done
for tool in vpxenc vpxdec valgrind; do command -v $tool >/dev/null || { echo "$0: $tool is missing" >&2; exit 1; }; done
mkdir -p "$WORK"

rates() {  # clip: the harness's three rates in kbit/s
    case $1 in pan1280*) echo "1250 3750 10000" ;; *) echo "500 1500 4000" ;; esac
}

make_files() {  # y4m name kbps
    local y4m=$1 name=$2 k=$3 ours="$WORK/$2_$3.qvx" vp8="$WORK/$2_$3.ivf"
    [ -s "$ours" ] || "$QUARV" "$y4m" "$ours" "/d$((k * 125))" /p8 /l-1 /o > /dev/null
    [ -s "$vp8" ] || vpxenc --codec=vp8 --rt --cpu-used=8 --end-usage=cbr --lag-in-frames=0 --passes=1 \
        --threads=2 --target-bitrate="$k" --ivf -q -o "$vp8" "$y4m" 2> /dev/null
}

instructions() {  # command...: instructions of one run under callgrind
    local out="$WORK/callgrind.$$.out"
    valgrind --tool=callgrind --callgrind-out-file="$out" "$@" > /dev/null 2>&1
    awk '/^summary:/ { print $2 }' "$out"
    rm -f "$out"
}

best_time() {  # command...: the best wall time of 5 runs, in seconds (to the ms)
    local best=999 t times="$WORK/time.$$.out" TIMEFORMAT=%3R
    for _ in 1 2 3 4 5; do
        { time "$@" > /dev/null 2>&1; } 2> "$times"
        t=$(tail -1 "$times")
        best=$(awk -v a="$best" -v b="$t" 'BEGIN { print (b < a) ? b : a }')
    done
    rm -f "$times"
    echo "$best"
}

row() {  # name kbps frames
    local name=$1 k=$2 frames=$3 ours="$WORK/$1_$2.qvx" vp8="$WORK/$1_$2.ivf"
    local qi vi qt vt
    qi=$(instructions "$QVXDEC" "$ours" /dev/null)
    vi=$(instructions vpxdec --threads=1 -o /dev/null "$vp8")
    # Ours as the harness runs it: the hook program, by bash -c.
    qt=$(best_time bash -c "$HOOK \"\$@\"" ours decode "$ours" /dev/null)
    vt=$(best_time vpxdec --threads=2 -o /dev/null "$vp8")
    awk -v n="$name" -v k="$k" -v f="$frames" -v qi="$qi" -v vi="$vi" -v qt="$qt" -v vt="$vt" 'BEGIN {
        printf "| %s @ %d | %d | %.1f | %.1f | %.2f | %.0f | %.0f | %.2f |\n",
            n, k, f, qi / 1e6, vi / 1e6, vi / qi, f / qt, f / vt, vt / qt }'
}

echo "| clip @ kbit/s | frames | quarv Minstr | vpxdec Minstr | instruction ratio | quarv fps | vpxdec fps | time ratio |"
echo "|---|--:|--:|--:|--:|--:|--:|--:|"
for clip in pan640 pan1280 screen640 cut640; do
    y4m="$CLIPS/$clip.y4m"
    [ -s "$y4m" ] || { echo "$0: $y4m is missing" >&2; exit 1; }
    frames=$(awk '{ print $6 }' "$CLIPS/$clip.info")
    for k in $(rates $clip); do
        make_files "$y4m" "$clip" "$k"
        row "$clip" "$k" "$frames"
    done
done

if [ "$LONG" -gt 0 ]; then
    # pan640 played forwards and backwards until N frames: no cut where the
    # loop turns, so both encoders see the same kind of motion throughout.
    long="$WORK/pan640_long$LONG.y4m"
    [ -s "$long" ] || python3 - "$CLIPS/pan640.y4m" "$long" "$LONG" <<'PY'
import sys
src, dst, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
data = open(src, 'rb').read()
header, rest = data.split(b'\n', 1)
fields = {f[:1]: f[1:] for f in header.split()}
size = 6 + int(fields[b'W']) * int(fields[b'H']) * 3 // 2  # 'FRAME\n' and a 4:2:0 picture
frames = [rest[at + 6:at + size] for at in range(0, len(rest), size)]
order = []
while len(order) < n:
    order += frames + frames[-2:0:-1]
with open(dst, 'wb') as out:
    out.write(header + b'\n')
    for f in order[:n]:
        out.write(b'FRAME\n' + f)
PY
    for k in $(rates pan640); do
        make_files "$long" "pan640_long$LONG" "$k"
        row "pan640_long$LONG" "$k" "$LONG"
    done
fi
