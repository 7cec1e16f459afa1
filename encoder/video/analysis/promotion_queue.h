// Pending promotions of the bandwidth allocation, largest slope first and,
// among equal slopes, the one inserted last. A binary max-heap keyed by
// (slope, insertion number) gives exactly that order in logarithmic time.
#pragma once

#include <cstdint>

struct Promotion {
    double slope;
    uint32_t sequence;  // insertion number: later wins a tie
    uint32_t record;
};

struct PromotionQueue {
    Promotion *heap;
    uint32_t size;
    uint32_t capacity;
    uint32_t nextSequence;
};

// Room for capacity pending promotions (one per record), from the library's
// allocator. False when the memory cannot be had.
bool CreatePromotionQueue(PromotionQueue *q, uint32_t capacity);
void FreePromotionQueue(PromotionQueue *q);
void PushPromotion(PromotionQueue *q, double slope, uint32_t record);
// Removes and returns the record of the best promotion; the queue must not be empty.
uint32_t PopPromotion(PromotionQueue *q);
