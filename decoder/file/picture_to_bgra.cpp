// Each chroma sample serves its 2x2 block, as the encoder averaged it.
#include <cstddef>
#include <cstdint>

#include "format/video/ycbcr_to_bgra.h"
#include "quarvdec.h"

namespace {
inline uint8_t At(const QvxPicture *p, int kind, uint32_t row, uint32_t column) {
    return p->planes[kind][size_t{row} * p->stride[kind] + column];
}
}  // namespace

void QvxPictureToBgra(const QvxPicture *picture, void *pixels, int32_t pitch) {
    // Without a luma plane or a destination nothing is drawn.
    if (!picture || !pixels || !picture->planes[QVXD_PLANE_Y]) return;
    // If either chroma plane is missing, both cr and cb take 128.
    bool color = picture->planes[QVXD_PLANE_CR] && picture->planes[QVXD_PLANE_CB];
    bool alpha = picture->planes[QVXD_PLANE_ALPHA] != nullptr;
    for (uint32_t r = 0; r < picture->height[QVXD_PLANE_Y]; ++r) {
        // Pitch is widened to a signed ptrdiff_t before the multiply by the unsigned row, so a
        // negative pitch steps rows upward instead of wrapping.
        auto *row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(pixels) + static_cast<ptrdiff_t>(pitch) * r);
        for (uint32_t c = 0; c < picture->width[QVXD_PLANE_Y]; ++c) {
            int32_t y = At(picture, QVXD_PLANE_Y, r, c);
            // Halving both coordinates maps pixel (5, 3) to chroma sample (2, 1).
            int32_t cr = color ? At(picture, QVXD_PLANE_CR, r / 2, c / 2) : 128;
            int32_t cb = color ? At(picture, QVXD_PLANE_CB, r / 2, c / 2) : 128;
            // Opaque 255 when the picture has no alpha plane.
            uint32_t a = alpha ? At(picture, QVXD_PLANE_ALPHA, r, c) : 255;
            row[c] = YCbCrToBgra(y, cr, cb, a);
        }
    }
}
