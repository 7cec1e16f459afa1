/*
 * Quantises 64 coefficients by their 16.16 row entries, one at a time.
 */
#include "dsp/quantise_row.h"

namespace {

// Added before the shift by 30, it rounds halves down: a product of 2.5 * 2^30 gives 2.
constexpr int64_t kJustBelowHalf = (int64_t{1} << 29) - 1;

}  // namespace

void QuantiseRowPlain(const int32_t row[64], const int32_t coefficients[64], int16_t quantised[64]) {
    for (int i = 0; i < 64; ++i) {
        const int64_t scaled = (int64_t{coefficients[i]} * row[i] + kJustBelowHalf) >> 30;
        // The pass through uint16_t keeps the low 16 bits whatever the scaled value is.
        quantised[i] = static_cast<int16_t>(static_cast<uint16_t>(scaled));
    }
}
