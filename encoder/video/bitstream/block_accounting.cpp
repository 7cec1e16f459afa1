/*
 * Replays each slot's share of the stream values and inline bits that the coding pass recorded,
 * taking them in the same type-driven order. Each case consumes exactly as many values as CodeSlot
 * appended for that block type. Where a type has inline bits, the front entry of that type's
 * inline list is copied into the payload writer. Types that carry motion consume one x offset and
 * one y offset before anything else.
 */
#include "encoder/video/bitstream/block_accounting.h"

#include "encoder/video/bitstream/chunk_emission.h"

namespace {

// One value from each offset stream, matching the single dx and dy that AppendMotion appends.
void UseMotion(PlaneCodingState *state) {
    UseStreamValues(&state->streams[STREAM_X_OFFSETS], 1);
    UseStreamValues(&state->streams[STREAM_Y_OFFSETS], 1);
}

// The half-resolution or full block of a type that codes source pixels.
void AccountSourceBlock(PlaneCodingState *state, const SlotPlan &plan, int type, BitWriter *writer) {
    ValueStream *colors = &state->streams[STREAM_COLORS];
    switch (type) {
    case BLOCK_RUN:
        // Run counts differ per block, so the plan carries the numbers CodeRun recorded for this
        // slot.
        UseStreamValues(&state->streams[STREAM_RUNS], plan.runValues);
        UseStreamValues(colors, plan.runColors);
        CopyFrontInlineBits(&state->inlineBits[INLINE_RUN], writer);
        break;
    case BLOCK_INTRA:
        UseStreamValues(&state->streams[STREAM_INTRA_DC], 1);
        CopyFrontInlineBits(&state->inlineBits[INLINE_INTRA], writer);
        break;
    case BLOCK_FILL: UseStreamValues(colors, 1); break;
    case BLOCK_PATTERN:
        // Eight pattern values and two colours, matching what CodePattern appends.
        UseStreamValues(&state->streams[STREAM_PATTERNS], 8);
        UseStreamValues(colors, 2);
        break;
    case BLOCK_RAW: UseStreamValues(colors, 64); break;
    default: break;
    }
}

}  // namespace

void AccountSlot(PlaneCodingState *state, const SlotPlan &plan, BitWriter *writer) {
    UseStreamValues(&state->streams[STREAM_BLOCK_TYPES], 1);
    switch (plan.type) {
    case BLOCK_SCALED:
        // A subType of 0 means no sub-block type was appended, so the slot takes only its block
        // type.
        if (plan.subType != 0) {
            UseStreamValues(&state->streams[STREAM_SUB_BLOCK_TYPES], 1);
            AccountSourceBlock(state, plan, plan.subType, writer);
        }
        break;
    case BLOCK_MOTION: UseMotion(state); break;
    case BLOCK_RESIDUE:
        UseMotion(state);
        CopyFrontInlineBits(&state->inlineBits[INLINE_RESIDUE], writer);
        break;
    case BLOCK_INTER:
        UseMotion(state);
        UseStreamValues(&state->streams[STREAM_INTER_DC], 1);
        CopyFrontInlineBits(&state->inlineBits[INLINE_INTER], writer);
        break;
    // Run, intra, fill, pattern and raw full blocks share the source-block accounting. BLOCK_SKIP
    // also lands here, hits that switch's default and takes nothing beyond its block type.
    default: AccountSourceBlock(state, plan, plan.type, writer); break;
    }
}
