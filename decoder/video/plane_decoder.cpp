/*
 * Decodes one plane payload into pixels, after checking the geometry and the work size. The work
 * area is carved into stream value arrays and per-row scratch, then every code-table header is
 * read. Each block row first reads its due chunks and then decodes its slots. The walk stops at
 * the first damage or overrun, and Finish reports a truncated, damaged or clean end.
 */
#include "decoder/video/plane_decoder.h"

#include <cstring>

#include "decoder/video/block_decoding.h"
#include "decoder/video/chunk_reading.h"
#include "decoder/video/code_table_header.h"
#include "decoder/video/plane_decode_state.h"
#include "format/video/stream_layout.h"

namespace {

// This is the largest count a field of that width can hold; e.g. 6 bits give 63.
uint32_t StreamCapacity(StreamId id, int width) { return (1u << CountFieldBits(id, width)) - 1; }

bool WidthIsCoded(int width) { return width >= 8 && width <= kMaxPlaneWidth && width % 8 == 0; }

// This layout must match PlaneDecoderWorkBytes: the streams' values back to back, then three
// column-sized byte rows for areaAbove, areaHere and the scratch types. Both area rows are
// cleared, so the first block row sees no area above it.
void SetUpStreams(PlaneDecodeState *state, int32_t *storage) {
    for (int id = 0; id < kStreamCount; ++id) {
        DecodedStream &stream = state->streams[id];
        stream = DecodedStream{};
        stream.id = static_cast<StreamId>(id);
        stream.countBits = CountFieldBits(stream.id, state->width);
        stream.values = storage;
        storage += StreamCapacity(stream.id, state->width);
    }
    const int columns = state->width / 8;
    state->areaAbove = reinterpret_cast<uint8_t *>(storage);
    state->areaHere = state->areaAbove + columns;
    memset(state->areaAbove, 0, static_cast<size_t>(2 * columns));
    // Without a caller's map every row's types land in one scratch row, so
    // the walk stores them unconditionally.
    state->types = state->areaHere + columns;
}

// A header that names a symbol twice leaves no codes: building a table from
// them would index it with lengths the code tables never have.
bool ReadPlaneTable(BitReader *reader, PrefixDecodeTable *table) {
    int codeTable = 0;
    uint8_t map[kCodeSymbolCount];
    if (!ReadCodeTableChoice(reader, &codeTable, map)) {
        return false;
    }
    BuildPrefixDecodeTableFromMap(codeTable, map, table);
    return true;
}

bool ReadPlaneTables(BitReader *reader, PlaneDecodeTables *tables) {
    PrefixDecodeTable *order[] = {&tables->blockTypes, &tables->subBlockTypes};
    PrefixDecodeTable *after[] = {&tables->patterns, &tables->xOffsets, &tables->yOffsets, &tables->runs};
    bool ok = true;
    // The read comes before ok so that every header is still read after one fails. The order is
    // the two type tables, each context's colour-high table, colour-low, then patterns, offsets
    // and runs.
    for (PrefixDecodeTable *table : order) {
        ok = ReadPlaneTable(reader, table) && ok;
    }
    for (PrefixDecodeTable &table : tables->colorHigh) {
        ok = ReadPlaneTable(reader, &table) && ok;
    }
    ok = ReadPlaneTable(reader, &tables->colorLow) && ok;
    for (PrefixDecodeTable *table : after) {
        ok = ReadPlaneTable(reader, table) && ok;
    }
    tables->colorContext = 0;
    return ok;
}

void Trace(PlaneChunkTrace *trace, int row, const DecodedStream &stream, size_t bitPosition) {
    if (trace == nullptr) {
        return;
    }
    // count keeps rising past capacity, so a caller can tell how many events were dropped.
    if (trace->count < trace->capacity) {
        trace->events[trace->count] = PlaneChunkEvent{row, stream.id, stream.count, bitPosition};
    }
    ++trace->count;
}

void ReadRowChunks(PlaneDecodeState *state, int row, PlaneChunkTrace *trace) {
    for (DecodedStream &stream : state->streams) {
        if (StreamIsDue(stream)) {
            // The position is taken before the count field, and a failed chunk is still traced.
            const size_t position = BitReaderPosition(&state->reader);
            if (!ReadDueChunk(&state->reader, &stream, &state->tables)) {
                state->damaged = true;
            }
            Trace(trace, row, stream, position);
        }
    }
}

void DecodeRow(PlaneDecodeState *state, int row, uint8_t *blockTypes) {
    if (blockTypes != nullptr) {
        state->types = blockTypes + static_cast<ptrdiff_t>(row) * state->columns;
    }
    // This row's area flags start clear. The swap then makes them the next row's areaAbove, and
    // the old array is reused.
    memset(state->areaHere, 0, static_cast<size_t>(state->columns));
    DecodeBlockRow(state, row);
    uint8_t *swap = state->areaAbove;
    state->areaAbove = state->areaHere;
    state->areaHere = swap;
}

// The end of a sound payload: every value sent was used, and the bits up to
// the word boundary are zero.
bool EndsCleanly(PlaneDecodeState *state) {
    for (const DecodedStream &stream : state->streams) {
        if (stream.used != stream.count) {
            return false;
        }
    }
    // These are the bits up to the next multiple of 32; e.g. at position 70 it reads 26 bits, and
    // at 64 it reads none.
    const int padding = static_cast<int>((32 - BitReaderPosition(&state->reader) % 32) % 32);
    return GetBits(&state->reader, padding) == 0;
}

PlaneDecodeResult Finish(PlaneDecodeState *state, size_t payloadBytes) {
    // clean is judged first because EndsCleanly reads the padding, which can itself run past the
    // payload; truncation is then reported ahead of damage. A damaged state skips the padding
    // read.
    const bool clean = !state->damaged && EndsCleanly(state);
    const size_t bytes = BitReaderPosition(&state->reader) / 8;
    if (ReaderOverran(state->reader) || bytes > payloadBytes) {
        return {PLANE_DECODE_TRUNCATED, 0};
    }
    if (!clean) {
        return {PLANE_DECODE_DAMAGED, 0};
    }
    return {PLANE_DECODE_OK, bytes};
}

}  // namespace

