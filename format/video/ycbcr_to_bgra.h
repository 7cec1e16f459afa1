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

// What one chroma pair adds to red, green and blue: worked out once for the
// pixels that share it.
struct ChromaTerms {
    int32_t red, green, blue;
};

inline ChromaTerms ChromaTermsOf(int32_t cr, int32_t cb) {
    using namespace ycbcr;
    return ChromaTerms{kCrToRed * (cr - 128), -kCrToGreen * (cr - 128) - kCbToGreen * (cb - 128),
                       kCbToBlue * (cb - 128)};
}

inline uint32_t LumaToBgra(int32_t y, ChromaTerms chroma, uint32_t alpha) {
    using namespace ycbcr;
    int32_t l = kLumaScale * (y - 16);
    return alpha << 24 | Clamp(l + chroma.red) << 16 | Clamp(l + chroma.green) << 8 | Clamp(l + chroma.blue);
}

inline uint32_t YCbCrToBgra(int32_t y, int32_t cr, int32_t cb, uint32_t alpha) {
    return LumaToBgra(y, ChromaTermsOf(cr, cb), alpha);
}
