#include "encoder/video/bitstream/quantise.h"

#include "encoder/video/bitstream/quant_tables.h"

namespace {

void QuantiseWithRow(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64])
{
    constexpr int64_t kJustBelowHalf = (int64_t{1} << 29) - 1;
    for (int i = 0; i < 64; ++i) {
        const int64_t scaled = (int64_t{coefficients[i]} * row[i] + kJustBelowHalf) >> 30;
        quantised[i] = static_cast<int16_t>(static_cast<uint16_t>(scaled));
    }
}

}  // namespace

void QuantiseIntra(int quantiser, const int32_t coefficients[64], int16_t quantised[64])
{
    QuantiseWithRow(kQuantIntra[quantiser], coefficients, quantised);
}

void QuantiseInter(int quantiser, const int32_t coefficients[64], int16_t quantised[64])
{
    QuantiseWithRow(kQuantInter[quantiser], coefficients, quantised);
    if (quantised[0] < kMinInterDc) {
        quantised[0] = kMinInterDc;
    }
}
