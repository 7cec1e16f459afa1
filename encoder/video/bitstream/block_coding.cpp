/*
 * Codes one 8x8 slot of a plane from the option chosen in its BlockRecord. CodeSlot appends the
 * block type first. Then each type appends its stream values (colours, runs, pattern rows,
 * offsets, DCs) along with their statistics, writes any inline bits through a scratch writer into
 * the state's inline lists, and stores the block's reconstruction in the reconstruction plane.
 * Motion types clamp the recorded offset to the plane and the motion range before reading the
 * reference. Scaled areas code the 16x16 source downscaled to 8x8, then upscale the decoded block
 * back. Run counts are left in the SlotPlan for AccountSlot's later pass.
 */
#include "encoder/video/bitstream/block_coding.h"

#include <cstring>

#include "dsp/block_copy.h"
#include "dsp/block_difference.h"
#include "dsp/block_scale.h"
#include "dsp/dsp_kernels.h"
#include "encoder/video/bitstream/forward_transform.h"
#include "encoder/video/bitstream/quantise.h"
#include "encoder/video/bitstream/run_block.h"
#include "format/video/coefficient_coder.h"
#include "format/video/inverse_transform.h"
#include "format/video/pattern_block.h"
#include "format/video/quant_tables.h"
#include "format/video/residue_coder.h"

