/*
 * Keeps process-wide counts of writes, allocations and thread starts. Tells the platform layer
 * when a call's number equals the planned failure number. OsSetFaultPlan resets the counts before
 * installing a new plan.
 */
#include "encoder/platform/fault_plan.h"

#include <atomic>

#include "encoder/platform/platform.h"

namespace {
std::atomic<uint32_t> gFailWriteAt{0};
std::atomic<uint32_t> gShortBytes{0};
std::atomic<uint32_t> gFailAllocAt{0};
std::atomic<uint32_t> gFailThreadAt{0};
std::atomic<uint32_t> gWriteCalls{0};
std::atomic<uint32_t> gAllocCalls{0};
std::atomic<uint32_t> gThreadCalls{0};

bool HitsPlan(std::atomic<uint32_t> &calls, const std::atomic<uint32_t> &failAt) {
    // Numbering starts at 1, so failAt 1 hits the first call after the plan is set and 0 never
    // matches.
    uint32_t n = calls.fetch_add(1, std::memory_order_relaxed) + 1;
    uint32_t at = failAt.load(std::memory_order_relaxed);
    return at != 0 && n == at;
}
}  // namespace

void OsSetFaultPlan(const OsFaultPlan &plan) {
    gWriteCalls = 0;
    gAllocCalls = 0;
    gThreadCalls = 0;
    gShortBytes = plan.shortBytes;
    gFailWriteAt = plan.failWriteAt;
    gFailAllocAt = plan.failAllocAt;
    gFailThreadAt = plan.failThreadAt;
}

uint32_t OsWriteCalls() { return gWriteCalls.load(); }
uint32_t OsAllocCalls() { return gAllocCalls.load(); }

uint32_t FaultWriteAllowance(uint32_t bytes) {
    if (!HitsPlan(gWriteCalls, gFailWriteAt)) return bytes;
    uint32_t shortBytes = gShortBytes.load(std::memory_order_relaxed);
    // A hit transfers shortBytes when that is fewer than asked, else one byte short; e.g.
    // shortBytes 10 on a 4-byte write allows 3.
    return shortBytes < bytes ? shortBytes : (bytes ? bytes - 1 : 0);
}

bool FaultAllocFails() { return HitsPlan(gAllocCalls, gFailAllocAt); }
bool FaultThreadFails() { return HitsPlan(gThreadCalls, gFailThreadAt); }
