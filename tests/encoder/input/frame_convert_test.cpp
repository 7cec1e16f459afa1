/*
 * Tests ConvertFrame, which turns rows of 32-bit pixels into studio-range Y, Cr and Cb planes and
 * an optional alpha plane, sized by GeometryFor. Planes fills every plane with 0xEE first, so any
 * byte the conversion leaves untouched stays visible. The tests pin known colours, padding by
 * repeating the last column and row, bottom-up rows, a null alpha plane, and a reference rule
 * written pixel by pixel.
 */
#include "encoder/input/frame_convert.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Packs a pixel with blue in the low byte, then green, red and alpha.
uint32_t Bgra(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 0) {
    return uint32_t{b} | uint32_t{g} << 8 | uint32_t{r} << 16 | uint32_t{a} << 24;
}

// Owns the four planes at the sizes GeometryFor gives, and set points at them in the order luma,
// Cr, Cb, alpha. The accessors index row by row, using the luma or chroma width as stride.
struct Planes {
    PlaneGeometry g;
    std::vector<uint8_t> y, cr, cb, alpha;
    PlaneSet set;
    Planes(uint32_t w, uint32_t h) : g(GeometryFor(w, h)) {
        y.assign(g.lumaWidth * g.lumaHeight, 0xEE);
        alpha.assign(y.size(), 0xEE);
        cr.assign(g.chromaWidth * g.chromaHeight, 0xEE);
        cb.assign(cr.size(), 0xEE);
        set = PlaneSet{{y.data(), cr.data(), cb.data(), alpha.data()}};
    }
    uint8_t Y(uint32_t r, uint32_t c) const { return y[r * g.lumaWidth + c]; }
    uint8_t A(uint32_t r, uint32_t c) const { return alpha[r * g.lumaWidth + c]; }
    uint8_t Cr(uint32_t r, uint32_t c) const { return cr[r * g.chromaWidth + c]; }
    uint8_t Cb(uint32_t r, uint32_t c) const { return cb[r * g.chromaWidth + c]; }
};

TEST(ConvertFrame, StudioRangeColours) {
    struct Case {
        uint8_t r, g, b, y, cr, cb;
    } cases[] = {
        {255, 255, 255, 235, 128, 128},
        {0, 0, 0, 16, 128, 128},
        {255, 0, 0, 82, 240, 91},
        {0, 0, 255, 41, 111, 240},
    };
    for (const Case &c : cases) {
        std::vector<uint32_t> pixels(4, Bgra(c.r, c.g, c.b, 77));
        Planes p(2, 2);
        // Pitch 8 is 2 pixels of 4 bytes, and a 2x2 frame has one chroma sample. For red, luma is
        // ((67371 * 255 + 131071) >> 18) + 16 = 82, and Cr is (115081 * 1020 + 524287) / 1048576 +
        // 128 = 240.
        ConvertFrame(p.set, pixels.data(), 8, 2, 2);
        EXPECT_EQ(p.Y(1, 1), c.y) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(p.Cr(0, 0), c.cr);
        EXPECT_EQ(p.Cb(0, 0), c.cb);
        EXPECT_EQ(p.A(0, 1), 77);  // alpha is copied whatever the format
    }
}

TEST(ConvertFrame, OnePixelFillsEveryPlaneWithCopies) {
    uint32_t pixel = Bgra(255, 0, 0, 200);
    Planes p(1, 1);
    ConvertFrame(p.set, &pixel, 4, 1, 1);
    // A 1x1 frame still gets 8x8 planes of 64 bytes each.
    ASSERT_EQ(p.y.size(), 64u);
    ASSERT_EQ(p.cr.size(), 64u);
    for (uint8_t v : p.y) EXPECT_EQ(v, 82);
    for (uint8_t v : p.alpha) EXPECT_EQ(v, 200);
    for (uint8_t v : p.cr) EXPECT_EQ(v, 240);  // from four copies of the pixel
    for (uint8_t v : p.cb) EXPECT_EQ(v, 91);
}

TEST(ConvertFrame, OddSizesRepeatTheLastValidColumnAndRow) {
    const uint32_t w = 13, h = 7;
    std::vector<uint32_t> pixels(w * h);
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t c = 0; c < w; ++c)
            pixels[r * w + c] = Bgra(static_cast<uint8_t>(r * 30 + c), static_cast<uint8_t>(c * 19),
                                     static_cast<uint8_t>(r * 11), static_cast<uint8_t>(r * 16 + c));
    Planes p(w, h);
    ConvertFrame(p.set, pixels.data(), static_cast<int32_t>(w * 4), w, h);
    // 13x7 pads to 16x8 luma and 8x8 chroma, so luma columns 13 to 15 and row 7 exist only as
    // copies.
    EXPECT_EQ(p.g.lumaWidth, 16u);
    EXPECT_EQ(p.g.lumaHeight, 8u);
    EXPECT_EQ(p.g.chromaWidth, 8u);
    EXPECT_EQ(p.g.chromaHeight, 8u);
    for (uint32_t r = 0; r < 8; ++r)
        for (uint32_t c = 0; c < 16; ++c) {
            uint32_t vr = r < h ? r : h - 1, vc = c < w ? c : w - 1;
            EXPECT_EQ(p.Y(r, c), p.Y(vr, vc)) << r << "," << c;
            EXPECT_EQ(p.A(r, c), pixels[vr * w + vc] >> 24) << r << "," << c;
        }
    // Chroma is 7 x 4 valid; the last column pair and row pair use duplicates.
    for (uint32_t r = 0; r < 8; ++r)
        for (uint32_t c = 0; c < 8; ++c) {
            EXPECT_EQ(p.Cr(r, c), p.Cr(r < 4 ? r : 3, c < 7 ? c : 6)) << r << "," << c;
            EXPECT_EQ(p.Cb(r, c), p.Cb(r < 4 ? r : 3, c < 7 ? c : 6)) << r << "," << c;
        }
    // Bottom-right chroma sample: pixel (6, 12) four times.
    std::vector<uint32_t> four(4, pixels[6 * w + 12]);
    // Row 7 and column 13 lie past the edge, so the block behind chroma (3, 6) is four copies of
    // pixel (6, 12).
    Planes q(2, 2);
    ConvertFrame(q.set, four.data(), 8, 2, 2);
    EXPECT_EQ(p.Cr(3, 6), q.Cr(0, 0));
    EXPECT_EQ(p.Cb(3, 6), q.Cb(0, 0));
}