namespace {

// Room for the inline bits of any one block: the largest is a transform
// block's coefficient code with its quantiser index.
constexpr size_t kInlineScratchBytes = (kMaxCoefficientBits + kQuantiserBits + 31) / 32 * 4;
// The residue scratch must hold the limit field plus the full residue code before it is cut to the
// limit, in the same buffer as a transform block's bits.
static_assert(kEventLimitBits + kMaxResidueBits <= kInlineScratchBytes * 8, "residue bits fit the scratch");

// The current slot: where its pixels are in the planes.
struct Slot {
    PlaneCodingState *state;
    int x;  // top-left sample
    int y;
    // This is y * width + x: every plane uses width as its stride, so one offset serves all of
    // them.
    ptrdiff_t offset;  // of (x, y) in every plane
};

// The byte count is rounded up to whole 32-bit words, and the buffer is aligned to 4 bytes.
struct InlineScratch {
    alignas(4) uint8_t bytes[kInlineScratchBytes];
    BitWriter writer;
};

void StartInlineScratch(InlineScratch *scratch) {
    // Untouched bytes stay zero, so a reader given the whole buffer sees zeros past the written
    // bits.
    memset(scratch->bytes, 0, sizeof scratch->bytes);
    BitWriterInit(&scratch->writer, scratch->bytes, sizeof scratch->bytes);
}

void KeepInlineBits(const Slot &slot, InlineListId list, InlineScratch *scratch, size_t bitLength) {
    // The writer is flushed before its bytes are kept, and bitLength, not the buffer size, sets
    // how many bits go into the list.
    BitWriterFinish(&scratch->writer);
    AddInlineBits(&slot.state->inlineBits[list], &slot.state->arena, scratch->bytes, bitLength);
}

void AppendBlockType(PlaneCodingState *state, int type) {
    AppendValue(&state->streams[STREAM_BLOCK_TYPES], type);
    CountRepeatedValue(&state->statistics.blockTypeRepeats, state->statistics.blockTypes, type);
}

void AppendSubBlockType(PlaneCodingState *state, int type) {
    AppendValue(&state->streams[STREAM_SUB_BLOCK_TYPES], type);
    CountRepeatedValue(&state->statistics.subBlockTypeRepeats, state->statistics.subBlockTypes, type);
}

void AppendColor(PlaneCodingState *state, int color) {
    AppendValue(&state->streams[STREAM_COLORS], color);
    CountColor(&state->statistics, color);
}

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// The record's offset, held inside the motion range and the reference plane,
// appended to the offset streams. Returns the displaced block's top-left.
const uint8_t *AppendMotion(const Slot &slot, const BlockRecord &record) {
    PlaneCodingState *state = slot.state;
    // The bounds are -min(x, kMotionRange) and min(width - 8 - x, kMotionRange) floored at 0,
    // which keeps the displaced block inside the plane. For example, x = 8 in a 64-wide plane
    // allows -min(8, kMotionRange) to min(48, kMotionRange).
    const int dx = Clamp(record.motionX, slot.x > kMotionRange ? -kMotionRange : -slot.x,
                         Clamp(state->width - 8 - slot.x, 0, kMotionRange));
    const int dy = Clamp(record.motionY, slot.y > kMotionRange ? -kMotionRange : -slot.y,
                         Clamp(state->height - 8 - slot.y, 0, kMotionRange));
    AppendValue(&state->streams[STREAM_X_OFFSETS], dx);
    AppendValue(&state->streams[STREAM_Y_OFFSETS], dy);
    ++state->statistics.xOffsets[OffsetMagnitude(dx)];
    ++state->statistics.yOffsets[OffsetMagnitude(dy)];
    // The clamped offsets are both appended and used here, so the encoder reads the same reference
    // block a decoder will read.
    return state->reference + slot.offset + static_cast<ptrdiff_t>(dy) * state->width + dx;
}

// The motion offsets, and the source block minus the displaced block.
const uint8_t *AppendMotionDifference(const Slot &slot, const BlockRecord &record, uint8_t difference[64]) {
    const uint8_t *displaced = AppendMotion(slot, record);
    BlockDifference(slot.state->source + slot.offset, slot.state->width, displaced, slot.state->width, difference, 8);
    return displaced;
}

void CodeRun(const Slot &slot, uint32_t param, const uint8_t source[64], uint8_t reconstruction[64], SlotPlan *plan) {
    PlaneCodingState *state = slot.state;
    RunBlockCode code;
    // CodeRunBlock yields the reconstruction together with the run values, colours and inline bits
    // of one code.
    CodeRunBlock(param, source, reconstruction, &code);
    for (int r = 0; r < code.runCount; ++r) {
        AppendValue(&state->streams[STREAM_RUNS], code.runValues[r]);
        ++state->statistics.runs[code.runValues[r]];
    }
    for (int i = 0; i < code.colorCount; ++i) {
        AppendColor(state, code.colors[i]);
    }
    InlineScratch scratch;
    StartInlineScratch(&scratch);
    WriteRunBlockBits(code, &scratch.writer);
    KeepInlineBits(slot, INLINE_RUN, &scratch, BitWriterPosition(&scratch.writer));
    // These counts let AccountSlot later take the same number of run values and colours for this
    // slot.
    plan->runValues = static_cast<uint8_t>(code.runCount);
    plan->runColors = static_cast<uint8_t>(code.colorCount);
}

// The DC goes to its stream; the other coefficients and the quantiser index
// are the block's inline bits.
void KeepTransform(const Slot &slot, StreamId dcStream, InlineListId list, const int16_t quantised[64], int quantiser) {
    // The quantised DC goes to its stream as it is; only the AC code and the index become inline
    // bits.
    AppendValue(&slot.state->streams[dcStream], quantised[0]);
    InlineScratch scratch;
    StartInlineScratch(&scratch);
    CodeCoefficients(quantised, &scratch.writer);
    PutBits(&scratch.writer, static_cast<uint32_t>(quantiser), kQuantiserBits);
    KeepInlineBits(slot, list, &scratch, BitWriterPosition(&scratch.writer));
}

// Intra steps on a 64-sample block; the reconstruction goes to out (stride).
void CodeIntra(const Slot &slot, uint32_t param, const uint8_t source[64], uint8_t *out, ptrdiff_t stride) {
    // Only the low 4 bits of param are the quantiser index.
    const int quantiser = static_cast<int>(param & 0xf);
    int32_t coefficients[64];
    int16_t quantised[64];
    ForwardTransformIntra(source, coefficients);
    QuantiseIntra(quantiser, coefficients, quantised);
    KeepTransform(slot, STREAM_INTRA_DC, INLINE_INTRA, quantised, quantiser);
    // out is written with the given stride, so a full block goes straight into the plane while a
    // scaled one stays packed at stride 8.
    InverseTransform(quantised, kDequantIntra[quantiser], out, stride);
}

void CodeInter(const Slot &slot, const BlockRecord &record) {
    PlaneCodingState *state = slot.state;
    uint8_t difference[64];
    // The source minus the displaced block is coded, decoded back and added to the displaced
    // block, so the reconstruction matches what a decoder rebuilds.
    const uint8_t *displaced = AppendMotionDifference(slot, record, difference);
    const int quantiser = static_cast<int>(static_cast<uint32_t>(record.chosenParam) & 0xf);
    int32_t coefficients[64];
    int16_t quantised[64];
    ForwardTransformInter(difference, coefficients);
    QuantiseInter(quantiser, coefficients, quantised);
    KeepTransform(slot, STREAM_INTER_DC, INLINE_INTER, quantised, quantiser);
    // difference is reused as the output of the inverse transform.
    InverseTransform(quantised, kDequantInter[quantiser], difference, 8);
    AddBlockDifference(displaced, state->width, difference, 8, state->reconstruction + slot.offset, state->width);
}

// The inline bits are what a decoder reads: the limit and the residue code
// up to the limit's cut.
void CodeResidueBlock(const Slot &slot, const BlockRecord &record) {
    PlaneCodingState *state = slot.state;
    uint8_t difference[64];
    const uint8_t *displaced = AppendMotionDifference(slot, record, difference);
    // The low 7 bits of param are the event limit.
    const int eventLimit = static_cast<int>(static_cast<uint32_t>(record.chosenParam) & 0x7f);
    InlineScratch scratch;
    StartInlineScratch(&scratch);
    PutBits(&scratch.writer, static_cast<uint32_t>(eventLimit), kEventLimitBits);
    // The whole residue code is written first. It is then read back with the limit, and only the
    // bits the limited decode consumed are kept.
    CodeResidue(difference, &scratch.writer);
    BitWriterFinish(&scratch.writer);
    BitReader reader;
    BitReaderInit(&reader, scratch.bytes, sizeof scratch.bytes);
    GetBits(&reader, kEventLimitBits);
    // DecodeResidue overwrites difference with the limited decode, so the reconstruction below
    // uses the decoder's differences rather than the exact ones.
    const size_t residueBits = DecodeResidue(&reader, eventLimit, difference);
    KeepInlineBits(slot, INLINE_RESIDUE, &scratch, kEventLimitBits + residueBits);
    AddBlockDifference(displaced, state->width, difference, 8, state->reconstruction + slot.offset, state->width);
}

void CodePattern(const Slot &slot, uint32_t param, const uint8_t source[64], uint8_t reconstruction[64]) {
    PlaneCodingState *state = slot.state;
    PatternBlockCode code;
    CodePatternBlock(param, source, reconstruction, &code);
    // AccountSlot later takes eight pattern values for this block, followed by two colours.
    for (const uint8_t row : code.rows) {
        AppendValue(&state->streams[STREAM_PATTERNS], row);
        CountPatternByte(&state->statistics, row);
    }
    AppendColor(state, code.colors[0]);
    AppendColor(state, code.colors[1]);
}

// All 64 samples go to the colour stream, and the callers store the source itself as the
// reconstruction.
void CodeRaw(const Slot &slot, const uint8_t source[64]) {
    for (int i = 0; i < 64; ++i) {
        AppendColor(slot.state, source[i]);
    }
}

void CodeScaledArea(const Slot &slot, const BlockRecord &record, SlotPlan *plan) {
    PlaneCodingState *state = slot.state;
    const uint32_t param = static_cast<uint32_t>(record.chosenParam);
    const ptrdiff_t stride = state->width;
    // The sub-block type is appended first for every coded area, fill included.
    AppendSubBlockType(state, plan->subType);
    uint8_t half[64];
    uint8_t decoded[64];
    // A fill area needs no downscaled source: its colour is the low 8 bits of param.
    if (plan->subType == BLOCK_FILL) {
        AppendColor(state, static_cast<int>(param & 0xff));
        memset(decoded, static_cast<int>(param & 0xff), sizeof decoded);
        Dsp().upscale8To16(decoded, state->reconstruction + slot.offset, stride);
        return;
    }
    // The other sub-types code the 16x16 source reduced to 8x8.
    Downscale16To8(state->source + slot.offset, stride, half);
    switch (plan->subType) {
    case BLOCK_RUN: CodeRun(slot, param, half, decoded, plan); break;
    // Stride 8 keeps the intra result packed, so it is upscaled like the other sub-types.
    case BLOCK_INTRA: CodeIntra(slot, param, half, decoded, 8); break;
    case BLOCK_PATTERN: CodePattern(slot, param, half, decoded); break;
    default:  // BLOCK_RAW
        CodeRaw(slot, half);
        memcpy(decoded, half, sizeof decoded);
        break;
    }
    // The packed 8x8 decoded block is written out over the 16x16 area of the reconstruction.
    Dsp().upscale8To16(decoded, state->reconstruction + slot.offset, stride);
}

// The block types whose pixels come from the source block alone.
void CodeSourceBlock(const Slot &slot, const BlockRecord &record, int type, SlotPlan *plan) {
    PlaneCodingState *state = slot.state;
    const uint32_t param = static_cast<uint32_t>(record.chosenParam);
    uint8_t *target = state->reconstruction + slot.offset;
    uint8_t source[64];
    uint8_t decoded[64];
    // The source is copied packed so that every coder sees a contiguous 64-sample block.
    CopyBlock8(state->source + slot.offset, state->width, source);
    switch (type) {
    case BLOCK_RUN:
        CodeRun(slot, param, source, decoded, plan);
        StoreBlock8(decoded, target, state->width);
        break;
    // Intra writes straight into the plane at its stride, while the other types go through decoded
    // first.
    case BLOCK_INTRA: CodeIntra(slot, param, source, target, state->width); break;
    case BLOCK_PATTERN:
        CodePattern(slot, param, source, decoded);
        StoreBlock8(decoded, target, state->width);
        break;
    default:  // BLOCK_RAW
        CodeRaw(slot, source);
        StoreBlock8(source, target, state->width);
        break;
    }
}

// Copies an 8x8 reference block into the reconstruction: at the slot's own offset for skip, or at
// the displaced position for motion.
void CopyReferenceBlock(const Slot &slot, const uint8_t *from) {
    uint8_t block[64];
    CopyBlock8(from, slot.state->width, block);
    StoreBlock8(block, slot.state->reconstruction + slot.offset, slot.state->width);
}

}  // namespace

