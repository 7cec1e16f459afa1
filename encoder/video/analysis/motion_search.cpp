#include "encoder/video/analysis/motion_search.h"

#include <cstring>

#include "encoder/api/allocator.h"
#include "encoder/video/analysis/parallel_items.h"
#include "dsp/block_sad.h"
#include "dsp/x86/motion_sad_row_x86.h"
#include "dsp/row_sum_bound.h"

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

void FillRowSums(const uint8_t *reference, int width, int height, uint16_t *sums)
{
    for (int y = 0; y < height; ++y) {
        uint16_t *row = sums + y * width;
        EightSampleSums(reference + y * width, width - 7, row);
        memset(row + width - 7, 0, 7 * sizeof row[0]);
    }
    memset(sums + width * height, 0, kRowSumPadding * sizeof sums[0]);
}

struct SearchState {
    const uint8_t *block;  // the source block in the input plane
    const uint8_t *reference;
    int width;
    int x;
    int y;
    int dxMin;
    uint32_t bestSad;
    MotionOffset best;
    uint16_t blockRowSums[8];
    uint16_t bounds[kBoundColumns];  // of the row being searched, by dx - dxMin
};

// Tries offset (dx, dy). Returns true when the search may stop: an exact
// match at a horizontal offset that is a multiple of 4. An offset whose
// row-sum bound already reaches the best SAD cannot be better and is not
// measured.
bool TryOffset(SearchState *s, int dx, int dy)
{
    if (s->bounds[dx - s->dxMin] >= s->bestSad) {
        return false;
    }
    const uint8_t *candidate = s->reference + (s->y + dy) * s->width + (s->x + dx);
    const uint32_t sad = Sad8x8Bounded(s->block, s->width, candidate, s->width, s->bestSad);
    if (sad >= s->bestSad) {
        return false;
    }
    s->bestSad = sad;
    s->best = MotionOffset{dx, dy};
    return sad == 0 && dx % 4 == 0;
}

// Tries the offsets of row dy whose bits are set in candidates (bit i is
// dx = dxMin + i), lowest first.
bool TryCandidates(SearchState *s, int dy, uint32_t candidates)
{
    for (; candidates != 0; candidates &= candidates - 1) {
        if (TryOffset(s, s->dxMin + __builtin_ctz(candidates), dy)) {
            return true;
        }
    }
    return false;
}

int Max(int a, int b)
{
    return a > b ? a : b;
}
int Min(int a, int b)
{
    return a < b ? a : b;
}

// The offsets a block may take: within range and keeping the displaced block
// inside the plane.
struct SearchWindow {
    int dxMin, dxMax, dyMin, dyMax;
};

SearchWindow WindowOf(int width, int height, int x, int y, int range)
{
    range = Min(range, kMotionRange);
    return SearchWindow{Max(-range, -x), Min(range, width - 8 - x), Max(-range, -y), Min(range, height - 8 - y)};
}

