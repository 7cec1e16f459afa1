/*
 * Hands out 32-byte aligned blocks from a private heap that is created on first use. It also
 * builds an owner together with its buffers from a process-wide list of pending reservations.
 * ReserveBuffer records each slot with a rounded, staggered size and adds it to a running total.
 * AllocateWithReserved then allocates once and points each slot into the block in reservation
 * order. Any failure clears the pending list.
 */
#include "encoder/platform/allocator.h"

#include <cstring>

#include "encoder/platform/platform.h"

namespace {
struct Reservation {
    void **slot;
    uint32_t size;
};

constexpr uint32_t kBuiltInReservations = 32;
constexpr uint32_t kLargestBlock = 0xFFFFFFFFu - 64;

void *gHeap = nullptr;
Reservation gBuiltIn[kBuiltInReservations];
// The list starts in the built-in array and moves to the heap only when GrowReservations doubles
// it.
Reservation *gList = gBuiltIn;
uint32_t gCapacity = kBuiltInReservations;
uint32_t gCount = 0;
uint64_t gTotal = 0;  // wider than a block may be, so that overflow is seen, not wrapped

void ResetReservations() {
    gCount = 0;
    gTotal = 0;
}

bool GrowReservations() {
    uint64_t bytes = uint64_t{gCapacity} * 2 * sizeof(Reservation);
    if (bytes > kLargestBlock) return false;
    auto *grown = static_cast<Reservation *>(AlignedAlloc(static_cast<uint32_t>(bytes)));
    if (!grown) return false;
    memcpy(grown, gList, gCount * sizeof(Reservation));
    // The built-in array is static storage, so only a heap list is freed.
    if (gList != gBuiltIn) AlignedFree(gList);
    gList = grown;
    gCapacity *= 2;
    return true;
}
}  // namespace

void *AlignedAlloc(uint32_t size) {
    if (size == 0 || size == 0xFFFFFFFFu || size > kLargestBlock) return nullptr;
    if (!gHeap) gHeap = OsHeapCreate(256);
    if (!gHeap) return nullptr;
    // The 64 spare bytes cover the largest advance.
    auto *raw = static_cast<uint8_t *>(OsHeapAlloc(gHeap, size_t{size} + 64));
    if (!raw) return nullptr;
    // 33..64 bytes: room for the advance byte and a zero byte before the result.
    uint32_t advance = 64 - static_cast<uint32_t>(reinterpret_cast<uintptr_t>(raw) & 31);
    uint8_t *result = raw + advance;
    // AlignedFree reads this byte to step back to the heap's pointer; e.g. raw with low bits 8
    // gives advance 56.
    result[-1] = static_cast<uint8_t>(advance);
    result[-2] = 0;
    return result;
}

void AlignedFree(void *p) {
    if (!p) return;
    auto *result = static_cast<uint8_t *>(p);
    OsHeapFree(gHeap, result - result[-1]);
}

bool ReserveBuffer(void **slot, uint32_t size) {
    if (gCount == gCapacity && !GrowReservations()) {
        ResetReservations();
        return false;
    }
    // Sizes round up to 32 so every buffer stays 32-byte aligned.
    uint64_t aligned = (uint64_t{size} + 31) & ~uint64_t{31};
    // Spreads successive buffers over the 32 cache-line positions of 1 KB so
    // that planes of equal size do not share cache sets.
    uint32_t stagger = ((static_cast<uint32_t>(gTotal / 32) - static_cast<uint32_t>(aligned / 32) + 1) & 31) * 32;
    // E.g. the first 64-byte reservation: (0 - 2 + 1) & 31 = 31, so stagger 992 and 1056 bytes
    // reserved.
    uint64_t reserved = aligned + stagger;
    if (gTotal + reserved > kLargestBlock) {
        ResetReservations();
        return false;
    }
    gList[gCount++] = Reservation{slot, static_cast<uint32_t>(reserved)};
    gTotal += reserved;
    return true;
}

void *AllocateWithReserved(uint32_t ownerSize) {
    uint64_t owner = (uint64_t{ownerSize} + 31) & ~uint64_t{31};
    uint64_t total = owner + gTotal;
    // The count is saved because the reset zeroes it; the list entries themselves stay readable.
    uint32_t count = gCount;
    ResetReservations();
    if (total > kLargestBlock) return nullptr;
    auto *block = static_cast<uint8_t *>(AlignedAlloc(static_cast<uint32_t>(total)));
    if (!block) return nullptr;
    // Buffers follow the owner in reservation order, each advanced by its reserved size.
    uint8_t *next = block + owner;
    for (uint32_t i = 0; i < count; ++i) {
        *gList[i].slot = next;
        next += gList[i].size;
    }
    return block;
}

void CancelReservations() { ResetReservations(); }
