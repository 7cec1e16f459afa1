#!/usr/bin/env bash
# The harness's hook program: called as the harness calls it (through
# `bash -c`), its encode writes what the wrapper script's settings make and
# its decode writes what qvxdec writes; a malformed call is refused.
#
#   bench_hook_test.sh HOOK BUILD_DIR
set -euo pipefail
hook=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# A small moving clip, 4:2:0, three frames.
python3 - "$work/clip.y4m" <<'PY'
import sys
w, h = 48, 32
with open(sys.argv[1], "wb") as f:
    f.write(b"YUV4MPEG2 W48 H32 F30:1 Ip A1:1 C420jpeg\n")
    for t in range(3):
        f.write(b"FRAME\n")
        f.write(bytes((x * 5 + y * 3 + t * 7) % 256 for y in range(h) for x in range(w)))
        f.write(bytes((x * 9 + t * 11) % 256 for y in range(h // 2) for x in range(w // 2)))
        f.write(bytes((y * 13 + 40) % 256 for y in range(h // 2) for x in range(w // 2)))
PY

unset QUARV_BUILD
BENCH_Y4M="$work/clip.y4m" bash -c "$hook \"\$@\"" ours encode "$work/clip.bgra" 48 32 30 1 3 20000 "$work/out.bin" ||
  fail "the hook's encode"
"$build/tools/quarv/quarv" "$work/clip.y4m" "$work/direct.qvx" /d20000 /p8 /l-1 /o >/dev/null
cmp "$work/out.bin" "$work/direct.qvx" || fail "the hook's encode differs from quarv with the wrapper's settings"

bash -c "$hook \"\$@\"" ours decode "$work/out.bin" "$work/hook.y4m" || fail "the hook's decode"
"$build/tools/qvxdec/qvxdec" "$work/out.bin" "$work/direct.y4m" --quiet
cmp "$work/hook.y4m" "$work/direct.y4m" || fail "the hook's decode differs from qvxdec's"

status=0
"$hook" decode "$work/out.bin" 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "a decode without an output name gave exit $status, not 2"
echo "bench hook: encode and decode as the wrapper and qvxdec"
