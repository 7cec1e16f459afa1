// The picture steps of quarv's input chain, each on a picture small enough
// to reason about pixel by pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/common/picture_crop.h"
#include "tools/common/picture_denoise.h"
#include "tools/common/picture_levels.h"
#include "tools/common/picture_line_keeping.h"
#include "tools/common/picture_scaling.h"
#include "tools/common/picture_smoothing.h"

namespace {
// The same level in all three colour bytes with alpha on top; e.g. Grey(12, 202) is 0xCA0C0C0C.
uint32_t Grey(uint32_t level, uint32_t alpha = 255) { return (alpha << 24) | (level << 16) | (level << 8) | level; }

// Pixel (x, y) holds x + 10 y in all three colour bytes, alpha 200 + x.
Picture Numbered(uint32_t w, uint32_t h) {
    // Pixel (x, y) sits at index y * w + x; with w 6, (2, 1) holds level 12 and alpha 202.
    Picture p{w, h, std::vector<uint32_t>(size_t{w} * h)};
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) p.pixels[y * w + x] = Grey(x + 10 * y, 200 + x);
    return p;
}

// A one-line picture of opaque greys, one pixel a level.
Picture Row(std::vector<uint32_t> levels) {
    Picture p{static_cast<uint32_t>(levels.size()), 1, {}};
    for (uint32_t v : levels) p.pixels.push_back(Grey(v));
    return p;
}

// Takes each pixel's red byte, which equals green and blue in the Grey pixels these tests build.
std::vector<uint32_t> Levels(const Picture &p) {
    std::vector<uint32_t> levels;
    for (uint32_t pixel : p.pixels) levels.push_back(ByteOf(pixel, 16));
    return levels;
}

TEST(PictureCrop, KeepsTheRectangleAndFillsZeroSizesToTheEdge) {
    Picture in = Numbered(6, 5), out;
    CropSettings resolved;
    std::string error;
    // Crop at x 2, y 1 with width 3 and height 0; the zero height is resolved to reach the bottom
    // edge, 5 - 1 = 4.
    ASSERT_TRUE(ResolveCrop(CropSettings{2, 1, 3, 0}, 6, 5, &resolved, &error)) << error;
    EXPECT_EQ(resolved.height, 4u);
    ApplyCrop(in, resolved, &out);
    ASSERT_EQ(out.width, 3u);
    ASSERT_EQ(out.height, 4u);
    // The first kept pixel is (2, 1): level 2 + 10 = 12 and alpha 202; the last is (4, 4): level
    // 44 and alpha 204.
    EXPECT_EQ(out.pixels.front(), Grey(12, 202));
    EXPECT_EQ(out.pixels.back(), Grey(44, 204));
    // The bottom-right 1x1 corner, pixel (5, 4): level 45 and alpha 205.
    ASSERT_TRUE(ResolveCrop(CropSettings{5, 4, 1, 1}, 6, 5, &resolved, &error));
    ApplyCrop(in, resolved, &out);
    EXPECT_EQ(out.pixels, std::vector<uint32_t>{Grey(45, 205)});
}

TEST(PictureCrop, ARectangleOutsideThePictureIsRefused) {
    CropSettings resolved;
    // Each rectangle passes the 6 x 5 edge: x at 6, y at 5, x 2 plus width 5, y 1 plus height 5,
    // and a width of 0xFFFFFFFF whose sum with x 1 wraps to 0 in 32 bits.
    for (CropSettings asked : {CropSettings{6, 0, 0, 0}, CropSettings{0, 5, 0, 0}, CropSettings{2, 0, 5, 0},
                               CropSettings{0, 1, 0, 5}, CropSettings{1, 0, 0xFFFFFFFFu, 0}}) {
        std::string error;
        EXPECT_FALSE(ResolveCrop(asked, 6, 5, &resolved, &error)) << asked.x << " " << asked.width;
        EXPECT_NE(error.find("does not fit the input's 6 x 5 picture"), std::string::npos) << error;
    }
}

