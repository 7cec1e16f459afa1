// A value stream on the decoder's side: the values of the chunk read last,
// and how many of them the blocks have used.
#pragma once

#include <cstdint>

#include "decoder/video/prefix_decoding.h"
#include "format/video/block_types.h"
#include "format/video/code_tables.h"

struct DecodedStream {
    StreamId id;
    int countBits;
    int32_t *values;  // room for the largest count the field can hold
    uint32_t count;   // values of the current chunk
    uint32_t used;
    bool closed;  // a count of 0 was read
};

// The plane's code tables, and the colour context that runs through all its
// colour chunks.
struct PlaneDecodeTables {
    PrefixDecodeTable blockTypes;
    PrefixDecodeTable subBlockTypes;
    PrefixDecodeTable colorHigh[kColorContexts];
    PrefixDecodeTable colorLow;
    PrefixDecodeTable patterns;
    PrefixDecodeTable xOffsets;
    PrefixDecodeTable yOffsets;
    PrefixDecodeTable runs;
    int colorContext;
};

// The next value for a block; a block asking for more than was sent marks
// the payload damaged and gets 0.
inline int32_t TakeValue(DecodedStream *stream, bool *damaged) {
    if (stream->used >= stream->count) {
        *damaged = true;
        return 0;
    }
    return stream->values[stream->used++];
}

inline bool StreamIsDue(const DecodedStream &stream) { return !stream.closed && stream.used == stream.count; }
