#include "decoder/video/block_decoding.h"

#include <cstring>
#include <initializer_list>

#include "decoder/video/plane_decoder.h"
#include "dsp/block_copy.h"
#include "dsp/block_difference.h"
#include "dsp/dsp_kernels.h"
#include "format/video/block_types.h"
#include "format/video/coefficient_coder.h"
#include "format/video/inverse_transform.h"
#include "format/video/pattern_block.h"
#include "format/video/quant_tables.h"
#include "format/video/residue_coder.h"
#include "format/video/run_formation.h"
#include "format/video/run_patterns.h"

namespace {

struct Slot {
    PlaneDecodeState *state;
    int x;
    int y;
    ptrdiff_t offset;
};

inline int32_t Take(const Slot &slot, StreamId id) { return TakeValue(&slot.state->streams[id], &slot.state->damaged); }

uint8_t TakeColor(const Slot &slot) { return static_cast<uint8_t>(Take(slot, STREAM_COLORS)); }

// The displaced reference block of the offsets that follow, or null (and
// damaged) when it leaves the plane.
inline const uint8_t *TakeDisplaced(const Slot &slot) {
    PlaneDecodeState *state = slot.state;
    const int x = slot.x + Take(slot, STREAM_X_OFFSETS);
    const int y = slot.y + Take(slot, STREAM_Y_OFFSETS);
    if (x < 0 || y < 0 || x > state->width - 8 || y > state->height - 8) {
        state->damaged = true;
        return nullptr;
    }
    return state->reference + static_cast<ptrdiff_t>(y) * state->width + x;
}

void DecodeRun(const Slot &slot, uint8_t block[64]) {
    BitReader *reader = &slot.state->reader;
    const int pattern = static_cast<int>(GetBits(reader, kRunPatternBits));
    uint8_t sequence[kRunSequenceLength] = {};
    int i = 0;
    while (i < kRunSequenceLength - 1 && !slot.state->damaged) {
        const int length = Take(slot, STREAM_RUNS) + 1;
        const bool fill = GetBit(reader) != 0;
        if (length > kRunSequenceLength - i) {
            slot.state->damaged = true;
            return;
        }
        if (fill) {
            memset(sequence + i, TakeColor(slot), static_cast<size_t>(length));
        } else {
            for (int k = 0; k < length; ++k) {
                sequence[i + k] = TakeColor(slot);
            }
        }
        i += length;
    }
    if (i == kRunSequenceLength - 1) {
        sequence[i] = TakeColor(slot);
    }
    ScatterRunSequence(pattern, sequence, block);
}

// Coefficients and quantiser index from the inline bits; the DC from its
// stream.
int DecodeTransform(const Slot &slot, StreamId dcStream, int16_t coefficients[64]) {
    coefficients[0] = static_cast<int16_t>(Take(slot, dcStream));
    DecodeCoefficients(&slot.state->reader, coefficients);
    return static_cast<int>(GetBits(&slot.state->reader, kQuantiserBits));
}

void DecodeIntra(const Slot &slot, uint8_t *out, ptrdiff_t stride) {
    int16_t coefficients[64];
    const int quantiser = DecodeTransform(slot, STREAM_INTRA_DC, coefficients);
    InverseTransform(coefficients, kDequantIntra[quantiser], out, stride);
}

void DecodePattern(const Slot &slot, uint8_t block[64]) {
    PatternBlockCode code;
    for (uint8_t &row : code.rows) {
        row = static_cast<uint8_t>(Take(slot, STREAM_PATTERNS));
    }
    code.colors[0] = TakeColor(slot);
    code.colors[1] = TakeColor(slot);
    ExpandPatternBlock(code, block);
}

void DecodeRaw(const Slot &slot, uint8_t block[64]) {
    for (int i = 0; i < 64; ++i) {
        block[i] = TakeColor(slot);
    }
}

// The block types whose 8x8 pixels come from the streams and inline bits
// alone (full blocks and the half-resolution block of a scaled area).
void DecodeSourceBlock(const Slot &slot, int type, uint8_t block[64]) {
    switch (type) {
    case BLOCK_RUN: DecodeRun(slot, block); break;
    case BLOCK_INTRA: DecodeIntra(slot, block, 8); break;
    case BLOCK_FILL: memset(block, TakeColor(slot), 64); break;
    case BLOCK_PATTERN: DecodePattern(slot, block); break;
    default:  // BLOCK_RAW
        DecodeRaw(slot, block);
        break;
    }
}

void DecodeScaled(const Slot &slot, int row, int column) {
    PlaneDecodeState *state = slot.state;
    if (row % 2 != 0) {
        // The lower half: written with the area above it.
        if (state->areaAbove[column] == 0) {
            state->damaged = true;
            return;
        }
        state->types[column + 1] = BLOCK_SCALED;
        return;
    }
    const int subType = Take(slot, STREAM_SUB_BLOCK_TYPES);
    const bool fits = column % 2 == 0 && column + 1 < state->columns && row + 1 < state->rows;
    if (!fits || !IsScaledSubType(subType)) {
        state->damaged = true;
        return;
    }
    uint8_t half[64];
    DecodeSourceBlock(slot, subType, half);
    Dsp().upscale8To16(half, state->plane + slot.offset, state->width);
    state->areaHere[column] = 1;
    state->types[column] = static_cast<uint8_t>(kScaledAreaMark | subType);
    state->types[column + 1] = BLOCK_SCALED;
}

void DecodeInter(const Slot &slot) {
    PlaneDecodeState *state = slot.state;
    const uint8_t *displaced = TakeDisplaced(slot);
    int16_t coefficients[64];
    const int quantiser = DecodeTransform(slot, STREAM_INTER_DC, coefficients);
    if (displaced == nullptr) {
        return;
    }
    uint8_t difference[64];
    InverseTransform(coefficients, kDequantInter[quantiser], difference, 8);
    AddBlockDifference(displaced, state->width, difference, 8, state->plane + slot.offset, state->width);
}

void DecodeResidueBlock(const Slot &slot) {
    PlaneDecodeState *state = slot.state;
    const uint8_t *displaced = TakeDisplaced(slot);
    const int eventLimit = static_cast<int>(GetBits(&state->reader, kEventLimitBits));
    uint8_t difference[64];
    DecodeResidue(&state->reader, eventLimit, difference);
    if (displaced != nullptr) {
        AddBlockDifference(displaced, state->width, difference, 8, state->plane + slot.offset, state->width);
    }
}

// Four rows of kBytes, the last at three strides (counted once per run):
// every row's place is then one address form, with no pointer stepping, and
// a copy of known size is a move or two in place of a call.
template <size_t kBytes>
inline void CopyFourRows(const uint8_t *from, uint8_t *to, ptrdiff_t stride, ptrdiff_t threeStrides) {
    memcpy(to, from, kBytes);
    memcpy(to + stride, from + stride, kBytes);
    memcpy(to + 2 * stride, from + 2 * stride, kBytes);
    memcpy(to + threeStrides, from + threeStrides, kBytes);
}

// The 8 pixel rows of a run of kBytes / 8 blocks, written out four at a
// time, as a loop of eight costs as much in counting as in moving.
template <size_t kBytes>
void CopyShortRun(const uint8_t *from, uint8_t *to, ptrdiff_t stride) {
    const ptrdiff_t threeStrides = 3 * stride;
    CopyFourRows<kBytes>(from, to, stride, threeStrides);
    CopyFourRows<kBytes>(from + 4 * stride, to + 4 * stride, stride, threeStrides);
}

// The decoder moves blocks plane to plane (both of the same stride) without
// the block buffer the encoder's kernels go through.
void CopyPlaneBlock(const uint8_t *from, uint8_t *to, ptrdiff_t stride) { CopyShortRun<8>(from, to, stride); }

void CopyBlockFrom(const Slot &slot, const uint8_t *from) {
    if (from != nullptr) {
        CopyPlaneBlock(from, slot.state->plane + slot.offset, slot.state->width);
    }
}

// The 8 pixel rows of a run of blocks, bytes wide. Short runs are the most;
// a run across the whole plane is one stretch of memory.
void CopyBlockRun(const uint8_t *from, uint8_t *to, ptrdiff_t stride, size_t bytes) {
    switch (bytes) {
    case 8: CopyShortRun<8>(from, to, stride); return;
    case 16: CopyShortRun<16>(from, to, stride); return;
    case 24: CopyShortRun<24>(from, to, stride); return;
    case 32: CopyShortRun<32>(from, to, stride); return;
    default: break;
    }
    if (bytes == static_cast<size_t>(stride)) {
        memcpy(to, from, 8 * bytes);
        return;
    }
    for (ptrdiff_t at = 0; at < 8 * stride; at += stride) {
        memcpy(to + at, from + at, bytes);
    }
}

// A run of skipped blocks along the row. Returns the slots it covers (at
// least 1: the skip already taken).
int CopySkipRun(const Slot &slot, int column) {
    PlaneDecodeState *state = slot.state;
    DecodedStream &types = state->streams[STREAM_BLOCK_TYPES];
    const uint32_t room = static_cast<uint32_t>(state->columns - column - 1);
    const uint32_t left = types.count - types.used;
    const uint32_t most = room < left ? room : left;
    const int32_t *next = types.values + types.used;
    uint32_t more = 0;
    // Runs are long where skips are many: four types at a time while all are
    // skips (zero words).
    static_assert(BLOCK_SKIP == 0, "a skip is a zero word");
    for (uint64_t words[2]; more + 4 <= most; more += 4) {
        memcpy(words, next + more, sizeof words);
        if ((words[0] | words[1]) != 0) {
            break;
        }
    }
    while (more < most && next[more] == BLOCK_SKIP) {
        ++more;
    }
    types.used += more;
    memset(state->types + column, BLOCK_SKIP, size_t{more} + 1);
    CopyBlockRun(state->reference + slot.offset, state->plane + slot.offset, state->width, 8 * (size_t{more} + 1));
    return static_cast<int>(more) + 1;
}

}  // namespace

