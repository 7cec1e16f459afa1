#include "format/audio/audio_float29.h"

#include <cmath>

#include "format/bits/bit_length.h"

uint32_t Float29Word(float x) {
    float magnitude = std::fabs(x);
    // Coefficients of 16-bit PCM stay far below 2^31; larger values would
    // not fit the 5-bit exponent (2^31 - 256 is the largest float whose
    // mantissa still fits).
    if (!(magnitude < 2147483392.0f)) magnitude = 2147483392.0f;
    uint32_t rounded = static_cast<uint32_t>(std::lround(magnitude));
    uint32_t exponent = static_cast<uint32_t>(rounded >= 32768 ? BitLength(rounded >> 15) + 15 : BitLength(rounded));
    uint32_t mantissa = static_cast<uint32_t>(std::lround(std::ldexp(magnitude, 23 - static_cast<int>(exponent))));
    // From 2^23 on, the rounding of the mantissa can carry into bit 24.
    if (mantissa > 0x7FFFFFu) mantissa = 0x7FFFFFu;
    return exponent | mantissa << 5 | (x < 0 ? 1u << 28 : 0u);
}

float Float29Value(uint32_t word) {
    uint32_t exponent = word & 31u;
    uint32_t mantissa = (word >> 5) & 0x7FFFFFu;
    float magnitude = std::ldexp(static_cast<float>(mantissa), static_cast<int>(exponent) - 23);
    return (word >> 28) & 1u ? -magnitude : magnitude;
}
