// The picture-to-pixels conversion inverts the encoder's input conversion.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "encoder/input/frame_convert.h"
#include "quarvdec.h"

namespace {
// Converts one pixel by pointing each plane at a single byte with width, height and stride 1. With
// a null alpha the expected colours below carry alpha 0xFF.
uint32_t OnePixel(uint8_t y, uint8_t cr, uint8_t cb, const uint8_t *alpha) {
    QvxPicture p{};
    p.planes[QVXD_PLANE_Y] = &y;
    p.planes[QVXD_PLANE_CR] = &cr;
    p.planes[QVXD_PLANE_CB] = &cb;
    p.planes[QVXD_PLANE_ALPHA] = alpha;
    for (int k = 0; k < 4; ++k) p.stride[k] = p.width[k] = p.height[k] = 1;
    uint32_t pixel = 0;
    QvxPictureToBgra(&p, &pixel, 4);
    return pixel;
}

TEST(PictureToBgra, TellingColours) {
    // Expected pixels as 0xAARRGGBB words: luma 235 with neutral chroma should give white and 16
    // black, and the values 0 and 255 outside that range give the same two ends.
    struct Case {
        uint8_t y, cr, cb;
        uint32_t bgra;
    } cases[] = {
        {235, 128, 128, 0xFFFFFFFF}, {16, 128, 128, 0xFF000000}, {82, 240, 91, 0xFFFF0000},
        {41, 111, 240, 0xFF0000FF},  {0, 128, 128, 0xFF000000},  {255, 128, 128, 0xFFFFFFFF},
    };
    for (const Case &c : cases) {
        uint32_t got = OnePixel(c.y, c.cr, c.cb, nullptr);
        // Each of the four bytes may differ by at most 2.
        for (int shift = 0; shift < 32; shift += 8) {
            int a = static_cast<int>((got >> shift) & 0xFF), b = static_cast<int>((c.bgra >> shift) & 0xFF);
            EXPECT_LE(std::abs(a - b), 2) << int(c.y) << " " << int(c.cr) << " " << int(c.cb) << " shift " << shift;
        }
    }
    uint8_t alpha = 77;
    // With an alpha plane, its byte appears unchanged in the top 8 bits.
    EXPECT_EQ(OnePixel(16, 128, 128, &alpha) >> 24, 77u);
}

// Pictures whose 2x2 blocks share one colour come back within the rounding
// of the two conversions.
TEST(PictureToBgra, RoundTripThroughTheEncoderConversion) {
    // 14 by 10 is even both ways, so every 2x2 block lies wholly inside the picture.
    const uint32_t w = 14, h = 10;
    std::mt19937 random(5);
    std::vector<uint32_t> pixels(w * h);
    for (uint32_t r = 0; r < h; r += 2)
        for (uint32_t c = 0; c < w; c += 2) {
            uint32_t colour = static_cast<uint32_t>(random());
            // i / 2 picks the row and i % 2 the column inside the block, giving all four pixels
            // one random colour, including its top byte.
            for (uint32_t i = 0; i < 4; ++i) pixels[(r + i / 2) * w + c + i % 2] = colour;
        }
    // Plane sizes and strides come from GeometryFor, while the picture's widths and heights are
    // the image's own, with chroma at half size rounded up.
    PlaneGeometry g = GeometryFor(w, h);
    std::vector<uint8_t> y(g.lumaWidth * g.lumaHeight), a(y.size()), cr(g.chromaWidth * g.chromaHeight), cb(cr.size());
    ConvertFrame(PlaneSet{{y.data(), cr.data(), cb.data(), a.data()}}, pixels.data(), w * 4, w, h);
    QvxPicture p{};
    const uint8_t *planes[4] = {y.data(), cr.data(), cb.data(), a.data()};
    for (int k = 0; k < 4; ++k) {
        bool chroma = k == QVXD_PLANE_CR || k == QVXD_PLANE_CB;
        p.planes[k] = planes[k];
        p.stride[k] = chroma ? g.chromaWidth : g.lumaWidth;
        // (w + 1) / 2 is 7 and (h + 1) / 2 is 5 here.
        p.width[k] = chroma ? (w + 1) / 2 : w;
        p.height[k] = chroma ? (h + 1) / 2 : h;
    }
    std::vector<uint32_t> back(w * h);
    QvxPictureToBgra(&p, back.data(), w * 4);
    int worst = 0;
    for (uint32_t i = 0; i < w * h; ++i)
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>((pixels[i] >> shift) & 0xFF) -
                                             static_cast<int>((back[i] >> shift) & 0xFF)));
    // The worst byte difference over all pixels and all four channels must be at most 3.
    EXPECT_LE(worst, 3);
}
}  // namespace
