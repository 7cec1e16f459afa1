/*
 * Codes a block's AC coefficients by running the shared significance-list walk with two Io
 * policies. The encoder's Io computes each flag from a ScanBlock and writes it; the decoder's Io
 * reads each flag and stores each newly significant coefficient at its raster index.
 */
#include "format/video/coefficient_coder.h"

#include "format/bits/local_bits.h"
#include "format/video/coef_scan.h"
#include "format/video/coefficient_groups.h"
#include "format/video/significance_list.h"

namespace {

struct CoefficientEncoderIo {
    significance::EncoderMaxima maxima;
    BitWriter *writer;

    bool EntryFlag(uint16_t entry, int plane) { return significance::WriteEntryFlag(writer, entry, plane); }
    bool PositionFlag(int k, int plane) { return significance::WritePositionFlag(writer, *maxima.block, k, plane); }
    bool Significant(int k, int plane) {
        // Example: magnitude 5 (binary 101) becoming significant at plane 3 sends the two bits 01
        // below its leading one, then the sign.
        const uint32_t belowLeadingOne = maxima.block->magnitude[k] & ((1u << (plane - 1)) - 1);
        PutBits(writer, belowLeadingOne, plane - 1);
        PutBit(writer, maxima.block->negative[k]);
        return true;
    }
};

void ScanCoefficients(const int16_t coefficients[64], significance::ScanBlock *block) {
    // Scan position 0 is the DC, which this code leaves out.
    significance::ScanBlockInit(block, 1, [coefficients](int i) { return int{coefficients[i]}; });
}

struct CoefficientDecoderIo {
    significance::DecoderMaxima maxima;
    LocalBits bits;
    int16_t *coefficients;

    bool EntryFlag(uint16_t, int) { return TakeBit(&bits) != 0; }
    // A 0 bit means significant, as WritePositionFlag writes it.
    bool PositionFlag(int, int) { return TakeBit(&bits) == 0; }
    bool Significant(int k, int plane) {
        const uint32_t leadingOne = 1u << (plane - 1);
        // The plane implies the leading one; at most 15 planes keep the magnitude within int16_t.
        const int magnitude = static_cast<int>(leadingOne | TakeBits(&bits, plane - 1));
        const bool negative = TakeBit(&bits) != 0;
        coefficients[kCoefScan[k]] = static_cast<int16_t>(negative ? -magnitude : magnitude);
        return true;
    }
};

}  // namespace

void CodeCoefficients(const int16_t coefficients[64], BitWriter *writer) {
    significance::ScanBlock block;
    ScanCoefficients(coefficients, &block);
    // Magnitudes below 2^15 keep largest at most 15; a value of 0 means no walk follows.
    PutBits(writer, static_cast<uint32_t>(block.largest), 4);
    CoefficientEncoderIo io{{&block}, writer};
    significance::List list;
    significance::ListInitCoefficients(&list, io);
    for (int plane = block.largest; plane >= 1; --plane) {
        significance::WalkPlane(&list, io, plane);
    }
}

int CountCoefficientBits(const int16_t coefficients[64]) {
    CoefficientGroups groups;
    GatherCoefficientGroups(coefficients, &groups);
    return CoefficientBitsFromGroups(groups);
}

void DecodeCoefficients(BitReader *reader, int16_t coefficients[64]) {
    // The walk stores only significant positions, so the others must start at 0.
    for (int i = 1; i < 64; ++i) {
        coefficients[i] = 0;
    }
    CoefficientDecoderIo io{{}, OpenLocalBits(*reader), coefficients};
    const int planes = static_cast<int>(TakeBits(&io.bits, 4));
    significance::List list;
    significance::ListInitCoefficients(&list, io);
    for (int plane = planes; plane >= 1; --plane) {
        significance::WalkPlane(&list, io, plane);
    }
    // Writes the local bit position back, so the reader sits at the quantiser index.
    CloseLocalBits(io.bits, reader);
}
