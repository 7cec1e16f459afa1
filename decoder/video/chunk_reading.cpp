/*
 * Reads the chunks that fall due at a block-row start into a stream's values, picking the body
 * format by stream id. Type, offset and run chunks may be only an all-zero flag. Types use repeat
 * symbols, colours are context-coded nibble pairs, patterns are nibble pairs, offsets are signed
 * magnitudes, and DC values are a raw first value followed by grouped deltas. The colour context
 * is kept in the plane tables, so it carries across every colour chunk of the plane.
 */
#include "decoder/video/chunk_reading.h"

#include "decoder/video/bit_peeking.h"
#include "format/video/repetition_coding.h"
#include "format/video/stream_layout.h"

namespace {

// These are the limits a running DC value must stay inside; ReadDc rejects the chunk as soon as a
// delta steps outside them.
constexpr int32_t kIntraDcMax = 2047;
constexpr int32_t kInterDcMin = -1024;
constexpr int32_t kInterDcMax = 1023;

// The streams that flag an all-zero chunk: true (and the values set) when
// the flag was set; false with *ok cleared when its field is not zero.
bool ReadAllZeroFlag(BitReader *reader, DecodedStream *stream, bool *ok) {
    // A clear flag reads nothing more, and the caller goes on to the full body. A set flag is
    // followed by a field that must be zero, and the values are zeroed even when that field is not
    // zero.
    if (GetBit(reader) == 0) {
        return false;
    }
    *ok = GetBits(reader, kAllZeroFieldBits) == 0;
    for (uint32_t i = 0; i < stream->count; ++i) {
        stream->values[i] = 0;
    }
    return true;
}

// The symbol loops below read through a copy of the reader, and keep the
// stream's count and the colour context in locals: the values they store
// cannot alias those, so they stay in registers.

bool ReadRepeatedSymbols(BitReader *reader, const PrefixDecodeTable &table, int32_t *values, uint32_t count) {
    BitReader local = *reader;
    int32_t previous = 0;
    bool ok = true;
    // n moves by one for a literal or by a repeat's copies, and a repeat before any literal copies
    // 0. A repeat that would overshoot count is caught before anything is written.
    for (uint32_t n = 0; n < count;) {
        const int symbol = DecodeSymbol(&local, table);
        if (symbol < kFirstRepeatSymbol) {
            values[n++] = symbol;
            previous = symbol;
            continue;
        }
        const uint32_t copies = RepeatSymbolCopies(symbol);
        if (copies > count - n) {
            ok = false;
            break;
        }
        for (uint32_t i = 0; i < copies; ++i) {
            values[n++] = previous;
        }
    }
    *reader = local;
    return ok;
}

bool ReadBlockTypes(BitReader *reader, DecodedStream *stream, const PrefixDecodeTable &table) {
    bool ok = true;
    if (ReadAllZeroFlag(reader, stream, &ok)) {
        return ok;
    }
    return ReadRepeatedSymbols(reader, table, stream->values, stream->count);
}

int32_t ReadColor(BitReader *reader, const PlaneDecodeTables &tables, int *context) {
    // The previous high nibble picks this colour's high table, and this high nibble becomes the
    // next context; e.g. high 3 and low 10 give 0x3A and context 3.
    const int high = DecodeSymbol(reader, tables.colorHigh[*context]);
    const int low = DecodeSymbol(reader, tables.colorLow);
    *context = high;
    return high << 4 | low;
}

void ReadColors(BitReader *reader, DecodedStream *stream, PlaneDecodeTables *tables) {
    BitReader local = *reader;
    int context = tables->colorContext;
    int32_t *values = stream->values;
    const uint32_t count = stream->count;
    // A set first bit means one colour is read once and fills the whole chunk, so the context
    // moves only once.
    if (GetBit(&local) != 0) {
        const int32_t color = ReadColor(&local, *tables, &context);
        for (uint32_t i = 0; i < count; ++i) {
            values[i] = color;
        }
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            values[i] = ReadColor(&local, *tables, &context);
        }
    }
    tables->colorContext = context;
    *reader = local;
}

void ReadPatterns(BitReader *reader, DecodedStream *stream, const PrefixDecodeTable &table) {
    BitReader local = *reader;
    int32_t *values = stream->values;
    const uint32_t count = stream->count;
    for (uint32_t i = 0; i < count; ++i) {
        const int low = DecodeSymbol(&local, table);
        // The first symbol is the low nibble and the second the high; e.g. 5 then 2 give 0x25.
        values[i] = low | DecodeSymbol(&local, table) << 4;
    }
    *reader = local;
}

