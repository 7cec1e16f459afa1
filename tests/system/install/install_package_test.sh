#!/usr/bin/env bash
# install_package_test.sh BUILD_DIR EXAMPLES_DIR WORK_DIR C_COMPILER VERSION
#
# 1. cmake --install into WORK_DIR/prefix; the libraries carry their soname.
# 2. Both examples built with pkg-config (and only LD_LIBRARY_PATH to find the
#    libraries) and with find_package against the prefix.
# 3. The encoding example of each build writes a clip with a sound track; the
#    other build's decoding example turns it into Y4M, which must equal the
#    installed qvxdec's Y4M byte for byte; the sound decodes to the expected
#    PCM length.
# 4. Ctrl-C (SIGINT) during a long encoding: exit status 130 and a shorter
#    file that decodes completely.
# 5. Each installed manual page renders without warnings and contains the
#    tool's --help text.
set -euo pipefail
build=$1 examples=$2 work=$3 cc=$4 version=$5
prefix=$work/prefix
fail() { echo "FAILED: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"

echo "== layout"
for f in include/quarvmake.h include/quarvdec.h lib/libquarvmake.so.$version lib/libquarvdec.so.$version \
         lib/pkgconfig/quarvmake.pc lib/pkgconfig/quarvdec.pc \
         lib/cmake/quarvmake/quarvmakeConfig.cmake lib/cmake/quarvdec/quarvdecConfig.cmake \
         bin/quarv bin/quarvmix bin/qvxdec bin/qvxinfo bin/ozm2exe bin/qvxconv \
         share/man/man1/quarv.1 share/man/man1/quarvmix.1 share/man/man1/qvxdec.1 share/man/man1/qvxinfo.1 \
         share/man/man1/ozm2exe.1 share/man/man1/qvxconv.1; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
# The player is built only where SDL2 is (scripts/setup.sh installs it).
for f in bin/qvxplay share/man/man1/qvxplay.1; do
  [ -f "$prefix/$f" ] || fail "$f is not installed: SDL2 is missing (install libsdl2-dev)"
done
major=${version%%.*}
for lib in quarvmake quarvdec; do
  [ "$(readlink "$prefix/lib/lib$lib.so")" = "lib$lib.so.$major" ] || fail "lib$lib.so does not name the soname link"
  readelf -d "$prefix/lib/lib$lib.so.$version" | grep -q "SONAME.*\[lib$lib.so.$major\]" || fail "lib$lib soname"
done
# Only the public functions leave the decoder library.
if nm -D --defined-only "$prefix/lib/libquarvdec.so" | awk '$2 == "T" {print $3}' | grep -v '^Qvx'; then
  fail "libquarvdec exports internal names"
fi

echo "== examples with pkg-config"
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
[ "$(pkg-config --modversion quarvmake)" = "$version" ] || fail "quarvmake.pc version"
mkdir -p "$work/pc"
"$cc" -std=c99 -Wall -Wextra -Werror "$examples/encode_frames.c" $(pkg-config --cflags --libs quarvmake) \
  -o "$work/pc/encode_frames"
"$cc" -std=c99 -Wall -Wextra -Werror "$examples/decode_to_y4m.c" $(pkg-config --cflags --libs quarvdec) \
  -o "$work/pc/decode_to_y4m"

echo "== examples with find_package"
cmake -S "$examples" -B "$work/cm" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_COMPILER="$cc" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/cm.log"
cmake --build "$work/cm" >>"$work/cm.log"

# The pkg-config programs find the libraries only through this path.
export LD_LIBRARY_PATH=$prefix/lib
cd "$work"

frames=24
pcm_bytes=$((frames * 22050 / 30 * 4))
for pair in pc:cm cm:pc; do
  enc=${pair%%:*} dec=${pair##*:}
  echo "== encoded by the $enc build, decoded by the $dec build"
  "$work/$enc/encode_frames" $enc.qvx $frames 2>/dev/null | tee $enc.txt
  grep -q "$frames of $frames frames" $enc.txt || fail "$enc encode_frames did not write every frame"
  "$work/$dec/decode_to_y4m" $enc.qvx $enc.y4m | tee $enc-dec.txt
  grep -q "$frames frames of 160x120, 1 audio tracks" $enc-dec.txt || fail "decode_to_y4m of $enc.qvx"
  "$prefix/bin/qvxdec" $enc.qvx $enc-ref.y4m $enc.wav >/dev/null
  cmp $enc.y4m $enc-ref.y4m || fail "decode_to_y4m and qvxdec differ on $enc.qvx"
  [ $(($(stat -c %s $enc.wav) - 44)) -eq $pcm_bytes ] || fail "$enc.wav does not hold $pcm_bytes PCM bytes"
done

echo "== Ctrl-C"
"$work/cm/encode_frames" long.qvx 5000 >long.txt 2>long.err &
pid=$!
for _ in $(seq 600); do
  grep -q "frame 3 of 5000" long.err && break
  kill -0 $pid 2>/dev/null || break
  sleep 0.05
done
kill -INT $pid
status=0
wait $pid || status=$?
cat long.txt
[ $status -eq 130 ] || fail "interrupted encode_frames exited with $status, not 130"
written=$(sed -n 's/^long.qvx: \([0-9]*\) of 5000 frames.*(interrupted)$/\1/p' long.txt)
[ -n "$written" ] && [ "$written" -ge 3 ] && [ "$written" -lt 5000 ] || fail "interrupted file has '$written' frames"
[ ! -e long.qvx.tmp ] || fail "the temporary file was left behind"
"$work/pc/decode_to_y4m" long.qvx long.y4m | grep -q "^long.y4m: $written frames" || fail "the shorter file does not decode"

echo "== manual pages"
if command -v groff >/dev/null; then
  for tool in quarv quarvmix qvxdec qvxinfo qvxplay ozm2exe qvxconv; do
    page=$prefix/share/man/man1/$tool.1
    warnings=$(LC_ALL=C groff -man -Tascii -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "$tool.1: $warnings"
    # Whitespace-folded rendering, one long line per paragraph.
    rendered=$(LC_ALL=C groff -man -Tascii -rLL=400n -P-cbu "$page" | tr -s ' \n\t' '   ')
    while IFS= read -r line; do
      line=$(printf '%s' "${line#usage: }" | tr -s ' \t' '  ' | sed 's/^ //; s/ $//')
      [ -z "$line" ] && continue
      case "$rendered" in
        *"$line"*) ;;
        *) fail "$tool.1 lacks the --help line: $line" ;;
      esac
    done < <("$prefix/bin/$tool" --help)
  done
else
  echo "groff missing: manual pages not rendered"
fi
echo "install package test passed"
