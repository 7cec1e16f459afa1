// Second pass of the plane walk: a slot takes from the streams' emitted
// values exactly what the first pass appended for it, and its inline bits
// go into the payload at its place.
//
// Taken per slot: one block type (a scaled pair once); for a scaled area
// top one sub-block type; x and y for motion, residue and inter; one intra
// or inter DC for transform blocks; 8 patterns and 2 colours for pattern
// blocks; 1 colour for fill, 64 for raw; the remembered counts for runs.
#pragma once

#include "encoder/video/bitstream/plane_coding_state.h"
#include "format/bits/bit_writer.h"

void AccountSlot(PlaneCodingState *state, const SlotPlan &plan, BitWriter *writer);
