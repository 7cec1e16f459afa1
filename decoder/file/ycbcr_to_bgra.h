// One pixel of studio-range BT.601 YCbCr as a 32-bit pixel (byte 0 blue, 1
// green, 2 red, 3 alpha): the inverse of the encoder's input conversion, in
// 16-bit fixed point.
#pragma once

#include <cstdint>

namespace ycbcr {
constexpr int32_t kLumaScale = 76309;  // 1.164383 * 65536, (Y - 16) to 0..255
constexpr int32_t kCrToRed = 104597;   // 1.596027 * 65536
constexpr int32_t kCrToGreen = 53279;  // 0.812968 * 65536
constexpr int32_t kCbToGreen = 25675;  // 0.391762 * 65536
constexpr int32_t kCbToBlue = 132201;  // 2.017232 * 65536

// The sums stay within +-2^26, far inside 32 bits.
inline uint32_t Clamp(int32_t scaled) {
    int32_t v = (scaled + 32768) >> 16;
    return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}
}  // namespace ycbcr

inline uint32_t YCbCrToBgra(int32_t y, int32_t cr, int32_t cb, uint32_t alpha) {
    using namespace ycbcr;
    int32_t l = kLumaScale * (y - 16);
    uint32_t r = Clamp(l + kCrToRed * (cr - 128));
    uint32_t g = Clamp(l - kCrToGreen * (cr - 128) - kCbToGreen * (cb - 128));
    uint32_t b = Clamp(l + kCbToBlue * (cb - 128));
    return alpha << 24 | r << 16 | g << 8 | b;
}
