/*
 * Builds the intra and inter transform families of an 8x8 block. The forward transform runs once;
 * each tried quantiser index then quantises, inverse-transforms and measures the result. Each
 * member is priced by the exact size of the coefficient code plus the index bits. The intra family
 * ends before the first index whose AC all vanish, while the inter family ends just after it.
 */
#include "encoder/video/analysis/transform_candidates.h"

#include "dsp/dsp_kernels.h"
#include "encoder/video/bitstream/block_record.h"
#include "encoder/video/bitstream/forward_transform.h"
#include "encoder/video/bitstream/quantise.h"
#include "format/video/coefficient_coder.h"
#include "format/video/inverse_transform.h"
#include "format/video/quant_tables.h"

namespace {

// Coefficient 0 is the DC, which goes to its own stream, so only coefficients 1..63 count here.
bool HasAc(const int16_t quantised[64]) {
    for (int i = 1; i < 64; ++i) {
        if (quantised[i] != 0) {
            return true;
        }
    }
    return false;
}

// The inline bits of a transform block (coefficient code and 4-bit quantiser
// index) in cost units, before the DC and any motion.
int32_t InlineCost(const int16_t quantised[64]) { return (CountCoefficientBits(quantised) + 4) * 256; }

}  // namespace

int AppendIntraCandidates(const uint8_t pixels[64], int32_t dcIntraCost, const ErrorMeasure &measure, Candidate *list,
                          int quantiserStep) {
    int32_t coefficients[64];
    ForwardTransformIntra(pixels, coefficients);
    int count = 0;
    // Indices rise from the finest, and the loop ends at the first one with no AC, so coarser
    // indices are never tried.
    for (int q = 0; q < kQuantiserCount; q += quantiserStep) {
        int16_t quantised[64];
        QuantiseIntra(q, coefficients, quantised);
        if (!HasAc(quantised)) {
            break;
        }
        uint8_t reconstruction[64];
        // Stride 8 keeps the reconstruction packed as the 64 samples the error measure takes.
        InverseTransform(quantised, kDequantIntra[q], reconstruction, 8);
        list[count++] = Candidate{InlineCost(quantised) + dcIntraCost, MeasureError(measure, reconstruction),
                                  static_cast<uint16_t>(q), BLOCK_INTRA};
    }
    return count;
}

int AppendInterCandidates(const uint8_t cur[64], const uint8_t resid[64], const uint8_t pred[64], int32_t dcInterCost,
                          int32_t motionCost, Candidate *list, int quantiserStep) {
    int32_t coefficients[64];
    ForwardTransformInter(resid, coefficients);
    int count = 0;
    for (int q = 0; q < kQuantiserCount; q += quantiserStep) {
        int16_t quantised[64];
        QuantiseInter(q, coefficients, quantised);
        uint8_t difference[64];
        InverseTransform(quantised, kDequantInter[q], difference, 8);
        // The error uses the dequantised difference rather than resid, so it prices what a decoder
        // rebuilds from pred.
        const int32_t error = static_cast<int32_t>(Dsp().reconstructionSad(cur, pred, difference));
        list[count++] =
            Candidate{InlineCost(quantised) + dcInterCost + motionCost, error, static_cast<uint16_t>(q), BLOCK_INTER};
        // The check comes after the append, so a DC-only member is offered before the loop ends,
        // and the family always has at least one member.
        if (!HasAc(quantised)) {
            break;
        }
    }
    return count;
}
