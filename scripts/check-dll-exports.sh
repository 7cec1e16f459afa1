#!/usr/bin/env bash
# Checks a built quarvmake.dll: a 32-bit PE whose export table holds exactly
# the decorated names outside tools resolve, and which needs no DLL beyond
# those every Windows has.
set -euo pipefail
dll=$1
objdump=i686-w64-mingw32-objdump
expected="QuarvMakeSetMaxCPUs _OzmTimerRead@0 _QuarvMake@52 _QuarvMakeAbort@4 _QuarvMakeClose@8 _QuarvMakeFlush@4 _QuarvMakePutVideo@20 _QuarvMakeSetSpeed@8"
[ -n "${2:-}" ] && expected="$expected $2"
fail=0
$objdump -f "$dll" | grep -q "file format pei-i386" || { echo "not a 32-bit PE: $dll"; fail=1; }
actual=$($objdump -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/\[/ && NR>1 {print $NF}' | sort | tr '\n' ' ')
want=$(echo $expected | tr ' ' '\n' | sort | tr '\n' ' ')
if [ "$actual" != "$want" ]; then echo "exports differ: got [$actual] want [$want]"; fail=1; fi
for dep in $($objdump -p "$dll" | awk '/DLL Name:/ {print tolower($3)}'); do
  case "$dep" in
    kernel32.dll|user32.dll|winmm.dll|msvcrt.dll|advapi32.dll|api-ms-win-*) ;;
    *) echo "unexpected dependency: $dep"; fail=1 ;;
  esac
done
[ $fail -eq 0 ] && echo "quarvmake.dll exports and dependencies as expected"
exit $fail
