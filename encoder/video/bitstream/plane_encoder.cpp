/*
 * Encodes one plane in two passes inside a caller-supplied work area. The first pass plans and
 * codes every 8x8 slot, row by row, into value streams and inline-bit lists while gathering symbol
 * statistics. The second pass writes the chosen code tables, then, for each block row, lets every
 * stream emit what is due before the slots' accounted bits. Any failure (unsupported geometry, an
 * exhausted arena, an output overflow) yields 0 bytes, and the cost model learns only from a plane
 * that was written in full.
 */
#include "encoder/video/bitstream/plane_encoder.h"

#include <cstring>

#include "encoder/video/bitstream/block_accounting.h"
#include "encoder/video/bitstream/block_coding.h"
#include "encoder/video/bitstream/chunk_emission.h"
#include "encoder/video/bitstream/plane_codes.h"
#include "encoder/video/bitstream/plane_coding_state.h"
#include "encoder/video/bitstream/plane_cost_model.h"
#include "format/video/stream_layout.h"

namespace {

// Width must be a multiple of 8 from 8 to kMaxPlaneWidth, while height needs only to be a multiple
// of 8 and at least 8; a width of 12 is rejected.
bool GeometryIsCoded(int width, int height) {
    return width >= 8 && width <= kMaxPlaneWidth && width % 8 == 0 && height >= 8 && height % 8 == 0;
}

bool SetUpState(PlaneCodingState *state, void *work, size_t workBytes, int width, int height) {
    state->width = width;
    state->height = height;
    state->columns = width / 8;
    state->rows = height / 8;
    ScratchArenaInit(&state->arena, work, workBytes);
    // The slot count is computed in size_t, so large geometry cannot overflow int.
    const size_t slots = static_cast<size_t>(state->columns) * static_cast<size_t>(state->rows);
    state->plans = static_cast<SlotPlan *>(ScratchArenaTake(&state->arena, slots * sizeof(SlotPlan)));
    memset(&state->statistics, 0, sizeof state->statistics);
    memset(state->inlineBits, 0, sizeof state->inlineBits);
    for (int id = 0; id < kStreamCount; ++id) {
        if (!InitValueStream(&state->streams[id], static_cast<StreamId>(id), width, &state->arena)) {
            return false;
        }
    }
    // The null plans are checked only after the streams have taken their arena storage.
    return state->plans != nullptr;
}

// Walks one block row of the first pass.
void CodeRow(PlaneCodingState *state, const BlockRecord *records, int row) {
    for (int column = 0; column < state->columns;) {
        const int index = row * state->columns + column;
        SlotPlan *plan = &state->plans[index];
        *plan = PlanSlot(records, state->plans, state->columns, state->rows, row, column);
        CodeSlot(state, records[index], plan, row, column);
        if (plan->type == BLOCK_SCALED) {
            // A scaled block takes two slots; its right neighbour becomes a covered marker and is
            // never planned, so SecondPass must step over it in the same way.
            state->plans[index + 1] = SlotPlan{kCoveredSlot, 0, 0, 0};
            column += 2;
        } else {
            column += 1;
        }
    }
}

// Block-row end: repetitions are folded into the statistics, then full
// chunks are closed. False when the arena ran out.
bool EndRow(PlaneCodingState *state) {
    FoldRepetitions(&state->statistics.blockTypeRepeats, state->statistics.blockTypes);
    FoldRepetitions(&state->statistics.subBlockTypeRepeats, state->statistics.subBlockTypes);
    for (ValueStream &stream : state->streams) {
        if (!EndValueStreamRow(&stream, &state->arena)) {
            return false;
        }
    }
    // The exhausted flag also catches arena takes made while coding the row, whose results CodeRow
    // does not check.
    return !state->arena.exhausted;
}

bool FirstPass(PlaneCodingState *state, const BlockRecord *records) {
    for (int row = 0; row < state->rows; ++row) {
        CodeRow(state, records, row);
        if (!EndRow(state)) {
            return false;
        }
    }
    // Streams are finished only after the last row has been ended.
    for (ValueStream &stream : state->streams) {
        FinishValueStream(&stream);
    }
    return true;
}

size_t SecondPass(PlaneCodingState *state, uint8_t *output, size_t outputBytes) {
    BitWriter writer;
    BitWriterInit(&writer, output, outputBytes);
    PlaneCodes codes;
    WritePlaneCodeTables(state->statistics, &writer, &codes);
    for (int row = 0; row < state->rows; ++row) {
        for (ValueStream &stream : state->streams) {
            // Each row starts by letting every stream emit in the same order as in the first pass.
            ServeStreamAtRowStart(&stream, &codes, &writer);
        }
        const SlotPlan *plans = state->plans + row * state->columns;
        // The step mirrors CodeRow: a scaled slot skips its covered neighbour.
        for (int column = 0; column < state->columns; column += plans[column].type == BLOCK_SCALED ? 2 : 1) {
            AccountSlot(state, plans[column], &writer);
        }
    }
    const size_t bytes = BitWriterFinish(&writer);
    // On overflow the finished byte count is discarded and 0 is returned.
    return writer.overflow ? 0 : bytes;
}

}  // namespace

size_t EncodePlane(uint8_t *output, size_t outputBytes, void *work, size_t workBytes, const BlockRecord *records,
                   const uint8_t *reference, int width, int height, PlaneCostModel *model, const uint8_t *source,
                   uint8_t *reconstruction) {
    if (!GeometryIsCoded(width, height)) {
        return 0;
    }
    // SetUpState leaves the plane pointers alone, so they are set here.
    PlaneCodingState state;
    state.source = source;
    state.reference = reference;
    state.reconstruction = reconstruction;
    if (!SetUpState(&state, work, workBytes, width, height) || !FirstPass(&state, records)) {
        return 0;
    }
    const size_t bytes = SecondPass(&state, output, outputBytes);
    // A null model or a failed second pass skips learning.
    if (bytes > 0 && model != nullptr) {
        StreamTotals totals[kStreamCount];
        for (int id = 0; id < kStreamCount; ++id) {
            totals[id] = state.streams[id].emitted;
        }
        FeedPlaneCostModel(model, totals);
    }
    return bytes;
}
