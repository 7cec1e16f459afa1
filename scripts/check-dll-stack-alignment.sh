#!/usr/bin/env bash
# Checks a built 32-bit quarvmake.dll for callers that keep the stack only
# 4-byte aligned (32-bit Windows programs from other compilers may): a
# function that does not realign its frame must not make an aligned vector
# access (movaps, movdqa, or a legacy SSE operation with a 16-byte memory
# operand) to a stack slot, which would fault on such a caller's stack.
#   check-dll-stack-alignment.sh quarvmake.dll
set -euo pipefail
dll=$1
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
$objdump -f "$dll" | grep -q "file format pei-i386" || { echo "not a 32-bit PE: $dll"; exit 1; }

$objdump -d --no-show-raw-insn "$dll" | awk '
  function report_function() {
    if (name != "" && !realigned && first_fault != "") {
      print "no stack realignment in " name ", yet: " first_fault
      faults++
    }
  }
  # Aligned whatever the encoding.
  function aligned_move(m) { return m ~ /^v?mov(aps|apd|dqa|dqa32|dqa64|ntps|ntpd|ntdq|ntdqa)$/ }
  # Legacy (non-VEX) SSE forms whose memory operand may be unaligned: moves
  # of unaligned or partial data, scalar arithmetic, conversions, comparisons
  # of scalars, lane inserts and extracts, widening loads of 8 bytes or less.
  function unaligned_legacy(m) {
    return m ~ /^(movups|movupd|movdqu|lddqu|movss|movsd|movd|movq|movlps|movhps|movlpd|movhpd|movddup)$/ ||
           m ~ /^(add|sub|mul|div|min|max|sqrt|rcp|rsqrt|round|cmp[a-z]*)s[sd]$/ ||
           m ~ /^(cvt|ucomis|comis|pinsr|pextr|extractps|insertps|pmovsx|pmovzx)/
  }
  /^[0-9a-f]+ <.*>:$/ {
    report_function()
    name = $2; realigned = 0; first_fault = ""
    next
  }
  /^ *[0-9a-f]+:\t/ {
    text = $0; sub(/^ *[0-9a-f]+:\t/, "", text)
    mnemonic = text; sub(/[ \t].*/, "", mnemonic)
    if (text ~ /and +\$0xff+[0-9a-f]0,%esp/) realigned = 1
    if (text !~ /\(%e[sb]p/) next           # not a stack slot
    if (text !~ /%[xy]mm/) next              # not a vector operation
    if (aligned_move(mnemonic) || (mnemonic !~ /^v/ && !unaligned_legacy(mnemonic))) {
      if (first_fault == "") first_fault = text
    }
  }
  END {
    report_function()
    if (faults) { print faults " function(s) need a 16-byte aligned stack"; exit 1 }
    print "no function of the DLL needs an aligned stack without realigning it"
  }'
