// A value stream of one plane: values gathered over the whole plane, held
// packed at their element width in chunks of whole block rows, and emitted
// chunk by chunk in the second pass.
//
// A chunk is closed at the first block-row end at which it holds 512 values
// or more, so it holds at most 511 plus one row's worth and its count fits
// the count field. Chunk storage is taken from the plane's scratch arena.
#pragma once

#include <cstdint>

#include "encoder/video/bitstream/block_record.h"
#include "encoder/video/bitstream/scratch_arena.h"
#include "format/bits/bit_reader.h"
#include "format/bits/bit_writer.h"
#include "format/video/stream_layout.h"

// What a stream emitted in the second pass: values and the bits spent on
// them (count fields, flags and codes).
struct StreamTotals {
    uint32_t values;
    uint32_t bits;
};

// Header of a chunk; its packed values (LSB first, element-width fields)
// follow it in the arena.
struct StreamChunk {
    uint32_t count;
    uint32_t dataBytes;  // packed data, padded to whole words once closed
    StreamChunk *next;
};

struct ValueStream {
    StreamId id;
    int elementBits;
    int32_t bias;
    int countBits;
    uint32_t chunkDataBytes;  // reserved per chunk
    StreamChunk *first;
    StreamChunk *current;  // being filled (first pass)
    BitWriter packer;      // appends to current
    // Second pass.
    StreamChunk *nextToEmit;
    uint32_t remaining;  // emitted values not yet used by blocks
    bool closed;         // its count field of 0 is written
    StreamTotals emitted;
};

// Sets the stream up for a plane of width pixels with an empty first chunk.
// False when the arena cannot hold the chunk.
bool InitValueStream(ValueStream *stream, StreamId id, int width, ScratchArena *arena);

// Appends v (within the stream's range; it is stored as v + bias masked to
// the element width).
inline void AppendValue(ValueStream *stream, int32_t v) {
    PutBits(&stream->packer, static_cast<uint32_t>(v + stream->bias), stream->elementBits);
    ++stream->current->count;
}

// Block-row end: closes the current chunk once it holds 512 values or more
// and starts a new one. False when the arena cannot hold the new chunk.
bool EndValueStreamRow(ValueStream *stream, ScratchArena *arena);

// After the last row: closes the current chunk whatever its size (an empty
// one stays as an empty last chunk) and rewinds for emission.
void FinishValueStream(ValueStream *stream);

// Reads the values of a closed chunk back, bias taken off.
struct ChunkValueReader {
    BitReader bits;
    int elementBits;
    int32_t bias;
};

ChunkValueReader OpenChunkValues(const ValueStream &stream, const StreamChunk *chunk);

inline int32_t NextChunkValue(ChunkValueReader *reader) {
    return static_cast<int32_t>(GetBits(&reader->bits, reader->elementBits)) - reader->bias;
}
