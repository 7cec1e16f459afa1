// Repetition symbols of the block-type streams: symbols 12..15 stand for 4,
// 8, 12 and 32 further copies of the previous value.
//
// n copies are spent greedily: above 32 a 32; 13..32 a 12; 9..12 an 8; 5..8
// a 4; four or fewer are sent as codes of the value itself. (32 copies are
// therefore 12 + 12 + 4 + 4 codes, not one 32: the rule is what the format
// counts with.) The table statistics fold repetitions by the same rule.
#pragma once

#include <cstdint>

#include "format/bits/bit_writer.h"
#include "format/video/symbol_codes.h"

constexpr int kFirstRepeatSymbol = 12;

// Copies a repeat symbol (12..15) stands for.
inline uint32_t RepeatSymbolCopies(int symbol) {
    static const uint8_t kCopies[4] = {4, 8, 12, 32};
    return kCopies[symbol - kFirstRepeatSymbol];
}

// The repeat symbol that spends the next copies of n, or -1 when the n
// (at most 4) copies go out as codes of the value itself.
inline int NextRepeatSymbol(uint32_t n) {
    if (n > 32) {
        return 15;
    }
    if (n >= 13) {
        return 14;
    }
    if (n >= 9) {
        return 13;
    }
    if (n >= 5) {
        return 12;
    }
    return -1;
}

// Spends n copies by the rule: repeat(symbol) per repeat symbol, then
// literal(k) once for the k (0..4) copies left.
template <typename Repeat, typename Literal>
void SpendRepetitions(uint32_t n, Repeat repeat, Literal literal) {
    for (int symbol = NextRepeatSymbol(n); symbol >= 0; symbol = NextRepeatSymbol(n)) {
        repeat(symbol);
        n -= RepeatSymbolCopies(symbol);
    }
    literal(n);
}

// Writes n copies of value (the previous value of the chunk).
void WriteRepetitions(BitWriter *writer, const SymbolCodes &codes, int value, uint32_t n);

// Statistics of a block-type stream: each value goes through this counter.
struct RepetitionCounter {
    int last;          // 0 at plane start
    uint32_t pending;  // repetitions of last not yet counted
};

// Counts value into histogram, holding back repetitions of the last value.
void CountRepeatedValue(RepetitionCounter *counter, uint32_t histogram[16], int value);

// Folds the held-back repetitions into histogram (at every block-row end).
void FoldRepetitions(RepetitionCounter *counter, uint32_t histogram[16]);
