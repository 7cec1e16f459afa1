/*
 * Gives the plain form of the run threshold walk. PlainRows forwards each row operation that
 * run_threshold_walk_steps.h asks for to its plain function. The start and step templates are then
 * made over PlainRows, so every row scan of a step is inlined into one plain kernel.
 * RunWalkSmoothed rebuilds the smoothed sequence from the starts, lengths and medians that the
 * last step left.
 */
#include "dsp/run_threshold_walk.h"

#include <cstring>

#include "dsp/bit_scan64.h"
#include "dsp/byte_row64.h"
#include "dsp/run_piece_row.h"
#include "dsp/run_threshold_walk_steps.h"

namespace {

struct PlainRows {
    static uint64_t BytesAtMost(const uint8_t row[kByteRowLength], int limit) { return BytesAtMostPlain(row, limit); }
    static uint64_t EqualNextBytes(const uint8_t row[kByteRowLength]) { return EqualNextBytesPlain(row); }
    static int SmallestByte(const uint8_t row[kByteRowLength]) { return SmallestBytePlain(row); }
    static void PrefixSpreads(const uint8_t values[kPieceRowLength], uint8_t spreads[kPieceRowLength]) {
        PrefixSpreadsPlain(values, spreads);
    }
    static int PrefixesWithin(const uint8_t spreads[kPieceRowLength], int threshold) {
        return PrefixesWithinPlain(spreads, threshold);
    }
    static void BroadcastEach(const uint8_t values[kPieceRowLength], uint8_t rows[][kPieceRowLength]) {
        BroadcastEachPlain(values, rows);
    }
    static void InsertIntoSortedRow(uint8_t row[kPieceRowLength], const uint8_t (*broadcasts)[kPieceRowLength],
                                    int count) {
        InsertIntoSortedRowPlain(row, broadcasts, count);
    }
};

}  // namespace

void StartRunThresholdWalkPlain(RunThresholdWalk *walk, const uint8_t sequence[kRunWalkLength]) {
    StartRunThresholdWalkWith<PlainRows>(walk, sequence);
}

int StepRunThresholdWalkPlain(RunThresholdWalk *walk, int threshold) {
    return StepRunThresholdWalkWith<PlainRows>(walk, threshold);
}

void RunWalkSmoothed(const RunThresholdWalk &walk, uint8_t smoothed[kRunWalkLength]) {
    // rest &= rest - 1 clears the lowest set bit, so the pieces are filled left to right. For
    // example, with starts holding bits 0 and 5, positions 0..4 get median[0], then length[5]
    // values from 5 get median[5].
    for (uint64_t rest = walk.starts; rest != 0; rest &= rest - 1) {
        const int start = LowestSetBit(rest);
        memset(smoothed + start, walk.median[start], walk.length[start]);
    }
}
