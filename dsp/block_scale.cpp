#include "dsp/block_scale.h"

#include <algorithm>

namespace {

// a top-left, b top-right, c bottom-left, d bottom-right. The larger of the
// two diagonal minima and the smaller of the two diagonal maxima are the two
// middle values of the four.
inline uint8_t MiddleMean(int a, int b, int c, int d) {
    const int lo = std::max(std::min(a, d), std::min(b, c));
    const int hi = std::min(std::max(a, d), std::max(b, c));
    return static_cast<uint8_t>((lo + hi) / 2);
}

}  // namespace

void Downscale16To8(const uint8_t *area, ptrdiff_t stride, uint8_t block[64]) {
    for (int y = 0; y < 8; ++y) {
        const uint8_t *top = area + 2 * y * stride;
        const uint8_t *bottom = top + stride;
        for (int x = 0; x < 8; ++x) {
            block[8 * y + x] = MiddleMean(top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]);
        }
    }
}

void Upscale8To16(const uint8_t block[64], uint8_t *area, ptrdiff_t stride) {
    for (int y = 0; y < 8; ++y) {
        uint8_t *top = area + 2 * y * stride;
        uint8_t *bottom = top + stride;
        for (int x = 0; x < 8; ++x) {
            const uint8_t sample = block[8 * y + x];
            top[2 * x] = top[2 * x + 1] = sample;
            bottom[2 * x] = bottom[2 * x + 1] = sample;
        }
    }
}
