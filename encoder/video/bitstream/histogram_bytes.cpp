/*
 * Sums every nonzero bin's clamped self-information over its count, then rounds the bit total to
 * bytes.
 */
#include "encoder/video/bitstream/histogram_bytes.h"

#include <cmath>

#include "dsp/portable_math.h"

uint32_t HistogramBytes(const uint32_t counts[256], uint32_t total) {
    double sum = 0;
    for (int i = 0; i < 256; ++i) {
        if (!counts[i]) continue;
        double bits = -PortableLog2(static_cast<double>(counts[i]) / total);
        sum += counts[i] * (bits > 32 ? 32 : bits);
    }
    // Bits to bytes: 20 bits give 2.5, which rounds to 2.
    return static_cast<uint32_t>(std::nearbyint(sum * 0.125));  // ties to even
}
