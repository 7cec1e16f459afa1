/*
 * Holds promotions in an array binary heap with children at 2i+1 and 2i+2. Push sifts the new
 * entry up. Pop moves the last entry to the root and sifts it down.
 */
#include "encoder/video/analysis/promotion_queue.h"

#include "encoder/platform/allocator.h"

namespace {
constexpr uint32_t kMinNodes = 512;

bool Before(const Promotion &a, const Promotion &b) {
    // Sequence numbers are unique, so no two entries tie and the pop order is fully determined.
    return a.slope > b.slope || (a.slope == b.slope && a.sequence > b.sequence);
}

void Swap(Promotion &a, Promotion &b) {
    Promotion t = a;
    a = b;
    b = t;
}
}  // namespace

bool CreatePromotionQueue(PromotionQueue *q, uint32_t capacity) {
    q->size = 0;
    q->nextSequence = 0;
    // At least 512 slots. Push does not grow the array, so callers keep at most capacity entries.
    q->capacity = capacity > kMinNodes ? capacity : kMinNodes;
    uint64_t bytes = uint64_t{q->capacity} * sizeof(Promotion);
    // A size of 0xFFFFFF00 bytes or more is refused, and the function returns false.
    q->heap = bytes < 0xFFFFFF00u ? static_cast<Promotion *>(AlignedAlloc(static_cast<uint32_t>(bytes))) : nullptr;
    return q->heap != nullptr;
}

void FreePromotionQueue(PromotionQueue *q) {
    AlignedFree(q->heap);
    q->heap = nullptr;
}

void PushPromotion(PromotionQueue *q, double slope, uint32_t record) {
    uint32_t i = q->size++;
    q->heap[i] = Promotion{slope, q->nextSequence++, record};
    while (i > 0 && Before(q->heap[i], q->heap[(i - 1) / 2])) {
        Swap(q->heap[i], q->heap[(i - 1) / 2]);
        i = (i - 1) / 2;
    }
}

uint32_t PopPromotion(PromotionQueue *q) {
    uint32_t record = q->heap[0].record;
    // With one entry, this moves the root onto itself, size becomes 0, and the loop stops at once.
    q->heap[0] = q->heap[--q->size];
    for (uint32_t i = 0;;) {
        uint32_t best = i, left = 2 * i + 1, right = left + 1;
        if (left < q->size && Before(q->heap[left], q->heap[best])) best = left;
        if (right < q->size && Before(q->heap[right], q->heap[best])) best = right;
        if (best == i) break;
        Swap(q->heap[i], q->heap[best]);
        i = best;
    }
    return record;
}
