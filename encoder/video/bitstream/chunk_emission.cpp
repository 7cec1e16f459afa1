/*
 * Sends a stream's pending chunk at a row start once its earlier values are all used, or closes
 * the stream with a zero count.
 */
#include "encoder/video/bitstream/chunk_emission.h"

#include "encoder/video/bitstream/chunk_formats.h"

void ServeStreamAtRowStart(ValueStream *stream, PlaneCodes *codes, BitWriter *writer) {
    if (stream->closed || stream->remaining > 0) {
        return;
    }
    const StreamChunk *chunk = stream->nextToEmit;
    if (chunk == nullptr || chunk->count == 0) {
        PutBits(writer, 0, stream->countBits);
        stream->closed = true;
        return;
    }
    const size_t start = BitWriterPosition(writer);
    PutBits(writer, chunk->count, stream->countBits);
    WriteChunkBody(*stream, chunk, codes, writer);
    stream->emitted.bits += static_cast<uint32_t>(BitWriterPosition(writer) - start);
    stream->emitted.values += chunk->count;
    // These values now wait for blocks; UseStreamValues lowers the count, and no further chunk
    // goes out until it reaches 0.
    stream->remaining = chunk->count;
    stream->nextToEmit = chunk->next;
}
