// First pass of the plane walk: codes one slot as its plan says. Appends the
// block's values to the streams (with their statistics), adds its inline
// bits to the matching list and writes its decoded pixels to the
// reconstruction.
//
// Per type (values in stream order; inline bits; reconstruction):
//   skip: -; -; the reference block in place.
//   motion: x, y offset; -; the displaced reference block.
//   run: runs and colours; pattern index and run flags; the smoothed runs.
//   residue: x, y; 7-bit event limit and the residue bits a decoder reads
//     up to that limit; displaced block plus the decoded residue.
//   intra: DC; coefficient bits, 4-bit quantiser; the inverse transform.
//   fill: colour; -; the colour.
//   inter: x, y, DC; coefficient bits, quantiser; displaced block plus the
//     inverse transform.
//   pattern: 8 row bytes, 2 colours; -; the two-colour block.
//   raw: 64 colours; -; the source block.
//   scaled area: sub-type, then the half-resolution block of that type on
//     the downscaled area (fill takes no downscale), upscaled into place.
// Every slot first appends its type to the block-type stream; a scaled pair
// counts once, and its lower half appends nothing more.
#pragma once

#include "encoder/video/bitstream/block_record.h"
#include "encoder/video/bitstream/plane_coding_state.h"

// plan: the slot's plan; its run counts are filled in here.
void CodeSlot(PlaneCodingState *state, const BlockRecord &record, SlotPlan *plan, int row, int column);
