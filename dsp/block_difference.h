// Pixel differences of 8x8 blocks and their inverse, modulo 256.
//
// A difference byte is read as a signed value -128..127 by the transform and
// residue coders; adding it back to the prediction modulo 256 restores the
// sample exactly (current 5, reference 250: difference 11; 250 + 11 = 5).
// Every argument is a pointer to the top-left sample of an 8x8 block with its
// row stride (8 for a 64-byte block buffer).
#pragma once

#include <cstddef>
#include <cstdint>

// out = current - reference, per sample, modulo 256.
void BlockDifference(const uint8_t *current, ptrdiff_t currentStride, const uint8_t *reference,
                     ptrdiff_t referenceStride, uint8_t *out, ptrdiff_t outStride);

// out = prediction + difference, per sample, modulo 256: the reconstruction
// of inter and residue blocks. out may be the prediction itself.
void AddBlockDifference(const uint8_t *prediction, ptrdiff_t predictionStride, const uint8_t *difference,
                        ptrdiff_t differenceStride, uint8_t *out, ptrdiff_t outStride);
