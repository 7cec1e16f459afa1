// The 16 prefix code tables of the value streams.
//
// Table t gives code position k (0..15) a code of kCodeLengths[t][k] bits
// (1..7, never decreasing along k) whose bits are the low bits of
// kCodeWords[t][k], written least significant bit first. In that order every
// table is a complete prefix code. Table 0 codes every position as its own
// 4-bit value.
#pragma once

#include <cstdint>

constexpr int kCodeTableCount = 16;
constexpr int kCodeSymbolCount = 16;
constexpr int kLongestCode = 7;
// Colours have a table per high nibble of the previous colour (0 at a plane's
// start) for their own high nibble.
constexpr int kColorContexts = 16;

extern const uint8_t kCodeLengths[kCodeTableCount][kCodeSymbolCount];
extern const uint8_t kCodeWords[kCodeTableCount][kCodeSymbolCount];
