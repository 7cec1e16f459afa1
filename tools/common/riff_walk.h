// Stepping from chunk to chunk of RIFF data held in memory (a WAV file's
// header, an AVI file's header list), so that no length field can lead a
// walk out of its buffer.
#pragma once

#include <cstddef>
#include <cstdint>

// The offset of the chunk after the one whose 8-byte header is at `at` of a
// buffer of size bytes (at + 8 <= size) and whose data is length bytes, pad
// byte included. A chunk reaching the end (a last chunk of odd length may
// lack its pad byte) or claiming more than the buffer holds ends the walk:
// the result is size.
inline size_t NextRiffChunk(size_t at, uint32_t length, size_t size) {
    size_t room = size - at - 8;
    return length >= room ? size : at + 8 + length + (length & 1);
}
