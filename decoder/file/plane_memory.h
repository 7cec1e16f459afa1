// One zeroed block of memory for all of a decoder's planes.
//
// Every plane is written in full by the first frames, so the block is
// touched page by page early on. Where the system offers large pages for a
// region that asks for them, the block is laid out to be covered by them:
// a few faults instead of one per 4 KiB page, which for a short clip is a
// sizeable part of the whole decode.
#pragma once

#include <cstddef>
#include <cstdint>

struct PlaneMemory {
    void *allocation;  // what to free; null when nothing is held
    uint8_t *start;    // the zeroed bytes, 64-byte aligned
    size_t bytes;
};

// False when the memory is not there (then nothing is held).
bool AllocatePlaneMemory(PlaneMemory *memory, size_t bytes);
void FreePlaneMemory(PlaneMemory *memory);
