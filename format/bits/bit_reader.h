// Reader of video bit strings, the mirror of BitWriter (least significant bit
// first, 32-bit little-endian words).
//
// The reader never reads past its buffer. Bits beyond the end read as zeros
// and set the sticky `overrun` flag, so a decoder of damaged input runs to
// the end of its structure on zeros and checks the flag once per plane or
// header instead of once per bit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/bits/byte_order.h"

struct BitReader {
    const uint8_t *next;  // next word to fetch
    const uint8_t *end;   // end of the buffer
    uint64_t buffer;      // fetched bits not yet read, next bit in bit 0
    int count;            // number of bits in buffer (0..32 between calls)
    size_t position;      // bits read so far, including any past the end
    size_t limit;         // bits in the buffer
    bool overrun;         // a read went past the end of the buffer
};

// Starts reading at the first bit of data, which holds bytes bytes (a last
// partial word is read as if padded with zero bytes).
void BitReaderInit(BitReader *reader, const void *data, size_t bytes);

// The word at *next (zero bytes past end), and *next moved past it.
inline uint32_t FetchWordBefore(const uint8_t **next, const uint8_t *end) {
    const ptrdiff_t available = end - *next;
    uint32_t word = 0;
    if (available >= 4) {
        word = LoadLe32(*next);
        *next += 4;
        return word;
    }
    for (ptrdiff_t i = 0; i < available; ++i) {
        word |= static_cast<uint32_t>((*next)[i]) << (8 * i);
    }
    *next = end;
    return word;
}

inline uint32_t BitReaderFetchWord(BitReader *reader) { return FetchWordBefore(&reader->next, reader->end); }

// Reads count bits (0..32); the first bit read is bit 0 of the result.
inline uint32_t GetBits(BitReader *reader, int count) {
    if (reader->count < count) {
        reader->buffer |= static_cast<uint64_t>(BitReaderFetchWord(reader)) << reader->count;
        reader->count += 32;
    }
    const uint64_t mask = (uint64_t{1} << count) - 1;
    const uint32_t value = static_cast<uint32_t>(reader->buffer & mask);
    reader->buffer >>= count;
    reader->count -= count;
    reader->position += static_cast<size_t>(count);
    if (reader->position > reader->limit) {
        reader->overrun = true;
    }
    return value;
}

inline uint32_t GetBit(BitReader *reader) { return GetBits(reader, 1); }

// Drops the rest of the fetched word: the next read starts a word.
inline void BitReaderDropToWord(BitReader *reader) {
    reader->position += static_cast<size_t>(reader->count);
    reader->buffer = 0;
    reader->count = 0;
}

// Bits read so far.
inline size_t BitReaderPosition(const BitReader *reader) { return reader->position; }
