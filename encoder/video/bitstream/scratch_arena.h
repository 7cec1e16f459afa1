// Bump allocator over the caller's work area: all chunk and inline-bit
// storage of one plane comes from here and is released together when the
// plane is done (the caller simply reuses the area).
#pragma once

#include <cstddef>
#include <cstdint>

struct ScratchArena {
    uint8_t *next;
    uint8_t *end;
    bool exhausted;  // a request did not fit; sticky
};

void ScratchArenaInit(ScratchArena *arena, void *area, size_t bytes);

// bytes of storage aligned for pointers and 32-bit words, or null (and
// exhausted set) when the area cannot hold them.
void *ScratchArenaTake(ScratchArena *arena, size_t bytes);
