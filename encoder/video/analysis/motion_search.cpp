#include "encoder/video/analysis/motion_search.h"

#include "encoder/video/analysis/parallel_items.h"
#include "encoder/video/kernels/block_sad.h"

namespace {

// Larger than any SAD of an 8x8 block.
constexpr uint32_t kNoMatch = 134217727;

struct SearchState {
    const uint8_t *block;  // the source block in the input plane
    const uint8_t *reference;
    int width;
    int x;
    int y;
    uint32_t bestSad;
    MotionOffset best;
};

// Tries offset (dx, dy). Returns true when the search may stop: an exact
// match at a horizontal offset that is a multiple of 4.
bool TryOffset(SearchState *s, int dx, int dy)
{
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
    const int dyMin = Max(-range, -y);
    const int dyMax = Min(range, height - 8 - y);
    const int dxMin = Max(-range, -x);
    const int dxMax = Min(range, width - 8 - x);
    SearchState s{input + y * width + x, reference, width, x, y, kNoMatch, MotionOffset{0, 0}};
    for (int dy = 0; dy <= dyMax; ++dy) {
        if (SearchRow(&s, dy, dxMin, dxMax)) {
            return s.best;
        }
    }
    for (int dy = dyMin; dy < 0; ++dy) {
        if (SearchRow(&s, dy, dxMin, dxMax)) {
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
