// The run threshold walk with the SSE2 row scans inlined.
#include "dsp/x86/x86_forms.h"

#if defined(QUARV_X86_KERNELS)

#include "dsp/run_threshold_walk_steps.h"
#include "dsp/x86/byte_row64_sse2.h"
#include "dsp/x86/run_piece_row_sse2.h"

namespace {

// The walk templates call these static members by name, so any other row struct handed to them
// must keep the same names and signatures. Each member here forwards to its SSE2 routine.
struct Sse2Rows {
    static uint64_t BytesAtMost(const uint8_t row[kByteRowLength], int limit) { return BytesAtMostSse2(row, limit); }
    static uint64_t EqualNextBytes(const uint8_t row[kByteRowLength]) { return EqualNextBytesSse2(row); }
    static int SmallestByte(const uint8_t row[kByteRowLength]) { return SmallestByteSse2(row); }
    static void PrefixSpreads(const uint8_t values[kPieceRowLength], uint8_t spreads[kPieceRowLength]) {
        PrefixSpreadsSse2(values, spreads);
    }
    // Counts the leading spreads at most threshold. For example, spreads 0, 3, 9 against threshold
    // 5 give 2, and a row entirely within gives 16.
    static int PrefixesWithin(const uint8_t spreads[kPieceRowLength], int threshold) {
        return PrefixesWithinSse2(spreads, threshold);
    }
    static void BroadcastEach(const uint8_t values[kPieceRowLength], uint8_t rows[][kPieceRowLength]) {
        BroadcastEachSse2(values, rows);
    }
    // Each insertion keeps an ascending row ascending and drops its largest byte. For example,
    // inserting 3 into 2, 5, 7 gives 2, 3, 5.
    static void InsertIntoSortedRow(uint8_t row[kPieceRowLength], const uint8_t (*broadcasts)[kPieceRowLength],
                                    int count) {
        InsertIntoSortedRowSse2(row, broadcasts, count);
    }
};

}  // namespace

void StartRunThresholdWalkSse2(RunThresholdWalk *walk, const uint8_t sequence[kRunWalkLength]) {
    StartRunThresholdWalkWith<Sse2Rows>(walk, sequence);
}

int StepRunThresholdWalkSse2(RunThresholdWalk *walk, int threshold) {
    return StepRunThresholdWalkWith<Sse2Rows>(walk, threshold);
}

#endif  // QUARV_X86_KERNELS