int32_t ReadSignedMagnitude(BitReader *reader, uint32_t magnitude) {
    const int32_t value = static_cast<int32_t>(magnitude);
    // A magnitude of 0 has no sign bit after it.
    return magnitude != 0 && GetBit(reader) != 0 ? -value : value;
}

bool ReadOffsets(BitReader *reader, DecodedStream *stream, const PrefixDecodeTable &table) {
    bool ok = true;
    if (ReadAllZeroFlag(reader, stream, &ok)) {
        return ok;
    }
    BitReader local = *reader;
    int32_t *values = stream->values;
    const uint32_t count = stream->count;
    for (uint32_t i = 0; i < count; ++i) {
        values[i] = DecodeSignedMagnitude(&local, table);
    }
    *reader = local;
    return true;
}

bool ReadRuns(BitReader *reader, DecodedStream *stream, const PrefixDecodeTable &table) {
    bool ok = true;
    if (ReadAllZeroFlag(reader, stream, &ok)) {
        return ok;
    }
    BitReader local = *reader;
    int32_t *values = stream->values;
    const uint32_t count = stream->count;
    for (uint32_t i = 0; i < count; ++i) {
        values[i] = DecodeSymbol(&local, table);
    }
    *reader = local;
    return true;
}

bool ReadDc(BitReader *reader, DecodedStream *stream) {
    const bool intra = stream->id == STREAM_INTRA_DC;
    const int32_t low = intra ? 0 : kInterDcMin;
    const int32_t high = intra ? kIntraDcMax : kInterDcMax;
    // The first value is raw: 11 unsigned bits for intra, or for inter a 10-bit magnitude plus its
    // sign bit.
    int32_t value =
        intra ? static_cast<int32_t>(GetBits(reader, 11)) : ReadSignedMagnitude(reader, GetBits(reader, 10));
    stream->values[0] = value;
    for (uint32_t n = 1; n < stream->count;) {
        // Deltas come in groups of kDcGroupSize, and the last group holds whatever remains. Each
        // group starts with a 4-bit width for its magnitudes; e.g. a first value of 100 with
        // deltas +5 and -2 stores 100, 105, 103.
        const uint32_t size = stream->count - n < kDcGroupSize ? stream->count - n : kDcGroupSize;
        const int width = static_cast<int>(GetBits(reader, 4));
        for (uint32_t i = 0; i < size; ++i) {
            value += ReadSignedMagnitude(reader, GetBits(reader, width));
            if (value < low || value > high) {
                return false;
            }
            stream->values[n++] = value;
        }
    }
    return true;
}

bool ReadChunkBody(BitReader *reader, DecodedStream *stream, PlaneDecodeTables *tables) {
    switch (stream->id) {
    case STREAM_BLOCK_TYPES: return ReadBlockTypes(reader, stream, tables->blockTypes);
    case STREAM_SUB_BLOCK_TYPES: return ReadBlockTypes(reader, stream, tables->subBlockTypes);
    case STREAM_COLORS: ReadColors(reader, stream, tables); return true;
    case STREAM_PATTERNS: ReadPatterns(reader, stream, tables->patterns); return true;
    case STREAM_X_OFFSETS: return ReadOffsets(reader, stream, tables->xOffsets);
    case STREAM_Y_OFFSETS: return ReadOffsets(reader, stream, tables->yOffsets);
    case STREAM_INTRA_DC:
    case STREAM_INTER_DC: return ReadDc(reader, stream);
    case STREAM_RUNS: return ReadRuns(reader, stream, tables->runs);
    }
    return false;
}

}  // namespace

bool ReadDueChunk(BitReader *reader, DecodedStream *stream, PlaneDecodeTables *tables) {
    // The count field's width depends on the stream. Resetting used makes the blocks start at the
    // new chunk's first value.
    stream->count = GetBits(reader, stream->countBits);
    stream->used = 0;
    // A zero count closes the stream, so StreamIsDue never offers it again in this plane.
    if (stream->count == 0) {
        stream->closed = true;
        return true;
    }
    const bool ok = ReadChunkBody(reader, stream, tables);
    // The symbol reads leave the flag to the position; callers see it exact.
    reader->overrun = ReaderOverran(*reader);
    return ok;
}
