/*
 * Checks the 32-byte aligned allocator, the reservation list that AllocateWithReserved fills in,
 * the processor-count limit and the timer. ReserveBuffer calls stay pending until the next
 * AllocateWithReserved. That call places each slot after the owner block at a staggered distance
 * and then empties the list. A failed allocation or an overflowing total also empties it. Each
 * fault plan is put back to its default right after the call it targets, so later tests run
 * normally.
 */
#include "encoder/platform/allocator.h"

#include <gtest/gtest.h>

#include <cstring>

#include "encoder/platform/platform.h"
#include "quarvmake.h"

namespace {
// Expected distance from one reservation to the next: the size rounded up to 32, plus a stagger of
// 0 to 31 steps of 32 that depends on the running total. For size 4096 at total 0, 0 - 128 + 1
// wraps as unsigned and masks to 1, giving 32 bytes of stagger.
uint32_t Stagger(uint32_t total, uint32_t size) {
    uint32_t aligned = (size + 31) & ~31u;
    return aligned + (((total / 32) - (aligned / 32) + 1) & 31) * 32;
}

TEST(AlignedAlloc, RefusesEmptyAndAllOnesSizes) {
    // Zero and the all-ones size must both give null rather than an allocation.
    EXPECT_EQ(AlignedAlloc(0), nullptr);
    EXPECT_EQ(AlignedAlloc(0xFFFFFFFFu), nullptr);
}

TEST(AlignedAlloc, AlignsTo32AndStoresTheAdvance) {
    for (uint32_t size : {1u, 31u, 32u, 1000u, 65536u}) {
        auto *p = static_cast<uint8_t *>(AlignedAlloc(size));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
        // Besides the alignment, the byte just below the block must hold the advance, between 33
        // and 64, and the byte below that must be zero.
        EXPECT_GE(p[-1], 33);
        EXPECT_LE(p[-1], 64);
        EXPECT_EQ(p[-2], 0);
        memset(p, 0xAB, size);  // the whole size is ours
        AlignedFree(p);
    }
    // Freeing null must be accepted without effect.
    AlignedFree(nullptr);
}

TEST(ReserveBuffer, SlotsFollowTheOwnerWithStaggeredSizes) {
    // More than the 32 built-in entries, so the list has to grow.
    constexpr int kCount = 40;
    void *slots[kCount] = {};
    uint32_t sizes[kCount];
    uint32_t expected[kCount];
    uint32_t total = 0;
    for (int i = 0; i < kCount; ++i) {
        // Sizes 100, 137, 174 and so on are not multiples of 32, so the rounding in Stagger
        // matters for most of them.
        sizes[i] = 100 + 37 * static_cast<uint32_t>(i);
        expected[i] = Stagger(total, sizes[i]);
        total += expected[i];
        ASSERT_TRUE(ReserveBuffer(&slots[i], sizes[i]));
    }
    auto *owner = static_cast<uint8_t *>(AllocateWithReserved(100));
    ASSERT_NE(owner, nullptr);
    // The owner's own 100 bytes round up to 128, which is where the first slot must start; each
    // later slot follows at the staggered distance computed above.
    uint8_t *next = owner + 128;
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(slots[i], next) << i;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(slots[i]) % 32, 0u);
        // Each slot must be writable over its whole reserved size.
        memset(slots[i], i, sizes[i]);
        next += expected[i];
    }
    // Only the owner is freed; the slots lie inside its block.
    AlignedFree(owner);
}

TEST(ReserveBuffer, StaggerOfTheFirstReservation) {
    // 64 bytes at total 0: ((0 - 2 + 1) & 31) * 32 = 992 bytes of stagger.
    EXPECT_EQ(Stagger(0, 64), 64u + 992u);
    EXPECT_EQ(Stagger(0, 4096), 4096u + 32u);
    EXPECT_EQ(Stagger(4128, 4096), 4096u + 64u);
}

TEST(ReserveBuffer, FailedAllocationLeavesSlotsAlone) {
    // A recognisable non-null value shows whether the failed allocation wrote to the slot.
    void *slot = reinterpret_cast<void *>(0x1234);
    ASSERT_TRUE(ReserveBuffer(&slot, 1000));
    // Under this plan the owner allocation fails, so it must return null and leave the slot as it
    // was.
    OsSetFaultPlan(OsFaultPlan{0, 0, 1, 0});
    EXPECT_EQ(AllocateWithReserved(64), nullptr);
    OsSetFaultPlan(OsFaultPlan{});
    EXPECT_EQ(slot, reinterpret_cast<void *>(0x1234));
    // The list was reset: the next allocation holds the owner alone.
    void *owner = AllocateWithReserved(64);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(slot, reinterpret_cast<void *>(0x1234));
    AlignedFree(owner);
}

TEST(ReserveBuffer, TotalsBeyond32BitsAreRefused) {
    void *a = nullptr, *b = nullptr;
    ASSERT_TRUE(ReserveBuffer(&a, 0x80000000u));
    // Two reservations of 2^31 bytes would total 2^32, which overflows 32 bits, so the second is
    // refused.
    EXPECT_FALSE(ReserveBuffer(&b, 0x80000000u));
    // The refusal dropped the whole list: what follows holds the owner alone.
    void *owner = AllocateWithReserved(64);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    AlignedFree(owner);
}

TEST(ThreadLimit, SetMaxCpusOnlyTakesOneTo32) {
    // Zero reads the limit without changing it. 33 and -1 are out of range and change nothing. 32
    // is accepted and returns the previous value.
    int32_t original = QuarvMakeSetMaxCPUs(0);
    EXPECT_GE(original, 1);
    EXPECT_EQ(QuarvMakeSetMaxCPUs(33), original);
    EXPECT_EQ(QuarvMakeSetMaxCPUs(-1), original);
    EXPECT_EQ(QuarvMakeSetMaxCPUs(32), original);
    EXPECT_EQ(QuarvMakeSetMaxCPUs(0), 32);
    // Puts the original limit back so later tests see it.
    EXPECT_EQ(QuarvMakeSetMaxCPUs(original), 32);
}

TEST(OzmTimerRead, NeverDecreases) {
    uint32_t previous = OzmTimerRead();
    // Consecutive reads are compared, so any backwards step fails at once.
    for (int i = 0; i < 20000; ++i) {
        uint32_t now = OzmTimerRead();
        ASSERT_GE(now, previous);
        previous = now;
    }
    OsSleepMs(20);
    // After a sleep of 20 the counter must have moved by at least 15, a bound kept below the sleep
    // length.
    EXPECT_GE(OzmTimerRead() - previous, 15u);
}
}  // namespace
