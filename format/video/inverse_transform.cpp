/*
 * Forwards dequantisation and inverse transform to the Dsp() kernel table.
 */
#include "format/video/inverse_transform.h"

#include "dsp/dsp_kernels.h"

void InverseTransform(const int16_t quantised[64], const int32_t dequant[64], uint8_t *out, ptrdiff_t stride) {
    Dsp().inverseTransform(quantised, dequant, out, stride);
}
