// Every speed level writes files our decoder reproduces bit for bit, and
// level 0 is the encoder without levels.
#include <gtest/gtest.h>

#include <random>

#include "support/encode_clip.h"
#include "support/smooth_clip.h"
#include "support/temp_dir.h"
#include "system/end_to_end/decodes_to_reconstruction.h"

namespace {

// A noise texture panning 5 samples right and 2 down a frame (beyond the
// fastest level's motion window, so its searches fall short), with fresh
// noise in every frame on a quarter of the samples.
std::vector<uint32_t> PannedNoiseFrame(const ClipSpec &c, uint32_t f) {
    std::vector<uint32_t> px(size_t{c.width} * c.height);
    std::mt19937 fresh(f + 1);
    for (uint32_t y = 0; y < c.height; ++y) {
        for (uint32_t x = 0; x < c.width; ++x) {
            uint32_t h = (x + 5 * f) * 2654435761u ^ (y + 2 * f) * 40503u;
            h ^= h >> 13;
            if (fresh() % 4 == 0) h = static_cast<uint32_t>(fresh());
            px[size_t{y} * c.width + x] = 0xFF000000u | (h & 0xFFFFFFu);
        }
    }
    return px;
}

std::vector<uint32_t> SmoothFrame(const ClipSpec &c, uint32_t f) { return SmoothClipFrame(c.width, c.height, f); }

struct Content {
    const char *what;
    ClipSpec clip;
    uint32_t formatCode;
    uint32_t target;
    std::vector<uint32_t> (*render)(const ClipSpec &clip, uint32_t frame);
};

const Content kContents[] = {
    {"shapes moving 3 a frame, with a cut", {96, 72, 14, 8, false}, 0, 2500, RenderClipFrame},
    {"odd size, low rate", {77, 45, 10, 0, false}, 0, 300, RenderClipFrame},
    {"smooth shading with alpha", {96, 64, 8, 0, true}, 1000, 1500, SmoothFrame},
    {"panned noise, high rate", {64, 48, 8, 0, false}, 0, 12000, PannedNoiseFrame},
    {"panned noise, low rate", {64, 48, 8, 0, false}, 0, 700, PannedNoiseFrame},
};

class SpeedLevel : public ::testing::TestWithParam<int> {};

TEST_P(SpeedLevel, DecoderReproducesEveryFrame) {
    for (const Content &c : kContents) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string name = dir.File("clip.qvx");
        EncodeOptions o;
        o.formatCode = c.formatCode;
        o.target = c.target;
        o.maximum = c.target * 4;
        o.speed = GetParam();
        o.render = c.render;
        const EncodeResult r = EncodeClip(name, c.clip, o);
        ASSERT_GT(r.size, 0u);
        ExpectDecodesToReconstruction(name, r, c.clip.frames);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SpeedLevel, ::testing::Range(0, QUARVMAKE_FASTEST_SPEED + 1));

// Level 0 set by the call writes what an instance never told of levels
// writes; the faster levels write something else on content with motion
// (else they would leave nothing out).
TEST(SpeedLevels, OnlyLevelZeroKeepsTheBytes) {
    TempDir dir;
    const ClipSpec clip{96, 72, 8, 0, false};
    EncodeOptions o;
    o.render = PannedNoiseFrame;
    o.speed = -5;  // taken as 0
    EncodeClip(dir.File("default.qvx"), clip, o);
    const std::vector<uint8_t> exact = ReadWholeFile(dir.File("default.qvx"));
    ASSERT_FALSE(exact.empty());
    for (int level = 1; level <= QUARVMAKE_FASTEST_SPEED; ++level) {
        o.speed = level;
        EncodeClip(dir.File("level.qvx"), clip, o);
        EXPECT_NE(ReadWholeFile(dir.File("level.qvx")), exact) << "level " << level;
    }
}

TEST(SpeedLevels, SetSpeedClampsAndAnswersTheLevelInForce) {
    TempDir dir;
    EncoderInstance *e = QuarvMake(dir.File("x.qvx").c_str(), 64, 16, 16, 1, 0, 0, 25, 1, 0, nullptr, 2, nullptr);
    ASSERT_NE(e, nullptr);
    const struct {
        int32_t asked, inForce;
    } cases[] = {{0, 0},
                 {2, 2},
                 {QUARVMAKE_FASTEST_SPEED, QUARVMAKE_FASTEST_SPEED},
                 {QUARVMAKE_FASTEST_SPEED + 1, QUARVMAKE_FASTEST_SPEED},
                 {-1, 0},
                 {INT32_MIN, 0}};
    for (const auto &c : cases) EXPECT_EQ(QuarvMakeSetSpeed(e, c.asked), c.inForce) << "asked " << c.asked;
    EXPECT_EQ(QuarvMakeSetSpeed(nullptr, 1), -1);
    QuarvMakeClose(e, 1);
}

}  // namespace