int DecodeSlot(PlaneDecodeState *state, int row, int column) {
    const int x = column * 8, y = row * 8;
    const Slot slot{state, x, y, static_cast<ptrdiff_t>(y) * state->width + x};
    const int type = Take(slot, STREAM_BLOCK_TYPES);
    state->types[column] = static_cast<uint8_t>(type);
    switch (type) {
    case BLOCK_SKIP: return CopySkipRun(slot, column);
    case BLOCK_SCALED: DecodeScaled(slot, row, column); return 2;
    case BLOCK_MOTION: CopyBlockFrom(slot, TakeDisplaced(slot)); return 1;
    case BLOCK_RESIDUE: DecodeResidueBlock(slot); return 1;
    case BLOCK_INTER: DecodeInter(slot); return 1;
    case BLOCK_RUN:
    case BLOCK_INTRA:
    case BLOCK_FILL:
    case BLOCK_PATTERN:
    case BLOCK_RAW: {
        if (type == BLOCK_INTRA) {
            DecodeIntra(slot, state->plane + slot.offset, state->width);
            return 1;
        }
        uint8_t block[64];
        DecodeSourceBlock(slot, type, block);
        StoreBlock8(block, state->plane + slot.offset, state->width);
        return 1;
    }
    default: state->damaged = true; return 1;
    }
}