// Calls searchRow(dy) for dy = 0..dyMax, then dyMin..-1, until it returns
// true (the search may stop).
template <typename SearchRow>
void VisitRows(const SearchWindow &w, SearchRow searchRow)
{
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

struct MotionJob {
    BlockRecord *records;
    const uint8_t *input;
    const uint8_t *reference;
    const uint16_t *referenceRowSums;  // null: no bounds, every offset is measured
    MotionSadRowKernel sadRow;         // non-null: SearchEveryOffset instead of bounds
    int width;
    int height;
    int range;
};

MotionOffset SearchWithRowSums(const uint8_t *input, const uint8_t *reference, const uint16_t *referenceRowSums,
                               int width, int height, int x, int y, int range);
MotionOffset SearchEveryOffset(MotionSadRowKernel sadRow, const uint8_t *input, const uint8_t *reference, int width,
                               int height, int x, int y, int range);

void MotionWorker(ParallelItems *items)
{
    const MotionJob &job = *static_cast<const MotionJob *>(items->context);
    const int blocksPerRow = job.width / 8;
    for (int32_t b = TakeItem(items); b >= 0; b = TakeItem(items)) {
        const int x = (b % blocksPerRow) * 8;
        const int y = (b / blocksPerRow) * 8;
        const MotionOffset offset =
            job.sadRow ? SearchEveryOffset(job.sadRow, job.input, job.reference, job.width, job.height, x, y, job.range)
                       : SearchWithRowSums(job.input, job.reference, job.referenceRowSums, job.width, job.height, x, y,
                                           job.range);
        job.records[b].motionX = static_cast<int8_t>(offset.x);
        job.records[b].motionY = static_cast<int8_t>(offset.y);
    }
}

MotionOffset SearchWithRowSums(const uint8_t *input, const uint8_t *reference, const uint16_t *referenceRowSums,
                               int width, int height, int x, int y, int range)
{
    const SearchWindow w = WindowOf(width, height, x, y, range);
    SearchState s{input + y * width + x, reference, width, x, y, w.dxMin, kNoMatch, MotionOffset{0, 0}, {}, {}};
    for (int r = 0; r < 8; ++r) {
        EightSampleSums(s.block + r * width, 1, &s.blockRowSums[r]);
    }
    // Offsets whose bound reaches the best SAD at the start of their row are
    // dropped at once; the others are checked again as the best falls.
    // dx = 0..dxMax go first, then dxMin..-1.
    const int offsets = w.dxMax - w.dxMin + 1;
    const int groups = (offsets + 7) / 8;
    const uint32_t inRange = offsets == 32 ? ~0u : (1u << offsets) - 1;
    const uint32_t nonNegative = inRange >> -w.dxMin << -w.dxMin;
    VisitRows(w, [&](int dy) {
        uint32_t candidates = inRange;
        if (referenceRowSums != nullptr) {
            candidates &= RowSumBounds(s.blockRowSums, referenceRowSums + (y + dy) * width + x + w.dxMin, width,
                                       groups, s.bestSad, s.bounds);
        }
        return TryCandidates(&s, dy, candidates & nonNegative) || TryCandidates(&s, dy, candidates & ~nonNegative);
    });
    return s.best;
}

// Where every offset's SAD is cheap to have (a MotionSadRow form), each
// row of offsets is measured whole and only a row holding a new best is
// looked at offset by offset. The offset found is the first in visiting
// order with the smallest SAD, as with the bounded search: a zero SAD ends
// the search, since nothing can then replace the best.
MotionOffset SearchEveryOffset(MotionSadRowKernel sadRow, const uint8_t *input, const uint8_t *reference, int width,
                               int height, int x, int y, int range)
{
    const SearchWindow w = WindowOf(width, height, x, y, range);
    const uint8_t *block = input + y * width + x;
    const uint8_t *referenceEnd = reference + width * height;
    uint32_t bestSad = 0xFFFFFFFFu;
    MotionOffset best{0, 0};
    uint16_t sads[kBoundColumns];
    auto take = [&](int dx, int dy) {
        if (sads[dx - w.dxMin] < bestSad) {
            bestSad = sads[dx - w.dxMin];
            best = MotionOffset{dx, dy};
        }
    };
    VisitRows(w, [&](int dy) {
        const uint32_t rowBest = sadRow(block, width, reference + (y + dy) * width + x + w.dxMin, width, referenceEnd,
                                        w.dxMax - w.dxMin + 1, sads);
        if (rowBest < bestSad) {
            for (int dx = 0; dx <= w.dxMax; ++dx) take(dx, dy);
            for (int dx = w.dxMin; dx < 0; ++dx) take(dx, dy);
        }
        return bestSad == 0;
    });
    return best;
}

// The row sums of reference in the library's memory, or null when there is
// no room for them (the search is then slower but finds the same offsets).
uint16_t *MakeRowSums(const uint8_t *reference, int width, int height)
{
    const uint64_t bytes = (uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height) + kRowSumPadding) *
                           sizeof(uint16_t);
    auto *sums = bytes < 0xFFFFFF00u ? static_cast<uint16_t *>(AlignedAlloc(static_cast<uint32_t>(bytes))) : nullptr;
    if (sums != nullptr) {
        FillRowSums(reference, width, height, sums);
    }
    return sums;
}

}  // namespace

MotionOffset SearchBlockMotion(const uint8_t *input, const uint8_t *reference, int width, int height, int x, int y,
                               int range)
{
    if (const MotionSadRowKernel sadRow = FastestMotionSadRow()) {
        return SearchEveryOffset(sadRow, input, reference, width, height, x, y, range);
    }
    return SearchBlockMotionWithBounds(input, reference, width, height, x, y, range);
}

MotionOffset SearchBlockMotionWithBounds(const uint8_t *input, const uint8_t *reference, int width, int height, int x,
                                         int y, int range)
{
    uint16_t *sums = MakeRowSums(reference, width, height);
    const MotionOffset offset = SearchWithRowSums(input, reference, sums, width, height, x, y, range);
    AlignedFree(sums);
    return offset;
}

namespace {

void RunMotionJob(BlockRecord *records, const uint8_t *input, const uint8_t *reference, int width, int height,
                  int range, MotionSadRowKernel sadRow)
{
    uint16_t *sums = sadRow ? nullptr : MakeRowSums(reference, width, height);
    MotionJob job{records, input, reference, sums, sadRow, width, height, range};
    ParallelItems items{(width / 8) * (height / 8), 0, MotionWorker, &job};
    RunParallelItems(&items);
    AlignedFree(sums);
}

}  // namespace

void SearchMotion(BlockRecord *records, const uint8_t *input, const uint8_t *reference, int width, int height,
                  int range)
{
    RunMotionJob(records, input, reference, width, height, range, FastestMotionSadRow());
}

void SearchMotionWithBounds(BlockRecord *records, const uint8_t *input, const uint8_t *reference, int width,
                            int height, int range)
{
    RunMotionJob(records, input, reference, width, height, range, nullptr);
}
