/*
 * Gathers a stream's values into linked arena chunks in the first pass, closing a chunk only at a
 * row end, then rewinds so the second pass reads each chunk back in order.
 */
#include "encoder/video/bitstream/value_stream.h"

namespace {

uint8_t *ChunkData(StreamChunk *chunk) { return reinterpret_cast<uint8_t *>(chunk + 1); }

bool StartChunk(ValueStream *stream, ScratchArena *arena) {
    // One arena request holds the chunk header and, directly after it, the chunk's data.
    void *storage = ScratchArenaTake(arena, sizeof(StreamChunk) + stream->chunkDataBytes);
    if (storage == nullptr) {
        return false;
    }
    StreamChunk *chunk = static_cast<StreamChunk *>(storage);
    chunk->count = 0;
    chunk->dataBytes = 0;
    chunk->next = nullptr;
    if (stream->current != nullptr) {
        stream->current->next = chunk;
    } else {
        stream->first = chunk;
    }
    stream->current = chunk;
    BitWriterInit(&stream->packer, ChunkData(chunk), stream->chunkDataBytes);
    return true;
}

void CloseChunk(ValueStream *stream) {
    stream->current->dataBytes = static_cast<uint32_t>(BitWriterFinish(&stream->packer));
}

}  // namespace

bool InitValueStream(ValueStream *stream, StreamId id, int width, ScratchArena *arena) {
    const StreamLayout &layout = kStreamLayouts[id];
    *stream = ValueStream{};
    stream->id = id;
    stream->elementBits = layout.elementBits;
    stream->bias = layout.bias;
    stream->countBits = CountFieldBits(id, width);
    // A chunk held at most kChunkCloseCount - 1 values before its last row, so that plus one row's
    // limit fits; a row limit of 100 at 4 bits gives 612 values, 306 bytes, reserved as 308.
    const uint32_t capacity = kChunkCloseCount + RowValueLimit(id, width);
    const uint32_t bytes = (capacity * static_cast<uint32_t>(layout.elementBits) + 7) / 8;
    stream->chunkDataBytes = (bytes + 3) / 4 * 4;
    return StartChunk(stream, arena);
}

bool EndValueStreamRow(ValueStream *stream, ScratchArena *arena) {
    // Below the threshold, the chunk keeps filling across further rows.
    if (stream->current->count < kChunkCloseCount) {
        return true;
    }
    CloseChunk(stream);
    return StartChunk(stream, arena);
}

void FinishValueStream(ValueStream *stream) {
    CloseChunk(stream);
    // emitted is not reset here; it keeps the zeros set by InitValueStream.
    stream->nextToEmit = stream->first;
    stream->remaining = 0;
    stream->closed = false;
}

ChunkValueReader OpenChunkValues(const ValueStream &stream, const StreamChunk *chunk) {
    ChunkValueReader reader;
    BitReaderInit(&reader.bits, chunk + 1, chunk->dataBytes);
    reader.elementBits = stream.elementBits;
    reader.bias = stream.bias;
    return reader;
}