void CodeSlot(PlaneCodingState *state, const BlockRecord &record, SlotPlan *plan, int row, int column) {
    const int x = column * 8, y = row * 8;
    // row and column count 8x8 slots, and the offset is shared by every plane of the state.
    const Slot slot{state, x, y, static_cast<ptrdiff_t>(y) * state->width + x};
    // Every slot appends its block type first, including a scaled slot whose subType is 0.
    AppendBlockType(state, plan->type);
    switch (plan->type) {
    case BLOCK_SKIP: CopyReferenceBlock(slot, state->reference + slot.offset); break;
    case BLOCK_SCALED:
        // Only a slot with a non-zero subType codes the area; any other scaled slot appends just
        // its type.
        if (plan->subType != 0) {
            CodeScaledArea(slot, record, plan);
        }
        break;
    case BLOCK_MOTION: CopyReferenceBlock(slot, AppendMotion(slot, record)); break;
    case BLOCK_RESIDUE: CodeResidueBlock(slot, record); break;
    case BLOCK_FILL: {
        // The low 8 bits of param are the fill colour.
        const int color = static_cast<int>(static_cast<uint32_t>(record.chosenParam) & 0xff);
        AppendColor(state, color);
        uint8_t block[64];
        memset(block, color, sizeof block);
        StoreBlock8(block, state->reconstruction + slot.offset, state->width);
        break;
    }
    case BLOCK_INTER: CodeInter(slot, record); break;
    default:  // run, intra, pattern, raw
        CodeSourceBlock(slot, record, plan->type, plan);
        break;
    }
}
