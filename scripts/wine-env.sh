# Sourced by the test scripts: a private Wine prefix and a virtual display,
# so that Windows programs of a cross build run headless.
#   QUARV_WINE_BUILD  the cross build whose tests Wine can run here:
#                     build-win32 where 32-bit programs run, else build-win64
#                     (some virtual machines cannot execute 32-bit code at all).
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ -n "${QUARV_WINE_BUILD:-}" ]; then
  echo "Wine tests run $QUARV_WINE_BUILD, as QUARV_WINE_BUILD asks." >&2
elif /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  export QUARV_WINE_BUILD=build-win32
  echo "Wine tests run build-win32, the 32-bit deliverables: this machine executes 32-bit programs." >&2
else
  export QUARV_WINE_BUILD=build-win64
  echo "Wine tests run build-win64 (cmake/mingw-x86_64.cmake, wine64): this machine cannot execute" \
       "32-bit programs. The 32-bit deliverables are still built and checked statically." >&2
fi
if [ "$QUARV_WINE_BUILD" = build-win32 ]; then
  export WINEARCH=win32
  export WINEPREFIX="${WINEPREFIX:-$PWD/build-win32/wineprefix}"
  QUARV_WINE=wine
else
  export WINEARCH=win64
  export WINEPREFIX="${WINEPREFIX:-$PWD/build-win64/wineprefix}"
  QUARV_WINE=/usr/lib/wine/wine64
  command -v "$QUARV_WINE" >/dev/null || QUARV_WINE=wine64
fi
export QUARV_WINE
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:97
  if ! xdpyinfo -display "$DISPLAY" >/dev/null 2>&1; then
    Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    for _ in $(seq 50); do xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 && break; sleep 0.1; done
  fi
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  "$QUARV_WINE" wineboot -i >/dev/null 2>&1 || true
  wineserver -w 2>/dev/null || true
fi
