/*
 * Hands out word- and pointer-aligned pieces of one work area in order, with no freeing; a request
 * that does not fit marks the arena exhausted.
 */
#include "encoder/video/bitstream/scratch_arena.h"

#include <cstdint>

namespace {
constexpr uintptr_t kAlignment = alignof(void *) > 4 ? alignof(void *) : 4;
}

void ScratchArenaInit(ScratchArena *arena, void *area, size_t bytes) {
    uint8_t *start = static_cast<uint8_t *>(area);
    uint8_t *end = start + bytes;
    const uintptr_t misalignment = reinterpret_cast<uintptr_t>(start) % kAlignment;
    const size_t skip = misalignment == 0 ? 0 : static_cast<size_t>(kAlignment - misalignment);
    // An area too small to reach an aligned address is left empty, so every take from it fails.
    arena->next = skip <= bytes ? start + skip : end;
    arena->end = end;
    arena->exhausted = false;
}

void *ScratchArenaTake(ScratchArena *arena, size_t bytes) {
    // With an alignment of 8, a 13-byte request takes 16, which keeps next aligned for the
    // following take.
    const size_t rounded = (bytes + kAlignment - 1) / kAlignment * kAlignment;
    if (rounded > static_cast<size_t>(arena->end - arena->next)) {
        arena->exhausted = true;
        return nullptr;
    }
    void *block = arena->next;
    arena->next += rounded;
    return block;
}
