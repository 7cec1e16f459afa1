// A reader's bits held in locals through one tight walk (a block's
// coefficient or residue planes), where the reader record would be read and
// written back at every flag: inside the walk a read is a test, a mask and
// two shifts. The position is settled once when the walk closes, from the
// words fetched; as the position only grows, the overrun flag set then is
// the one the reads would have set one by one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format/bits/bit_reader.h"

struct LocalBits {
    const uint8_t *next;
    const uint8_t *end;
    uint64_t buffer;
    int count;
    int openedCount;   // count when opened
    uint32_t fetched;  // words fetched since
};

inline LocalBits OpenLocalBits(const BitReader &reader) {
    return LocalBits{reader.next, reader.end, reader.buffer, reader.count, reader.count, 0};
}

// Reads count bits (0..32), as GetBits does.
inline uint32_t TakeBits(LocalBits *bits, int count) {
    if (bits->count < count) {
        bits->buffer |= static_cast<uint64_t>(FetchWordBefore(&bits->next, bits->end)) << bits->count;
        bits->count += 32;
        ++bits->fetched;
    }
    const uint32_t value = static_cast<uint32_t>(bits->buffer & ((uint64_t{1} << count) - 1));
    bits->buffer >>= count;
    bits->count -= count;
    return value;
}

inline uint32_t TakeBit(LocalBits *bits) { return TakeBits(bits, 1); }

// Hands the bits back to reader, which goes on after the last one taken.
inline void CloseLocalBits(const LocalBits &bits, BitReader *reader) {
    reader->next = bits.next;
    reader->buffer = bits.buffer;
    reader->count = bits.count;
    reader->position +=
        size_t{bits.fetched} * 32 + static_cast<size_t>(bits.openedCount) - static_cast<size_t>(bits.count);
    if (reader->position > reader->limit) {
        reader->overrun = true;
    }
}
