// What each option of a block reconstructs, computed again in the tests from
// the kernels and the format's rules, independently of the analysis code.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dsp/block_difference.h"
#include "dsp/dsp_kernels.h"
#include "encoder/video/bitstream/block_record.h"
#include "encoder/video/bitstream/forward_transform.h"
#include "encoder/video/bitstream/quantise.h"
#include "format/bits/bit_reader.h"
#include "format/bits/bit_writer.h"
#include "format/video/inverse_transform.h"
#include "format/video/quant_tables.h"
#include "format/video/residue_coder.h"
#include "format/video/run_patterns.h"

// One 8x8 block and its candidate sources, each stored row by row with stride 8: skip copies same,
// motion copies pred, raw copies cur, and every other option is rebuilt from cur (and pred for the
// inter and residue options).
struct OracleBlock {
    uint8_t cur[64];
    uint8_t pred[64];
    uint8_t same[64];
};

// The run smoothing: pieces of at most 16 values whose spread stays within
// the threshold, each replaced by its median.
inline void OracleSmooth(const uint8_t v[64], int threshold, uint8_t q[64]) {
    // Greedy left to right: each piece starts at p and grows one value at a time. With threshold 2
    // and values 10, 11, 13, 12, the piece {10, 11} stops at 13 (spread 3). The next piece is {13,
    // 12}.
    for (int p = 0; p < 64;) {
        int lo = v[p];
        int hi = v[p];
        int end = p + 1;
        // The spread is tested with the candidate included before it is accepted, so threshold 0
        // joins only equal values. Every piece holds at least one value, so p always advances.
        while (end < 64 && end - p < 16 && std::max(hi, int{v[end]}) - std::min(lo, int{v[end]}) <= threshold) {
            lo = std::min(lo, int{v[end]});
            hi = std::max(hi, int{v[end]});
            ++end;
        }
        // Sixteen entries suffice because the loop above caps a piece at 16 values.
        uint8_t sorted[16];
        const int length = end - p;
        std::copy(v + p, v + end, sorted);
        std::sort(sorted, sorted + length);
        // An even-length median is the floor of the mean of the two middle values, so {10, 11}
        // gives 10.
        const int median = length % 2 == 1 ? sorted[length / 2] : (sorted[length / 2 - 1] + sorted[length / 2]) / 2;
        std::fill(q + p, q + end, static_cast<uint8_t>(median));
        p = end;
    }
}

// Residue option: CodeResidue, then a decoder with the event limit. Returns
// the bits the decoder read (plane field included, limit field not).
inline size_t OracleResidue(const OracleBlock &b, int limit, uint8_t out[64]) {
    uint8_t resid[64];
    BlockDifference(b.cur, 8, b.pred, 8, resid, 8);
    // Zero-filled and one word larger than kMaxResidueBits needs.
    uint32_t words[(kMaxResidueBits + 31) / 32 + 1] = {};
    BitWriter writer;
    BitWriterInit(&writer, words, sizeof words);
    CodeResidue(resid, &writer);
    BitWriterFinish(&writer);
    BitReader reader;
    BitReaderInit(&reader, words, sizeof words);
    uint8_t decoded[64];
    // The decoder reads what CodeResidue wrote, but stops at limit events. The result then differs
    // from the exact residue when there are more events than that.
    const size_t bits = DecodeResidue(&reader, limit, decoded);
    // The decoded residue is added back onto the prediction, as the decoder would do.
    AddBlockDifference(b.pred, 8, decoded, 8, out, 8);
    return bits;
}

// Writes the reconstruction of option (type, param) of block b into out.
inline void OracleReconstruct(const OracleBlock &b, int type, int param, uint8_t out[64]) {
    switch (type) {
    case BLOCK_SKIP: memcpy(out, b.same, 64); break;
    case BLOCK_MOTION: memcpy(out, b.pred, 64); break;
    case BLOCK_FILL: memset(out, param & 255, 64); break;
    case BLOCK_PATTERN: {
        // Two colours sit in the low two bytes. Each sample takes the nearer one, and a tie goes
        // to c: with a = 10, c = 20 and sample 15, both distances are 5, so the sample becomes 20.
        const int a = param & 255;
        const int c = (param >> 8) & 255;
        for (int i = 0; i < 64; ++i) {
            out[i] = static_cast<uint8_t>(std::abs(a - b.cur[i]) < std::abs(c - b.cur[i]) ? a : c);
        }
        break;
    }
    case BLOCK_RUN: {
        // Bits 8 to 11 pick a scan order, and the low byte is the smoothing threshold. Samples are
        // gathered in that order, smoothed, then scattered back, so out is fully written only if
        // the order covers all 64 indices.
        const uint8_t *pattern = kRunPatterns[(param >> 8) & 15];
        uint8_t v[64];
        uint8_t q[64];
        for (int k = 0; k < 64; ++k) {
            v[k] = b.cur[pattern[k]];
        }
        OracleSmooth(v, param & 255, q);
        for (int k = 0; k < 64; ++k) {
            out[pattern[k]] = q[k];
        }
        break;
    }
    case BLOCK_INTRA: {
        int32_t coefficients[64];
        int16_t quantised[64];
        ForwardTransformIntra(b.cur, coefficients);
        // param is both the quantiser level and the index into kDequantIntra, so it must be a
        // valid table index.
        QuantiseIntra(param, coefficients, quantised);
        InverseTransform(quantised, kDequantIntra[param], out, 8);
        break;
    }
    case BLOCK_INTER: {
        uint8_t resid[64];
        int32_t coefficients[64];
        int16_t quantised[64];
        uint8_t difference[64];
        // The same chain as intra, but applied to the residue against pred and added back onto
        // pred.
        BlockDifference(b.cur, 8, b.pred, 8, resid, 8);
        ForwardTransformInter(resid, coefficients);
        QuantiseInter(param, coefficients, quantised);
        InverseTransform(quantised, kDequantInter[param], difference, 8);
        AddBlockDifference(b.pred, 8, difference, 8, out, 8);
        break;
    }
    // For this type, param is the event limit. The bit count is not needed here.
    case BLOCK_RESIDUE: OracleResidue(b, param, out); break;
    // Any type not listed above, raw included, reconstructs as the block itself.
    default:  // BLOCK_RAW
        memcpy(out, b.cur, 64);
        break;
    }
}

// The SAD between the block and its reconstruction: 0 for raw, and for any other option that
// rebuilds cur exactly.
inline int32_t OracleError(const OracleBlock &b, int type, int param) {
    uint8_t out[64];
    OracleReconstruct(b, type, param, out);
    return static_cast<int32_t>(Dsp().sad8x8(b.cur, 8, out, 8));
}