TEST(PictureScaling, TheThreeTypesDoubleARow) {
    struct Case {
        uint32_t type;
        std::vector<uint32_t> levels;
    } cases[] = {
        // Output centres fall at -0.25, 0.25, 0.75, 1.25 input pixels.
        {SCALING_BILINEAR, {50, 75, 125, 150}},
        {SCALING_NEAREST, {50, 50, 150, 150}},
        // Catmull-Rom sharpens: past the step it rings by 7 percent.
        {SCALING_BICUBIC, {43, 70, 130, 157}},
    };
    for (const Case &c : cases) {
        Picture out;
        // The row 50, 150 doubled; e.g. bilinear at centre 0.25 gives 50 + 0.25 * 100 = 75, and
        // the centre at -0.25 stays at the edge value 50.
        ApplyScaling(Row({50, 150}), 4, 1, c.type, &out);
        EXPECT_EQ(Levels(out), c.levels) << c.type;
    }
}

TEST(PictureScaling, SameSizeAndFlatPicturesStayAsTheyAre) {
    Picture in = Numbered(7, 5), out;
    for (uint32_t type : {SCALING_BICUBIC, SCALING_BILINEAR, SCALING_NEAREST}) {
        // At the same size every type must hand back the input unchanged, and a flat picture must
        // stay flat at any size, alpha included.
        ApplyScaling(in, 7, 5, type, &out);
        EXPECT_EQ(out.pixels, in.pixels) << type;
        Picture flat{9, 3, std::vector<uint32_t>(27, Grey(77, 99))};
        ApplyScaling(flat, 4, 8, type, &out);
        EXPECT_EQ(out.pixels, std::vector<uint32_t>(32, Grey(77, 99))) << type;
    }
}

TEST(PictureScaling, HalvingByNearestDropsEveryOtherPixel) {
    Picture out;
    // Halving puts output centres at 0.5, 2.5 and 4.5 input pixels: nearest takes 20, 40 and 60,
    // while bilinear averages the pairs, e.g. (10 + 20) / 2 = 15.
    ApplyScaling(Row({10, 20, 30, 40, 50, 60}), 3, 1, SCALING_NEAREST, &out);
    EXPECT_EQ(Levels(out), (std::vector<uint32_t>{20, 40, 60}));
    ApplyScaling(Row({10, 20, 30, 40, 50, 60}), 3, 1, SCALING_BILINEAR, &out);
    EXPECT_EQ(Levels(out), (std::vector<uint32_t>{15, 35, 55}));
}

TEST(PictureScaling, AMissingSideFollowsTheProportions) {
    uint32_t w = 0, h = 0;
    // A zero side follows from the other and the input proportion: 320 of 640 gives half of 480,
    // 240; 100 of 480 gives 640 * 100 / 480 = 133.3, kept as 133; 1 of 640 against 10 still gives
    // 1; and when both sides are given they are kept.
    ScaledSize(320, 0, 640, 480, &w, &h);
    EXPECT_EQ(h, 240u);
    ScaledSize(0, 100, 640, 480, &w, &h);
    EXPECT_EQ(w, 133u);
    ScaledSize(1, 0, 640, 10, &w, &h);
    EXPECT_EQ(h, 1u);
    ScaledSize(200, 50, 640, 480, &w, &h);
    EXPECT_EQ(w, 200u);
    EXPECT_EQ(h, 50u);
}

TEST(PictureLevels, TellingValues) {
    // The failure message names the settings contrast, brightness, gamma, black; brightness 50
    // halves and 200 doubles, e.g. 101 becomes 50.5, given as 51, and 128 doubled clamps to 255.
    struct Case {
        LevelSettings settings;
        std::vector<uint32_t> in, out;
    } cases[] = {
        {{}, {0, 1, 127, 128, 254, 255}, {0, 1, 127, 128, 254, 255}},
        {{0, 100, 1.0, 0}, {3, 200}, {3, 200}},
        // Contrast 64 doubles the distance from 128.
        {{64, 100, 1.0, 0}, {0, 64, 100, 128, 160, 200}, {0, 0, 72, 128, 192, 255}},
        {{0, 50, 1.0, 0}, {0, 101, 255}, {0, 51, 128}},
        {{0, 200, 1.0, 0}, {50, 128, 255}, {100, 255, 255}},
        // Gamma 2: 64 / 255 rises to its square root.
        {{0, 100, 2.0, 0}, {0, 64, 255}, {0, 128, 255}},
        {{0, 100, 0.5, 0}, {0, 128, 255}, {0, 64, 255}},
        // The black clamp: levels up to 16 become black, 17 stays.
        {{0, 100, 1.0, 16}, {0, 10, 16, 17, 255}, {0, 0, 0, 17, 255}},
    };
    for (const Case &c : cases) {
        // LevelsAreIdentity must be true exactly for the cases whose output equals their input.
        EXPECT_EQ(LevelsAreIdentity(c.settings), c.in == c.out);
        Picture p = Row(c.in);
        ApplyLevels(MakeLevelTable(c.settings), &p);
        EXPECT_EQ(Levels(p), c.out) << c.settings.contrast << " " << c.settings.brightness << " " << c.settings.gamma
                                    << " " << c.settings.black;
    }
}

