// Half-resolution coding of 16x16 areas: the 8x8 downscale the encoder codes
// and the 2x2 pixel upscale that a decoder reconstructs with.
#pragma once

#include <cstddef>
#include <cstdint>

// area: top-left sample of a 16x16 area, rows stride bytes apart.
// block: 64 bytes, 8 per row. Each output sample comes from one 2x2 cell and
// is the mean of the cell's two middle values, rounded down: of (10, 200, 30,
// 40) it is (30 + 40) / 2 = 35. Outliers in a cell do not pull the result.
void Downscale16To8(const uint8_t *area, ptrdiff_t stride, uint8_t block[64]);

// Writes every sample of block as a 2x2 cell of the 16x16 area at area.
void Upscale8To16(const uint8_t block[64], uint8_t *area, ptrdiff_t stride);