TEST(ConvertFrame, NegativePitchWalksUpward) {
    const uint32_t w = 4, h = 4;
    std::vector<uint32_t> bottomUp(w * h);
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t c = 0; c < w; ++c) bottomUp[(h - 1 - r) * w + c] = Bgra(static_cast<uint8_t>(60 * r), 0, 0);
    Planes p(w, h);
    // The pointer starts at the last row in memory and the pitch of -16 steps upward, so output
    // row r comes from bottomUp row h - 1 - r. Red rises with r, so luma must rise down the
    // column.
    ConvertFrame(p.set, bottomUp.data() + (h - 1) * w, -static_cast<int32_t>(w * 4), w, h);
    for (uint32_t r = 1; r < h; ++r) EXPECT_GT(p.Y(r, 0), p.Y(r - 1, 0));
}

TEST(ConvertFrame, WithoutAnAlphaPlaneTheOtherPlanesComeOutTheSame) {
    const uint32_t w = 13, h = 7;
    std::vector<uint32_t> pixels(w * h);
    for (uint32_t i = 0; i < w * h; ++i) pixels[i] = i * 2654435761u;
    Planes with(w, h), without(w, h);
    // With the alpha pointer null, the alpha buffer must stay all 0xEE.
    without.set.planes[PLANE_ALPHA] = nullptr;
    ConvertFrame(with.set, pixels.data(), static_cast<int32_t>(w * 4), w, h);
    ConvertFrame(without.set, pixels.data(), static_cast<int32_t>(w * 4), w, h);
    EXPECT_EQ(without.y, with.y);
    EXPECT_EQ(without.cr, with.cr);
    EXPECT_EQ(without.cb, with.cb);
    EXPECT_EQ(without.alpha, std::vector<uint8_t>(with.alpha.size(), 0xEE));
}

// The conversion's row loops against the rule written pixel by pixel: luma
// of each pixel, chroma of the sum of each 2x2 block whose pixels past the
// right or bottom edge are copies of the last column or row.
TEST(ConvertFrame, RandomFramesOfEveryEdgeShapeMatchThePixelRule) {
    // Reference luma in fixed point with scale 2^18. Adding 131071, one less than half the scale,
    // rounds to nearest with ties going down, and 16 shifts the result into studio range.
    auto luma = [](uint32_t p) {
        int32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        return static_cast<uint8_t>(((67371 * r + 132120 * g + 25690 * b + 131071) >> 18) + 16);
    };
    uint32_t seed = 12345;
    // A fixed seed makes a failing frame come back the same on every run.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const uint32_t sizes[][2] = {{1, 1}, {2, 2}, {3, 1}, {1, 4}, {13, 7}, {14, 8}, {15, 9}, {16, 3}, {33, 17}};
    for (const auto &size : sizes) {
        const uint32_t w = size[0], h = size[1];
        std::vector<uint32_t> pixels(w * h);
        for (uint32_t &p : pixels) p = next();
        Planes p(w, h);
        ConvertFrame(p.set, pixels.data(), static_cast<int32_t>(w * 4), w, h);
        // Clamps a position to the last valid row and column, the same copy rule the planes use
        // for padding.
        auto at = [&](uint32_t r, uint32_t c) { return pixels[(r < h ? r : h - 1) * w + (c < w ? c : w - 1)]; };
        for (uint32_t r = 0; r < h; ++r)
            for (uint32_t c = 0; c < w; ++c)
                ASSERT_EQ(p.Y(r, c), luma(at(r, c))) << w << "x" << h << " " << r << "," << c;
        // Only the (w + 1) / 2 by (h + 1) / 2 chroma samples backed by real pixels are checked. k
        // / 2 and k % 2 pick the four pixels of each 2x2 block.
        for (uint32_t r = 0; r < (h + 1) / 2; ++r)
            for (uint32_t c = 0; c < (w + 1) / 2; ++c) {
                int32_t sr = 0, sg = 0, sb = 0;
                for (uint32_t k = 0; k < 4; ++k) {
                    uint32_t q = at(2 * r + k / 2, 2 * c + k % 2);
                    sr += (q >> 16) & 0xFF, sg += (q >> 8) & 0xFF, sb += q & 0xFF;
                }
                // Dividing the four-pixel sum by 1048576, four times the luma scale, averages and
                // scales in one step. C++ division truncates toward zero, which differs from a
                // shift when the sum is negative.
                ASSERT_EQ(p.Cr(r, c),
                          static_cast<uint8_t>((115081 * sr - 96468 * sg - 18612 * sb + 524287) / 1048576 + 128))
                    << w << "x" << h << " " << r << "," << c;
                ASSERT_EQ(p.Cb(r, c),
                          static_cast<uint8_t>((115081 * sb - 76283 * sg - 38797 * sr + 524287) / 1048576 + 128))
                    << w << "x" << h << " " << r << "," << c;
            }
    }
}
}  // namespace
