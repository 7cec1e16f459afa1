// Reading runs of short codes: one refill makes sure at least 32 bits are
// buffered, and each code is then looked at and consumed with a shift.
//
// The consuming step leaves the reader's overrun flag alone: the position
// only grows, so a read past the end shows as position > limit at any later
// time, and ReaderOverran tells it where the walk asks.
#pragma once

#include "format/bits/bit_reader.h"

// The shared reader refills only below the bits it is asked for, so a count
// of up to 63 stays valid for it.
inline void FillBits(BitReader *reader) {
    if (reader->count < 32) {
        reader->buffer |= static_cast<uint64_t>(BitReaderFetchWord(reader)) << reader->count;
        reader->count += 32;
    }
}

// The next bits (fewer than 32, after FillBits) without consuming them.
inline uint32_t PeekBits(const BitReader *reader, int bits) {
    return static_cast<uint32_t>(reader->buffer) & ((1u << bits) - 1);
}

inline void SkipBits(BitReader *reader, int bits) {
    reader->buffer >>= bits;
    reader->count -= bits;
    reader->position += static_cast<size_t>(bits);
}

inline bool ReaderOverran(const BitReader &reader) { return reader.overrun || reader.position > reader.limit; }
