// Studio-range BT.601 back to RGB in 16-bit fixed point: the inverse of the
// encoder's input conversion, each chroma sample serving its 2x2 block.
#include <cstddef>
#include <cstdint>

#include "quarvdec.h"

namespace {
constexpr int32_t kLumaScale = 76309;   // 1.164383 * 65536, (Y - 16) to 0..255
constexpr int32_t kCrToRed = 104597;    // 1.596027 * 65536
constexpr int32_t kCrToGreen = 53279;   // 0.812968 * 65536
constexpr int32_t kCbToGreen = 25675;   // 0.391762 * 65536
constexpr int32_t kCbToBlue = 132201;   // 2.017232 * 65536

// Rounds to nearest by adding half of 65536 before the shift, then limits to 0..255. Y 235 with
// neutral chroma gives 76309 * 219 = 16711671; adding 32768 and shifting by 16 gives 255.
inline uint32_t Clamp(int32_t scaled) {
    int32_t v = (scaled + 32768) >> 16;
    return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Chroma is offset from 128 and luma from 16. Alpha lands in the top byte and blue in the lowest.
inline uint32_t Pixel(int32_t y, int32_t cr, int32_t cb, uint32_t alpha) {
    int32_t l = kLumaScale * (y - 16);
    uint32_t r = Clamp(l + kCrToRed * (cr - 128));
    uint32_t g = Clamp(l - kCrToGreen * (cr - 128) - kCbToGreen * (cb - 128));
    uint32_t b = Clamp(l + kCbToBlue * (cb - 128));
    return alpha << 24 | r << 16 | g << 8 | b;
}

inline uint8_t At(const QvxPicture *p, int kind, uint32_t row, uint32_t column) {
    return p->planes[kind][size_t{row} * p->stride[kind] + column];
}
}  // namespace

// Writes one 32-bit pixel per luma sample, with rows pitch bytes apart; pitch is signed, so a
// negative value writes bottom-up. Without luma nothing is written. Without both chroma planes the
// picture comes out gray from a neutral 128, and without alpha it is opaque at 255.
void QvxPictureToBgra(const QvxPicture *picture, void *pixels, int32_t pitch) {
    if (!picture || !pixels || !picture->planes[QVXD_PLANE_Y]) return;
    bool color = picture->planes[QVXD_PLANE_CR] && picture->planes[QVXD_PLANE_CB];
    bool alpha = picture->planes[QVXD_PLANE_ALPHA] != nullptr;
    for (uint32_t r = 0; r < picture->height[QVXD_PLANE_Y]; ++r) {
        auto *row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(pixels) + static_cast<ptrdiff_t>(pitch) * r);
        for (uint32_t c = 0; c < picture->width[QVXD_PLANE_Y]; ++c) {
            int32_t y = At(picture, QVXD_PLANE_Y, r, c);
            int32_t cr = color ? At(picture, QVXD_PLANE_CR, r / 2, c / 2) : 128;
            int32_t cb = color ? At(picture, QVXD_PLANE_CB, r / 2, c / 2) : 128;
            uint32_t a = alpha ? At(picture, QVXD_PLANE_ALPHA, r, c) : 255;
            row[c] = Pixel(y, cr, cb, a);
        }
    }
}
