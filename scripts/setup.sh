#!/usr/bin/env bash
# Installs everything the builds and tests need on a fresh Debian machine.
# Safe to run again: apt skips what is already there.
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
# The layering check and the table generators are Python scripts.
command -v python3 >/dev/null || need+=(python3)
# The style check runs the formatter.
command -v clang-format >/dev/null || need+=(clang-format)
command -v i686-w64-mingw32-g++ >/dev/null || need+=(g++-mingw-w64-i686 binutils-mingw-w64-i686)
command -v x86_64-w64-mingw32-g++ >/dev/null || need+=(g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64)
command -v xdpyinfo >/dev/null || need+=(x11-utils)
command -v Xvfb >/dev/null || need+=(xvfb)
command -v import >/dev/null || need+=(imagemagick)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
# The Linux player draws and sounds through SDL2.
dpkg -s libsdl2-dev >/dev/null 2>&1 || need+=(libsdl2-dev)
# qvxinfo --chart writes its PNG through libpng.
dpkg -s libpng-dev >/dev/null 2>&1 || need+=(libpng-dev)
# The converter writes JPEG, TIFF and GIF pictures through Debian's libraries.
dpkg -s libjpeg62-turbo-dev >/dev/null 2>&1 || need+=(libjpeg62-turbo-dev)
dpkg -s libtiff-dev >/dev/null 2>&1 || need+=(libtiff-dev)
dpkg -s libgif-dev >/dev/null 2>&1 || need+=(libgif-dev)
command -v clang >/dev/null || need+=(clang)
dpkg -s libclang-rt-14-dev >/dev/null 2>&1 || need+=(libclang-rt-14-dev)
# The 32-bit Linux build (g++ -m32) runs through the user-mode emulator, so it
# needs no kernel support for 32-bit programs and no machine-wide registration.
dpkg -s g++-multilib >/dev/null 2>&1 || need+=(g++-multilib)
command -v qemu-i386-static >/dev/null || need+=(qemu-user-static)
# Debian's wine package is satisfied by wine32 alone; the 64-bit loader, which
# machines without 32-bit execution run the Windows tests with, is wine64.
wine_ok=1
command -v wine >/dev/null || wine_ok=0
dpkg -s wine32:i386 >/dev/null 2>&1 || wine_ok=0
dpkg -s wine64 >/dev/null 2>&1 || wine_ok=0

if [ ${#need[@]} -gt 0 ] || [ $wine_ok -eq 0 ]; then
  if [ $wine_ok -eq 0 ]; then
    $SUDO dpkg --add-architecture i386
    need+=(wine wine32:i386 wine64)
  fi
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${need[@]}"
fi
