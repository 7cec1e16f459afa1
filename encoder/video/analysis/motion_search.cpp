#include "encoder/video/analysis/motion_search.h"

#include "encoder/video/analysis/parallel_items.h"
#include "encoder/video/kernels/block_sad.h"
#include "encoder/video/kernels/row_sum_bound.h"

namespace {

// Larger than any SAD of an 8x8 block.
constexpr uint32_t kNoMatch = 134217727;

// The reference window of one block's search: the 8-sample row sums of
// every reference row the offsets reach, at every horizontal offset.
constexpr int kWindowRows = 2 * kMotionRange + 8;
constexpr int kWindowColumns = 32;  // 2 * kMotionRange + 1 offsets, padded to groups of 8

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
    uint16_t bounds[kWindowColumns];  // of the row being searched, by dx - dxMin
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

// Visits dx = 0..dxMax, then dxMin..-1 on row dy.
bool SearchRow(SearchState *s, int dy, int dxMin, int dxMax)
{
    for (int dx = 0; dx <= dxMax; ++dx) {
        if (TryOffset(s, dx, dy)) {
            return true;
        }
    }
    for (int dx = dxMin; dx < 0; ++dx) {
        if (TryOffset(s, dx, dy)) {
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

struct MotionJob {
    BlockRecord *records;
    const uint8_t *input;
    const uint8_t *reference;
    int width;
    int height;
    int range;
};

void MotionWorker(ParallelItems *items)
{
    const MotionJob &job = *static_cast<const MotionJob *>(items->context);
    const int blocksPerRow = job.width / 8;
    for (int32_t b = TakeItem(items); b >= 0; b = TakeItem(items)) {
        const int x = (b % blocksPerRow) * 8;
        const int y = (b / blocksPerRow) * 8;
        const MotionOffset offset = SearchBlockMotion(job.input, job.reference, job.width, job.height, x, y, job.range);
        job.records[b].motionX = static_cast<int8_t>(offset.x);
        job.records[b].motionY = static_cast<int8_t>(offset.y);
    }
}

}  // namespace

MotionOffset SearchBlockMotion(const uint8_t *input, const uint8_t *reference, int width, int height, int x, int y,
                               int range)
{
    range = Min(range, kMotionRange);
    const int dyMin = Max(-range, -y);
    const int dyMax = Min(range, height - 8 - y);
    const int dxMin = Max(-range, -x);
    const int dxMax = Min(range, width - 8 - x);
    SearchState s{input + y * width + x, reference, width, x, y, dxMin, kNoMatch, MotionOffset{0, 0}, {}, {}};
    uint16_t windowSums[kWindowRows][kWindowColumns] = {};
    for (int r = 0; r < 8; ++r) {
        EightSampleSums(s.block + r * width, 1, &s.blockRowSums[r]);
    }
    for (int r = 0; r < dyMax - dyMin + 8; ++r) {
        EightSampleSums(reference + (y + dyMin + r) * width + x + dxMin, dxMax - dxMin + 1, windowSums[r]);
    }
    auto searchRow = [&](int dy) {
        for (int group = 0; group * 8 <= dxMax - dxMin; ++group) {
            RowSumBounds8(s.blockRowSums, &windowSums[dy - dyMin][group * 8], kWindowColumns, &s.bounds[group * 8]);
        }
        return SearchRow(&s, dy, dxMin, dxMax);
    };
    for (int dy = 0; dy <= dyMax; ++dy) {
        if (searchRow(dy)) {
            return s.best;
        }
    }
    for (int dy = dyMin; dy < 0; ++dy) {
        if (searchRow(dy)) {
            return s.best;
        }
    }
    return s.best;
}

void SearchMotion(BlockRecord *records, const uint8_t *input, const uint8_t *reference, int width, int height,
                  int range)
{
    MotionJob job{records, input, reference, width, height, range};
    ParallelItems items{(width / 8) * (height / 8), 0, MotionWorker, &job};
    RunParallelItems(&items);
}
