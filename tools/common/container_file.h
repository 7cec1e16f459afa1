// The bytes of a Quarv file for the format's container reader: an open file
// (from an offset, for a video inside a larger file) or bytes in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "format/container/container_reader.h"

struct ContainerFile {
    FILE *file;
    uint64_t start;  // of the header in the file
};

// Bytes from file->start to the end of the file; false when the file's size
// cannot be had or start lies beyond it.
bool ContainerBytesOfFile(ContainerFile *file, ContainerBytes *out);

// The bytes of memory, which must outlive every read.
ContainerBytes ContainerBytesOfMemory(const std::vector<uint8_t> *memory);
