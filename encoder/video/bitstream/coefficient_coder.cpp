#include "encoder/video/bitstream/coefficient_coder.h"

#include "encoder/video/bitstream/bit_sink.h"
#include "encoder/video/bitstream/coef_scan.h"
#include "encoder/video/bitstream/significance_list.h"

namespace {

using significance::EntryLargest;

template <typename Sink>
struct CoefficientEncoderIo {
    significance::EncoderMaxima maxima;
    Sink *sink;

    bool EntryFlag(uint16_t entry, int plane)
    {
        const bool split = EntryLargest(entry) == plane;
        Emit(sink, split ? 1u : 0u, 1);
        return split;
    }
    // Bit 0 marks a significant position.
    bool PositionFlag(int k, int plane)
    {
        const bool significant = maxima.block->length[k] == plane;
        Emit(sink, significant ? 0u : 1u, 1);
        return significant;
    }
    bool Significant(int k, int plane)
    {
        const uint32_t belowLeadingOne = maxima.block->magnitude[k] & ((1u << (plane - 1)) - 1);
        Emit(sink, belowLeadingOne, plane - 1);
        Emit(sink, maxima.block->negative[k], 1);
        return true;
    }
};

template <typename Sink>
void WalkCoefficients(const int16_t coefficients[64], Sink *sink)
{
    significance::ScanBlock block;
    significance::ScanBlockInit(&block, 1, [coefficients](int i) { return int{coefficients[i]}; });
    Emit(sink, static_cast<uint32_t>(block.largest), 4);
    CoefficientEncoderIo<Sink> io{{&block}, sink};
    significance::List list;
    significance::ListInitCoefficients(&list, io);
    for (int plane = block.largest; plane >= 1; --plane) {
        significance::WalkPlane(&list, io, plane);
    }
}

struct CoefficientDecoderIo {
    significance::DecoderMaxima maxima;
    BitReader *reader;
    int16_t *coefficients;

    bool EntryFlag(uint16_t, int) { return GetBit(reader) != 0; }
    bool PositionFlag(int, int) { return GetBit(reader) == 0; }
    bool Significant(int k, int plane)
    {
        const uint32_t leadingOne = 1u << (plane - 1);
        const int magnitude = static_cast<int>(leadingOne | GetBits(reader, plane - 1));
        const bool negative = GetBit(reader) != 0;
        coefficients[kCoefScan[k]] = static_cast<int16_t>(negative ? -magnitude : magnitude);
        return true;
    }
};

}  // namespace

void CodeCoefficients(const int16_t coefficients[64], BitWriter *writer)
{
    WalkCoefficients(coefficients, writer);
}

int CountCoefficientBits(const int16_t coefficients[64])
{
    BitCounter counter{0};
    WalkCoefficients(coefficients, &counter);
    return counter.bits;
}

void DecodeCoefficients(BitReader *reader, int16_t coefficients[64])
{
    for (int i = 1; i < 64; ++i) {
        coefficients[i] = 0;
    }
    const int planes = static_cast<int>(GetBits(reader, 4));
    CoefficientDecoderIo io{{}, reader, coefficients};
    significance::List list;
    significance::ListInitCoefficients(&list, io);
    for (int plane = planes; plane >= 1; --plane) {
        significance::WalkPlane(&list, io, plane);
    }
}
