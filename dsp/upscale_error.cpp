/*
 * Measures a half-resolution block against its 16x16 source as the summed absolute differences of
 * each sample to the four samples it covers.
 */
#include "dsp/upscale_error.h"

namespace {

uint32_t Distance(int a, int b) { return static_cast<uint32_t>(a > b ? a - b : b - a); }

}  // namespace

uint32_t UpscaleErrorPlain(const uint8_t b8[64], const uint8_t a16[256]) {
    uint32_t sum = 0;
    for (int y = 0; y < 8; ++y) {
        // Row y covers source rows 2y and 2y + 1, 16 bytes apart.
        const uint8_t *top = a16 + 32 * y;
        const uint8_t *bottom = top + 16;
        for (int x = 0; x < 8; ++x) {
            const int p = b8[8 * y + x];
            sum += Distance(p, top[2 * x]) + Distance(p, top[2 * x + 1]) + Distance(p, bottom[2 * x]) +
                   Distance(p, bottom[2 * x + 1]);
        }
    }
    return sum;
}
