/*
 * Writes a chunk's body in its stream's format, reading values through a ChunkValueReader that is
 * reopened for each pass. Formats with a shortcut first scan the whole chunk with AllAlike and
 * reread it only when the shortcut fails. Symbols go through the stream's table in PlaneCodes,
 * colours through PutColor, and DC values as fixed-width fields in groups. AllAlike and WriteDc
 * read a first value unconditionally, so a chunk needs at least one.
 */
#include "encoder/video/bitstream/chunk_formats.h"

#include "format/bits/bit_length.h"
#include "format/video/repetition_coding.h"

namespace {

// True when every value of the chunk equals the first.
bool AllAlike(const ValueStream &stream, const StreamChunk *chunk, int32_t *first) {
    ChunkValueReader values = OpenChunkValues(stream, chunk);
    *first = NextChunkValue(&values);
    for (uint32_t i = 1; i < chunk->count; ++i) {
        if (NextChunkValue(&values) != *first) {
            return false;
        }
    }
    return true;
}

// The flag of the streams that only look for zeros: true when it closed the
// chunk (bit 1 and the 4-bit zero).
bool WriteAllZeroFlag(const ValueStream &stream, const StreamChunk *chunk, BitWriter *writer) {
    int32_t first = 0;
    // Only an all-zero chunk takes the short form; a chunk that is all 2 still gets bit 0 and its
    // full values.
    if (AllAlike(stream, chunk, &first) && first == 0) {
        PutBit(writer, 1);
        PutBits(writer, 0, kAllZeroFieldBits);
        return true;
    }
    PutBit(writer, 0);
    return false;
}

void WriteBlockTypes(const ValueStream &stream, const StreamChunk *chunk, const SymbolCodes &codes, BitWriter *writer) {
    if (WriteAllZeroFlag(stream, chunk, writer)) {
        return;
    }
    ChunkValueReader values = OpenChunkValues(stream, chunk);
    // previous starts at 0, so leading zeros are held: 0,0,3,3,3,5 sends repeats of 0 (held 2),
    // symbol 3, repeats of 3 (held 2), symbol 5, then held 0.
    int previous = 0;
    uint32_t held = 0;
    for (uint32_t i = 0; i < chunk->count; ++i) {
        const int value = NextChunkValue(&values);
        if (value == previous) {
            ++held;
            continue;
        }
        WriteRepetitions(writer, codes, previous, held);
        held = 0;
        PutSymbol(writer, codes, value);
        previous = value;
    }
    WriteRepetitions(writer, codes, previous, held);
}

void WriteColors(const ValueStream &stream, const StreamChunk *chunk, PlaneCodes *codes, BitWriter *writer) {
    int32_t first = 0;
    // Any single colour qualifies here, zero included, and costs one bit plus one colour.
    if (AllAlike(stream, chunk, &first)) {
        PutBit(writer, 1);
        PutColor(writer, codes, first);
        return;
    }
    PutBit(writer, 0);
    ChunkValueReader values = OpenChunkValues(stream, chunk);
    for (uint32_t i = 0; i < chunk->count; ++i) {
        PutColor(writer, codes, NextChunkValue(&values));
    }
}

void WritePatterns(const ValueStream &stream, const StreamChunk *chunk, const SymbolCodes &codes, BitWriter *writer) {
    ChunkValueReader values = OpenChunkValues(stream, chunk);
    for (uint32_t i = 0; i < chunk->count; ++i) {
        const int pattern = NextChunkValue(&values);
        // Each value is a byte split into two 4-bit symbols, low first: 0x3A sends 10 then 3.
        PutSymbol(writer, codes, pattern & 15);
        PutSymbol(writer, codes, pattern >> 4);
    }
}

void WriteOffsets(const ValueStream &stream, const StreamChunk *chunk, const SymbolCodes &codes, BitWriter *writer) {
    if (WriteAllZeroFlag(stream, chunk, writer)) {
        return;
    }
    ChunkValueReader values = OpenChunkValues(stream, chunk);
    for (uint32_t i = 0; i < chunk->count; ++i) {
        const int offset = NextChunkValue(&values);
        // Magnitude and sign are separate: -5 sends the code of 5 and bit 1; 0 sends only the code
        // of 0.
        PutSymbol(writer, codes, offset < 0 ? -offset : offset);
        if (offset != 0) {
            PutBit(writer, offset < 0);
        }
    }
}

void WriteRuns(const ValueStream &stream, const StreamChunk *chunk, const SymbolCodes &codes, BitWriter *writer) {
    if (WriteAllZeroFlag(stream, chunk, writer)) {
        return;
    }
    ChunkValueReader values = OpenChunkValues(stream, chunk);
    for (uint32_t i = 0; i < chunk->count; ++i) {
        PutSymbol(writer, codes, NextChunkValue(&values));
    }
}

void PutSignedMagnitude(BitWriter *writer, int32_t value, int bits) {
    const uint32_t magnitude = static_cast<uint32_t>(value < 0 ? -value : value);
    PutBits(writer, magnitude, bits);
    if (value != 0) {
        PutBit(writer, value < 0);
    }
}

void WriteDcGroups(ChunkValueReader *values, uint32_t count, int32_t previous, BitWriter *writer) {
    // done starts at 1 because WriteDc already wrote the first value; count 11 leaves 10
    // differences, sent as groups of 8 and 2 with groups of 8.
    for (uint32_t done = 1; done < count;) {
        int32_t differences[kDcGroupSize];
        const uint32_t size = count - done < kDcGroupSize ? count - done : kDcGroupSize;
        int width = 0;
        for (uint32_t i = 0; i < size; ++i) {
            const int32_t value = NextChunkValue(values);
            differences[i] = value - previous;
            previous = value;
            // Width is the longest magnitude's bit length: differences 3, -5, 0 give width 3 and
            // fields 011, 101 with sign 1, 000 with no sign.
            const int length = BitLength(static_cast<uint32_t>(differences[i] < 0 ? -differences[i] : differences[i]));
            width = length > width ? length : width;
        }
        PutBits(writer, static_cast<uint32_t>(width), 4);
        for (uint32_t i = 0; i < size; ++i) {
            PutSignedMagnitude(writer, differences[i], width);
        }
        done += size;
    }
}

void WriteDc(const ValueStream &stream, const StreamChunk *chunk, BitWriter *writer) {
    ChunkValueReader values = OpenChunkValues(stream, chunk);
    const int32_t first = NextChunkValue(&values);
    // Only the first value's field differs: intra as 11 unsigned bits, inter as a 10-bit magnitude
    // with a sign; the groups are shared.
    if (stream.id == STREAM_INTRA_DC) {
        PutBits(writer, static_cast<uint32_t>(first), 11);
    } else {
        PutSignedMagnitude(writer, first, 10);
    }
    WriteDcGroups(&values, chunk->count, first, writer);
}

}  // namespace

void WriteChunkBody(const ValueStream &stream, const StreamChunk *chunk, PlaneCodes *codes, BitWriter *writer) {
    // Both block-type streams and both offset streams share a writer and differ only in the code
    // table passed.
    switch (stream.id) {
    case STREAM_BLOCK_TYPES: WriteBlockTypes(stream, chunk, codes->blockTypes, writer); break;
    case STREAM_SUB_BLOCK_TYPES: WriteBlockTypes(stream, chunk, codes->subBlockTypes, writer); break;
    case STREAM_COLORS: WriteColors(stream, chunk, codes, writer); break;
    case STREAM_PATTERNS: WritePatterns(stream, chunk, codes->patterns, writer); break;
    case STREAM_X_OFFSETS: WriteOffsets(stream, chunk, codes->xOffsets, writer); break;
    case STREAM_Y_OFFSETS: WriteOffsets(stream, chunk, codes->yOffsets, writer); break;
    case STREAM_INTRA_DC:
    case STREAM_INTER_DC: WriteDc(stream, chunk, writer); break;
    case STREAM_RUNS: WriteRuns(stream, chunk, codes->runs, writer); break;
    }
}