namespace {

uint32_t ValuesLeft(const DecodedStream &stream) { return stream.count - stream.used; }

// The motion blocks from column on whose offsets are at hand and keep them
// inside the reference, copied. Returns the column after them; the block
// there is left to DecodeSlot, which also says why a motion block stopped
// the run (nothing of it taken). The run's length is bounded once, by the
// row and by every stream it takes from, so each block checks only its type
// and its place.
int CopyMotionRun(PlaneDecodeState *state, int row, int column) {
    DecodedStream &types = state->streams[STREAM_BLOCK_TYPES];
    DecodedStream &xs = state->streams[STREAM_X_OFFSETS];
    DecodedStream &ys = state->streams[STREAM_Y_OFFSETS];
    uint32_t most = static_cast<uint32_t>(state->columns - column);
    for (uint32_t left : {ValuesLeft(types), ValuesLeft(xs), ValuesLeft(ys)}) {
        most = left < most ? left : most;
    }
    const int32_t *type = types.values + types.used;
    const int32_t *dx = xs.values + xs.used;
    const int32_t *dy = ys.values + ys.used;
    const ptrdiff_t stride = state->width;
    const uint32_t xMost = static_cast<uint32_t>(state->width - 8);
    const uint32_t yMost = static_cast<uint32_t>(state->height - 8);
    const uint32_t y0 = static_cast<uint32_t>(row * 8);
    const uint8_t *reference = state->reference;
    uint8_t *typeRow = state->types + column;
    uint8_t *to = state->plane + row * 8 * stride + column * 8;
    uint32_t n = 0;
    for (; n < most && type[n] == BLOCK_MOTION; ++n) {
        // Unsigned, a place left of or above the plane is past the most too.
        const uint32_t x = static_cast<uint32_t>(column) * 8 + n * 8 + static_cast<uint32_t>(dx[n]);
        const uint32_t y = y0 + static_cast<uint32_t>(dy[n]);
        if (x > xMost || y > yMost) {
            break;
        }
        typeRow[n] = BLOCK_MOTION;
        CopyPlaneBlock(reference + y * stride + x, to + 8 * n, stride);
    }
    types.used += n;
    xs.used += n;
    ys.used += n;
    return column + static_cast<int>(n);
}

}  // namespace

void DecodeBlockRow(PlaneDecodeState *state, int row) {
    const DecodedStream &types = state->streams[STREAM_BLOCK_TYPES];
    for (int column = 0; column < state->columns && !state->damaged;) {
        // Moved blocks make most of a moving picture: their runs are copied
        // without the general slot's set-up. The run's own set-up is only
        // paid where one starts, as at low rates they are short among skips.
        if (types.used < types.count && types.values[types.used] == BLOCK_MOTION) {
            const int after = CopyMotionRun(state, row, column);
            if (after != column) {
                column = after;
                continue;
            }
        }
        column += DecodeSlot(state, row, column);
    }
}
