// Moving 8x8 blocks between planes and 64-byte block buffers.
//
// A plane argument points at the block's top-left sample; rows are stride
// bytes apart (the plane width). A block buffer holds 64 bytes, 8 per row.
#pragma once

#include <cstddef>
#include <cstdint>

// Copies the 8x8 block at plane into block.
void CopyBlock8(const uint8_t *plane, ptrdiff_t stride, uint8_t block[64]);

// Copies block into the 8x8 block at plane.
void StoreBlock8(const uint8_t block[64], uint8_t *plane, ptrdiff_t stride);
