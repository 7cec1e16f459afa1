/*
 * Writes and counts repetitions by the one greedy rule of SpendRepetitions, so the histograms
 * match the written symbols.
 */
#include "format/video/repetition_coding.h"

void WriteRepetitions(BitWriter *writer, const SymbolCodes &codes, int value, uint32_t n) {
    SpendRepetitions(
        n, [&](int symbol) { PutSymbol(writer, codes, symbol); },
        [&](uint32_t copies) {
            for (; copies > 0; --copies) {
                PutSymbol(writer, codes, value);
            }
        });
}

void CountRepeatedValue(RepetitionCounter *counter, uint32_t histogram[16], int value) {
    // A repeat only grows pending; a new value first folds the pending copies of the previous one.
    if (value == counter->last) {
        ++counter->pending;
        return;
    }
    FoldRepetitions(counter, histogram);
    ++histogram[value];
    counter->last = value;
}

void FoldRepetitions(RepetitionCounter *counter, uint32_t histogram[16]) {
    // Example: 7 pending copies count one symbol 12 and 3 copies of last.
    SpendRepetitions(
        counter->pending, [&](int symbol) { ++histogram[symbol]; },
        [&](uint32_t copies) { histogram[counter->last] += copies; });
    counter->pending = 0;
}