size_t PlaneDecoderWorkBytes(int width) {
    if (!WidthIsCoded(width)) {
        return 0;
    }
    size_t values = 0;
    for (int id = 0; id < kStreamCount; ++id) {
        values += StreamCapacity(static_cast<StreamId>(id), width);
    }
    // The spare alignof(int32_t) bytes cover the alignment step DecodePlane applies to work.
    return values * sizeof(int32_t) + static_cast<size_t>(3 * (width / 8)) + alignof(int32_t);
}

PlaneDecodeResult DecodePlane(const uint8_t *payload, size_t payloadBytes, const uint8_t *reference, int width,
                              int height, uint8_t *plane, void *work, size_t workBytes, PlaneChunkTrace *trace,
                              uint8_t *blockTypes) {
    const size_t needed = PlaneDecoderWorkBytes(width);
    if (needed == 0 || workBytes < needed || height < 8 || height % 8 != 0) {
        return {PLANE_DECODE_BAD_ARGUMENTS, 0};
    }
    PlaneDecodeState state;
    state.width = width;
    state.height = height;
    state.columns = width / 8;
    state.rows = height / 8;
    state.reference = reference;
    state.plane = plane;
    state.damaged = false;
    // Align the value storage for int32.
    uint8_t *area = static_cast<uint8_t *>(work);
    area += (alignof(int32_t) - reinterpret_cast<uintptr_t>(area) % alignof(int32_t)) % alignof(int32_t);
    SetUpStreams(&state, reinterpret_cast<int32_t *>(area));
    BitReaderInit(&state.reader, payload, payloadBytes);
    if (!ReadPlaneTables(&state.reader, &state.tables)) {
        state.damaged = true;
    }
    // Finish still runs after an early stop, so the result reflects the damage or the overrun.
    for (int row = 0; row < state.rows && !state.damaged && !ReaderOverran(state.reader); ++row) {
        ReadRowChunks(&state, row, trace);
        DecodeRow(&state, row, blockTypes);
    }
    return Finish(&state, payloadBytes);
}
