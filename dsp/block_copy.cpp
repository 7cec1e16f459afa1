/*
 * Moves 8x8 blocks between a plane and a packed 64-byte buffer with one 8-byte memcpy per row, so
 * neither side needs any alignment.
 */
#include "dsp/block_copy.h"

#include <cstring>

void CopyBlock8(const uint8_t *plane, ptrdiff_t stride, uint8_t block[64]) {
    for (int row = 0; row < 8; ++row) {
        std::memcpy(block + 8 * row, plane + row * stride, 8);
    }
}

void StoreBlock8(const uint8_t block[64], uint8_t *plane, ptrdiff_t stride) {
    for (int row = 0; row < 8; ++row) {
        std::memcpy(plane + row * stride, block + 8 * row, 8);
    }
}
