// Decoding one slot of the plane walk: its block type, its values from the
// streams, its inline bits from the payload, and its pixels into the plane
// (the mirror of the encoder's block coding).
#pragma once

#include "decoder/video/plane_decode_state.h"

// Returns the slots decoded (2 for a scaled record, a run of skipped blocks
// at once, else 1). Marks
// the state damaged when the block cannot have been coded here (an unknown
// type or sub-type, an area not fitting the plane, a lower half below no
// area, a motion offset leaving the reference, runs past the block's end).
int DecodeSlot(PlaneDecodeState *state, int row, int column);

// Decodes the slots of a block row from its first column, until the row ends
// or the state is damaged.
void DecodeBlockRow(PlaneDecodeState *state, int row);
