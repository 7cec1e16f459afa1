// Rows of 16 bytes that hold what a run piece needs of the (at most 16)
// values from its start: the spread of every prefix, and the values taken
// so far in ascending order. A piece's length at a threshold is then the
// count of prefix spreads within it, and growing the piece inserts only its
// new values into the sorted row. The smoothed sequence is kept in rows too:
// a piece fills the row at its start with its median.
//
// These are the plain forms, the reference: the SSE2 forms
// (dsp/x86/run_piece_row_sse2.h) must give the same bytes. The run threshold
// walk is written once over its row operations and made in both forms
// (run_threshold_walk_steps.h), so that the table chooses between them.
#pragma once

#include <cstdint>
#include <cstring>

constexpr int kPieceRowLength = 16;

// spreads[j] = max - min of values[0..j].
inline void PrefixSpreadsPlain(const uint8_t values[kPieceRowLength], uint8_t spreads[kPieceRowLength]) {
    int low = values[0], high = values[0];
    for (int j = 0; j < kPieceRowLength; ++j) {
        low = values[j] < low ? values[j] : low;
        high = values[j] > high ? values[j] : high;
        spreads[j] = static_cast<uint8_t>(high - low);
    }
}

// The number of leading prefix spreads that are at most threshold (0..255):
// spreads never fall along a row, so this is the longest prefix within it.
inline int PrefixesWithinPlain(const uint8_t spreads[kPieceRowLength], int threshold) {
    int count = 0;
    while (count < kPieceRowLength && spreads[count] <= threshold) {
        ++count;
    }
    return count;
}

// Sets all 16 bytes of row to value: a piece's lanes and as many after it,
// which the next piece's fill sets right, or which are put back after the
// last piece.
inline void FillRow(uint8_t row[kPieceRowLength], uint8_t value) {
    const uint64_t lanes = value * uint64_t{0x0101010101010101};
    memcpy(row, &lanes, sizeof lanes);
    memcpy(row + sizeof lanes, &lanes, sizeof lanes);
}

// rows[i] holds values[i] in every lane: the form in which a value is
// inserted into sorted rows, made once per sequence position instead of at
// every insertion.
inline void BroadcastEachPlain(const uint8_t values[kPieceRowLength], uint8_t rows[][kPieceRowLength]) {
    for (int i = 0; i < kPieceRowLength; ++i) {
        memset(rows[i], values[i], kPieceRowLength);
    }
}

// row holds some values ascending, then 255 in every lane after them;
// inserts each of count values, given as broadcast rows (BroadcastEachPlain, at
// 16-byte aligned addresses), so that it stays so (a 16th value ends the
// row). Lane j of the new row is the larger of old lane j - 1 and the
// smaller of old lane j and the value: the values below the new one stay,
// it takes the first lane above them, and the rest move up one lane.
inline void InsertIntoSortedRowPlain(uint8_t row[kPieceRowLength], const uint8_t (*broadcasts)[kPieceRowLength],
                                     int count) {
    for (int i = 0; i < count; ++i) {
        const uint8_t value = broadcasts[i][0];
        uint8_t below = 0;
        for (int j = 0; j < kPieceRowLength; ++j) {
            const uint8_t old = row[j];
            const uint8_t kept = old < value ? old : value;
            row[j] = below > kept ? below : kept;
            below = old;
        }
    }
}
