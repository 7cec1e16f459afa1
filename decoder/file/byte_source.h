// Where a decoder's bytes come from: a file opened by the decoder or a block
// of memory lent by the caller. Reads are by absolute offset and either
// deliver every byte asked for or fail, so a short file can never leave a
// buffer half filled.
#pragma once

#include <cstdint>
#include <cstdio>

struct ByteSource {
    FILE *file;             // owned; null for memory
    const uint8_t *memory;  // lent by the caller; null for a file
    uint64_t base;          // of the video in the file: reads count from here
    uint64_t size;          // bytes present from base on
};

// The video starts base bytes into the file; false when the file cannot be
// opened or is shorter than base.
bool OpenFileSource(ByteSource *source, const char *name, uint64_t base);
void OpenMemorySource(ByteSource *source, const void *data, uint64_t size);
void CloseByteSource(ByteSource *source);

// Copies bytes [offset, offset + count) to out; false when any of them lies
// beyond the end or the read fails.
bool ReadAt(const ByteSource &source, uint64_t offset, uint32_t count, void *out);
