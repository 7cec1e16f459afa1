#include "encoder/video/bitstream/coefficient_coder.h"

#include "encoder/video/bitstream/coef_scan.h"
#include "encoder/video/bitstream/significance_list.h"

namespace {

struct CoefficientEncoderIo {
    significance::EncoderMaxima maxima;
    BitWriter *writer;

    bool EntryFlag(uint16_t entry, int plane) { return significance::WriteEntryFlag(writer, entry, plane); }
    bool PositionFlag(int k, int plane) { return significance::WritePositionFlag(writer, *maxima.block, k, plane); }
    bool Significant(int k, int plane)
    {
        const uint32_t belowLeadingOne = maxima.block->magnitude[k] & ((1u << (plane - 1)) - 1);
        PutBits(writer, belowLeadingOne, plane - 1);
        PutBit(writer, maxima.block->negative[k]);
        return true;
    }
};

// The size estimate follows the walk in closed form: every entry costs one
// 0 flag per plane it is visited in before its largest bit length comes up,
// then its 1 flag, and what it covers is counted from the plane it splits at.
// The coder tests hold it equal to what CodeCoefficients writes.

// Flag bits of an entry visited from plane first downwards.
inline int EntryFlagBits(int first, int largest)
{
    return largest > 0 ? first - largest + 1 : first;
}

// A position examined in a group step at plane: significant there (flag,
// b - 1 magnitude bits, sign), or put in front as a mode-3 entry that is
// visited from the next plane on and sends its value when it comes up.
inline int PositionBits(const significance::ScanBlock &block, int k, int plane)
{
    const int length = block.length[k];
    if (length == plane) {
        return 1 + length;
    }
    return 1 + EntryFlagBits(plane - 1, length) + length;
}

int GroupStepBits(const significance::ScanBlock &block, int s, int plane)
{
    return PositionBits(block, s, plane) + PositionBits(block, s + 1, plane) +
           PositionBits(block, s + 2, plane) + PositionBits(block, s + 3, plane);
}

// A mode-2 entry of the group at s visited from plane first.
int GroupEntryBits(const significance::ScanBlock &block, int s, int first)
{
    const int largest = block.group[s / 4];
    const int flags = EntryFlagBits(first, largest);
    return largest > 0 ? flags + GroupStepBits(block, s, largest) : flags;
}

// A mode-0 entry at s (4, 24, 44) visited from plane first: its group step,
// then the mode-1 entry it becomes, which splits into four group entries.
int SubBlockEntryBits(const significance::ScanBlock &block, int s, int first)
{
    const int largest = significance::ModeZeroLargest(block, s);
    int bits = EntryFlagBits(first, largest);
    if (largest == 0) {
        return bits;
    }
    bits += GroupStepBits(block, s, largest);
    const int sub = significance::SubBlockLargest(block, s);
    bits += EntryFlagBits(largest, sub);
    if (sub > 0) {
        for (int t = s + 4; t < s + 20; t += 4) {
            bits += GroupEntryBits(block, t, sub);
        }
    }
    return bits;
}

void ScanCoefficients(const int16_t coefficients[64], significance::ScanBlock *block)
{
    // Scan position 0 is the DC, which this code leaves out.
    significance::ScanBlockInit(block, 1, [coefficients](int i) { return int{coefficients[i]}; });
}

int Magnitude(int value)
{
    return value < 0 ? -value : value;
}

// The bit count reads only the bit lengths, and it runs for every quantiser
// the analysis tries, so it fills just those: a group's largest length is the
// length of its magnitudes or-ed together.
void ScanCoefficientLengths(const int16_t coefficients[64], significance::ScanBlock *block)
{
    int largest = 0;
    for (int g = 0; g < 16; ++g) {
        uint32_t any = 0;
        for (int k = 4 * g; k < 4 * g + 4; ++k) {
            const uint32_t magnitude = k == 0 ? 0u : static_cast<uint32_t>(Magnitude(coefficients[kCoefScan[k]]));
            block->length[k] = static_cast<uint8_t>(BitLength(magnitude));
            any |= magnitude;
        }
        const int groupMax = BitLength(any);
        block->group[g] = static_cast<uint8_t>(groupMax);
        largest = groupMax > largest ? groupMax : largest;
    }
    significance::SetSubBlockMaxima(block, largest);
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
    significance::ScanBlock block;
    ScanCoefficients(coefficients, &block);
    PutBits(writer, static_cast<uint32_t>(block.largest), 4);
    CoefficientEncoderIo io{{&block}, writer};
    significance::List list;
    significance::ListInitCoefficients(&list, io);
    for (int plane = block.largest; plane >= 1; --plane) {
        significance::WalkPlane(&list, io, plane);
    }
}

int CountCoefficientBits(const int16_t coefficients[64])
{
    significance::ScanBlock block;
    ScanCoefficientLengths(coefficients, &block);
    const int planes = block.largest;
    int bits = 4;
    if (planes == 0) {
        return bits;
    }
    for (int s = 4; s < 64; s += 20) {
        bits += SubBlockEntryBits(block, s, planes);
    }
    for (int k = 1; k < 4; ++k) {
        bits += EntryFlagBits(planes, block.length[k]) + block.length[k];
    }
    return bits;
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
