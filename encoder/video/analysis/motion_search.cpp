#include "encoder/video/analysis/motion_search.h"

#include <cstring>

#include "dsp/dsp_kernels.h"
#include "dsp/row_sum_bound.h"
#include "encoder/platform/allocator.h"
#include "encoder/video/analysis/parallel_items.h"

namespace {

// Larger than any SAD of an 8x8 block.
constexpr uint32_t kNoMatch = 134217727;

// Bounds are worked out 8 offsets at a time: 2 * kMotionRange + 1 offsets
// padded to 32.
constexpr int kBoundColumns = 32;

// The reference plane's 8-sample row sums, sums[y * width + x] for the
// window at (x, y), made once per plane and shared by every block's search.
// Windows that would leave the plane hold 0, and kRowSumPadding entries
// after the plane let a group of 8 bounds be read anywhere a search reaches.
constexpr int kRowSumPadding = kBoundColumns;

void FillRowSums(const uint8_t *reference, int width, int height, uint16_t *sums) {
    for (int y = 0; y < height; ++y) {
        uint16_t *row = sums + y * width;
        EightSampleSums(reference + y * width, width - 7, row);
        memset(row + width - 7, 0, 7 * sizeof row[0]);
    }
    memset(sums + width * height, 0, kRowSumPadding * sizeof sums[0]);
}

int Max(int a, int b) { return a > b ? a : b; }
int Min(int a, int b) { return a < b ? a : b; }

// The offsets a block may take: within range and keeping the displaced block
// inside the plane.
struct SearchWindow {
    int dxMin, dxMax, dyMin, dyMax;
};

SearchWindow WindowOf(int width, int height, int x, int y, int range) {
    range = Min(range, kMotionRange);
    return SearchWindow{Max(-range, -x), Min(range, width - 8 - x), Max(-range, -y), Min(range, height - 8 - y)};
}

// Calls searchRow(dy) for dy = 0..dyMax, then dyMin..-1, until it returns
// true (the search may stop).
template <typename SearchRow>
void VisitRows(const SearchWindow &w, SearchRow searchRow) {
    for (int dy = 0; dy <= w.dyMax; ++dy) {
        if (searchRow(dy)) {
            return;
        }
    }
    for (int dy = w.dyMin; dy < 0; ++dy) {
        if (searchRow(dy)) {
            return;
        }
    }
}

using MotionRowSearch = int (*)(const MotionRow &row, uint32_t *bestSad);

// The search of the block at (x, y), a row of offsets at a time. The
// reference's row sums may be null (no room for them): every offset is then
// measured, and the same offset found.
MotionOffset SearchBlock(MotionRowSearch searchRow, const uint8_t *input, const uint8_t *reference,
                         const uint16_t *referenceRowSums, int width, int height, int x, int y, int range) {
    const SearchWindow w = WindowOf(width, height, x, y, range);
    uint16_t blockRowSums[8];
    MotionRow row{input + y * width + x, width,   nullptr, reference + width * height, blockRowSums, nullptr,
                  w.dxMax - w.dxMin + 1, -w.dxMin};
    for (int r = 0; r < 8; ++r) {
        EightSampleSums(row.block + r * width, 1, &blockRowSums[r]);
    }
    uint32_t bestSad = kNoMatch;
    MotionOffset best{0, 0};
    VisitRows(w, [&](int dy) {
        const ptrdiff_t first = (y + dy) * width + x + w.dxMin;
        row.reference = reference + first;
        row.windowRowSums = referenceRowSums != nullptr ? referenceRowSums + first : nullptr;
        const int found = searchRow(row, &bestSad);
        if (found >= 0) {
            best = MotionOffset{w.dxMin + found, dy};
        }
        // Nothing replaces a SAD of 0.
        return bestSad == 0;
    });
    return best;
}

struct MotionJob {
    MotionRowSearch searchRow;
    BlockRecord *records;
    const uint8_t *input;
    const uint8_t *reference;
    const uint16_t *referenceRowSums;
    int width;
    int height;
    int range;
};

void MotionWorker(ParallelItems *items) {
    const MotionJob &job = *static_cast<const MotionJob *>(items->context);
    const int blocksPerRow = job.width / 8;
    for (int32_t b = TakeItem(items); b >= 0; b = TakeItem(items)) {
        const int x = (b % blocksPerRow) * 8;
        const int y = (b / blocksPerRow) * 8;
        const MotionOffset offset = SearchBlock(job.searchRow, job.input, job.reference, job.referenceRowSums,
                                                job.width, job.height, x, y, job.range);
        job.records[b].motionX = static_cast<int8_t>(offset.x);
        job.records[b].motionY = static_cast<int8_t>(offset.y);
    }
}

// The row sums of reference in the library's memory, or null when there is
// no room for them (the search is then slower but finds the same offsets).
uint16_t *MakeRowSums(const uint8_t *reference, int width, int height) {
    const uint64_t bytes =
        (uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height) + kRowSumPadding) * sizeof(uint16_t);
    auto *sums = bytes < 0xFFFFFF00u ? static_cast<uint16_t *>(AlignedAlloc(static_cast<uint32_t>(bytes))) : nullptr;
    if (sums != nullptr) {
        FillRowSums(reference, width, height, sums);
    }
    return sums;
}

MotionOffset SearchOneBlock(MotionRowSearch searchRow, const uint8_t *input, const uint8_t *reference, int width,
                            int height, int x, int y, int range) {
    uint16_t *sums = MakeRowSums(reference, width, height);
    const MotionOffset offset = SearchBlock(searchRow, input, reference, sums, width, height, x, y, range);
    AlignedFree(sums);
    return offset;
}

void RunMotionJob(MotionRowSearch searchRow, BlockRecord *records, const uint8_t *input, const uint8_t *reference,
                  int width, int height, int range) {
    uint16_t *sums = MakeRowSums(reference, width, height);
    MotionJob job{searchRow, records, input, reference, sums, width, height, range};
    ParallelItems items{(width / 8) * (height / 8), 0, MotionWorker, &job};
    RunParallelItems(&items);
    AlignedFree(sums);
}

}  // namespace

MotionOffset SearchBlockMotion(const uint8_t *input, const uint8_t *reference, int width, int height, int x, int y,
                               int range) {
    return SearchOneBlock(Dsp().searchMotionRow, input, reference, width, height, x, y, range);
}

MotionOffset SearchBlockMotionWithBounds(const uint8_t *input, const uint8_t *reference, int width, int height, int x,
                                         int y, int range) {
    return SearchOneBlock(SearchMotionRowPlain, input, reference, width, height, x, y, range);
}

void SearchMotion(BlockRecord *records, const uint8_t *input, const uint8_t *reference, int width, int height,
                  int range) {
    RunMotionJob(Dsp().searchMotionRow, records, input, reference, width, height, range);
}

void SearchMotionWithBounds(BlockRecord *records, const uint8_t *input, const uint8_t *reference, int width, int height,
                            int range) {
    RunMotionJob(SearchMotionRowPlain, records, input, reference, width, height, range);
}
