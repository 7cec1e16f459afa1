// Writer of video bit strings.
//
// Bits are packed least significant bit first into 32-bit words stored
// little-endian: bit i of a string is bit (i mod 32) of word i / 32, and a
// field of n bits holding v puts bit 0 of v first. Every bit field of a plane
// payload is written through this writer.
//
// The writer never stores past the buffer it was given: a word that does not
// fit is dropped and `overflow` is set (sticky). Callers size their buffers so
// that this cannot happen and may check the flag once at the end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/bits/byte_order.h"

struct BitWriter {
    uint8_t *start;    // first word of the buffer
    uint8_t *next;     // next word to store
    uint8_t *end;      // end of the buffer (whole words only)
    uint64_t pending;  // bits not yet stored, first bit in bit 0
    int pendingCount;  // 0..31 between calls
    bool overflow;     // a word was dropped because the buffer was full
};

// Starts writing at buffer, which holds bytes bytes (only whole 32-bit words
// are used). buffer needs no particular alignment.
void BitWriterInit(BitWriter *writer, void *buffer, size_t bytes);

inline void BitWriterStoreWord(BitWriter *writer) {
    if (writer->end - writer->next >= 4) {
        StoreLe32(writer->next, static_cast<uint32_t>(writer->pending));
        writer->next += 4;
    } else {
        writer->overflow = true;
    }
    writer->pending >>= 32;
    writer->pendingCount -= 32;
}

// Appends the low count bits of value (count 0..32; higher bits of value are
// ignored). Writing 32 bits, or reaching exactly 32 pending bits, stores the
// word and leaves nothing pending.
inline void PutBits(BitWriter *writer, uint32_t value, int count) {
    const uint64_t mask = (uint64_t{1} << count) - 1;
    writer->pending |= (value & mask) << writer->pendingCount;
    writer->pendingCount += count;
    if (writer->pendingCount >= 32) {
        BitWriterStoreWord(writer);
    }
}

// Appends one bit: 1 when bit is nonzero.
inline void PutBit(BitWriter *writer, uint32_t bit) { PutBits(writer, bit != 0 ? 1u : 0u, 1); }

// Bits written so far (stored and pending).
inline size_t BitWriterPosition(const BitWriter *writer) {
    return static_cast<size_t>(writer->next - writer->start) * 8 + static_cast<size_t>(writer->pendingCount);
}

// Pads with zero bits to the next word boundary and stores the last word.
// Returns the length of the string in bytes (a multiple of 4).
size_t BitWriterFinish(BitWriter *writer);
