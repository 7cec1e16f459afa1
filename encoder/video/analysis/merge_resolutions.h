// The multi-resolution merge: after the 8x8 blocks have their choices, each
// whole 16x16 area weighs its scaled options against keeping its four
// blocks, the areas share what the blocks inside them were given, and the
// scaled areas that win are written into the 8x8 records in the layout the
// plane encoder reads.
#pragma once

#include <cstdint>

#include "encoder/video/bitstream/block_record.h"

// records8: the 8x8 records of the coded planes one after the other (Y; Cr
//   and Cb unless FLAG_GRAYSCALE; alpha with FLAG_ALPHA), each plane's in
//   raster order, every record's chosen fields set.
// records16: the area records in the same plane order (nY16 for Y and alpha,
//   nC16 for Cr and Cb), as the scaled analysis left them: at most 31
//   options each.
// lumaWidth x lumaHeight (Y, alpha) and chromaWidth x chromaHeight (Cr, Cb)
//   are multiples of 8.
// Afterwards the chosen fields of the 8x8 records are final. A trailing
// 8-sample column or row of blocks, in no area, is never touched.
void MergeResolutions(BlockRecord *records8, BlockRecord *records16, uint32_t lumaWidth, uint32_t lumaHeight,
                      uint32_t chromaWidth, uint32_t chromaHeight, uint32_t nY16, uint32_t nC16, uint32_t formatFlags,
                      uint32_t budgetBytes);
