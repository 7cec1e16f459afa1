/*
 * Loads an 8x8 block as 256-scaled 32-bit values and runs the shared DSP row-and-column transform
 * on them in place.
 */
#include "encoder/video/bitstream/forward_transform.h"

#include "dsp/dsp_kernels.h"

void ForwardTransformIntra(const uint8_t pixels[64], int32_t coefficients[64]) {
    for (int i = 0; i < 64; ++i) {
        coefficients[i] = 256 * static_cast<int32_t>(pixels[i]);
    }
    Dsp().transformRowsAndColumns(coefficients);
}

void ForwardTransformInter(const uint8_t differences[64], int32_t coefficients[64]) {
    for (int i = 0; i < 64; ++i) {
        // The xor and subtraction read the byte as signed: 0xFF gives 127 - 128 = -1, and 0x00
        // gives 0.
        coefficients[i] = 256 * (static_cast<int32_t>(differences[i] ^ 0x80) - 128);
    }
    Dsp().transformRowsAndColumns(coefficients);
}
