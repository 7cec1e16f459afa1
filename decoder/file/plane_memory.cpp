#include "decoder/file/plane_memory.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
constexpr size_t kLineBytes = 64;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
constexpr size_t kLargePageBytes = size_t{2} << 20;
#endif

uint8_t *AlignUp(void *at, size_t alignment) {
    uintptr_t address = reinterpret_cast<uintptr_t>(at);
    return reinterpret_cast<uint8_t *>((address + alignment - 1) & ~(uintptr_t{alignment} - 1));
}
}  // namespace

bool AllocatePlaneMemory(PlaneMemory *memory, size_t bytes) {
    *memory = PlaneMemory{};
    size_t alignment = kLineBytes;
    size_t span = bytes;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // A block of at least one large page, starting on one; calloc takes a
    // fresh zeroed mapping for a size like this, so nothing is cleared twice.
    alignment = kLargePageBytes;
    span = (bytes + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
    if (span < bytes) return false;
#endif
    if (span > SIZE_MAX - alignment) return false;
    void *allocation = calloc(span + alignment, 1);
    if (!allocation) return false;
    uint8_t *start = AlignUp(allocation, alignment);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only a request: without large pages the block works as it is.
    madvise(start, span, MADV_HUGEPAGE);
#endif
    *memory = PlaneMemory{allocation, start, bytes};
    return true;
}

void FreePlaneMemory(PlaneMemory *memory) {
    free(memory->allocation);
    *memory = PlaneMemory{};
}