TEST(PictureLevels, AlphaAndEachColourByteApart) {
    Picture p{1, 1, {0x40102030u}};
    // Brightness 200 doubles each colour byte on its own, 0x10 to 0x20, 0x20 to 0x40 and 0x30 to
    // 0x60, while alpha 0x40 stays as it was.
    ApplyLevels(MakeLevelTable(LevelSettings{0, 200, 1.0, 0}), &p);
    EXPECT_EQ(p.pixels[0], 0x40204060u);
}

TEST(PictureSmoothing, MovesTowardsTheNeighbourhoodAverage) {
    // A bright dot on black: its 3 x 3 average is 90 / 9 = 10.
    Picture dot{3, 3, std::vector<uint32_t>(9, Grey(0, 7))}, out;
    dot.pixels[4] = Grey(90, 7);
    // Strength 0 leaves the picture as it was; 100 gives the plain 3 x 3 average, 10 at the dot
    // and at the corner alike; 50 goes halfway, (90 + 10) / 2 = 50 at the dot and (0 + 10) / 2 = 5
    // at the corner, with alpha 7 untouched.
    ApplySmoothing(dot, 0, &out);
    EXPECT_EQ(out.pixels, dot.pixels);
    ApplySmoothing(dot, 100, &out);
    EXPECT_EQ(out.pixels[4], Grey(10, 7));
    EXPECT_EQ(out.pixels[0], Grey(10, 7));
    ApplySmoothing(dot, 50, &out);
    EXPECT_EQ(out.pixels[4], Grey(50, 7));
    EXPECT_EQ(out.pixels[0], Grey(5, 7));
}

TEST(PictureDenoise, EvensGrainAndKeepsEdges) {
    // Left half dark with grain of +-2, right half bright: an edge of 100.
    Picture p{6, 3, {}}, out;
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 6; ++x) p.pixels.push_back(Grey(x < 3 ? 50 + ((x + y) % 2) * 4 - 2 : 150));
    // Strength 8 brings the grain to within 1 of 50 but leaves every bright pixel at 150 across
    // the 100-level edge.
    ApplyDenoise(p, 8, &out);
    for (uint32_t y = 0; y < 3; ++y) {
        for (uint32_t x = 0; x < 6; ++x) {
            uint32_t level = ByteOf(out.pixels[y * 6 + x], 16);
            if (x < 3) {
                EXPECT_NEAR(static_cast<int>(level), 50, 1) << x << "," << y;
            } else {
                EXPECT_EQ(level, 150u) << x << "," << y;
            }
        }
    }
    // Strength 1 changes no pixel.
    ApplyDenoise(p, 1, &out);
    EXPECT_EQ(out.pixels, p.pixels);
}

TEST(PictureLineKeeping, EachModeOnFourLines) {
    // One pixel a line, levels 10, 20, 30, 40.
    struct Case {
        uint32_t mode;
        std::vector<uint32_t> levels;
    } cases[] = {
        {KEEP_ALL_LINES, {10, 20, 30, 40}},
        {KEEP_EVEN_LINES, {10, 10, 30, 30}},
        {KEEP_ODD_LINES, {20, 20, 40, 40}},
        {KEEP_EVEN_LINES | KEEP_LINES_BLENDED, {10, 20, 30, 30}},
        {KEEP_ODD_LINES | KEEP_LINES_BLENDED, {20, 20, 30, 40}},
    };
    for (const Case &c : cases) {
        // One pixel wide, so each pixel is a whole line.
        Picture p{1, 4, {Grey(10), Grey(20), Grey(30), Grey(40)}};
        ApplyLineKeeping(c.mode, &p);
        EXPECT_EQ(Levels(p), c.levels) << c.mode;
    }
    for (uint32_t mode : {0u, 1u, 2u, 9u, 10u}) EXPECT_TRUE(IsLineKeepingMode(mode)) << mode;
    for (uint32_t mode : {3u, 8u, 11u}) EXPECT_FALSE(IsLineKeepingMode(mode)) << mode;
}
}  // namespace
