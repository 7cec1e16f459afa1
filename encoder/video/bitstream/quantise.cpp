/*
 * Quantises a block's 64 coefficients with one row of the intra or inter table through the shared
 * kernel.
 */
#include "encoder/video/bitstream/quantise.h"

#include "dsp/dsp_kernels.h"
#include "format/video/quant_tables.h"

void QuantiseIntra(int quantiser, const int32_t coefficients[64], int16_t quantised[64]) {
    Dsp().quantiseRow(kQuantIntra[quantiser], coefficients, quantised);
}

void QuantiseInter(int quantiser, const int32_t coefficients[64], int16_t quantised[64]) {
    Dsp().quantiseRow(kQuantInter[quantiser], coefficients, quantised);
    // Only the DC is raised here; the AC values keep the kernel's result.
    if (quantised[0] < kMinInterDc) {
        quantised[0] = kMinInterDc;
    }
}
