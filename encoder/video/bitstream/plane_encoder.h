// The plane encoder: from the block records of one plane to its
// self-contained payload and its reconstruction.
//
// Payload: the 23 code-table headers, then block row by block row the chunks
// that are due at the row's start (count field and body, streams in id
// order) followed by the inline bits of the row's blocks in walk order;
// zero bits up to a word boundary.
#pragma once

#include <cstddef>
#include <cstdint>

#include "encoder/video/bitstream/block_record.h"
#include "encoder/video/bitstream/plane_cost_model.h"

// output/outputBytes: receives the payload (no alignment needed).
// work/workBytes: scratch for chunks, inline bits and slot plans; its
//   contents are overwritten and not needed afterwards.
// records: one per 8x8 slot in raster order, (width / 8) * (height / 8);
//   read only (chosenType, chosenParam, motionX, motionY).
// reference: the previous reconstruction of this plane (motion reference).
// width: multiple of 8, 8..4032, also the row stride of every plane; height:
//   multiple of 8, at least 8.
// model: receives the plane's cost samples after the payload is complete;
//   may be null.
// source: the samples to code. reconstruction: receives the decoded plane
//   (a decoder's output); must not overlap reference or source.
// Returns the payload length in bytes (a multiple of 4), or 0 when the
// geometry is outside the ranges above or output or work is too small;
// then output, the reconstruction and the model are not meaningful.
size_t EncodePlane(uint8_t *output, size_t outputBytes, void *work, size_t workBytes, const BlockRecord *records,
                   const uint8_t *reference, int width, int height, PlaneCostModel *model, const uint8_t *source,
                   uint8_t *reconstruction);
