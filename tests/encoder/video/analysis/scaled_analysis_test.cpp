// The high-plane analysis: every area's options against reconstructions
// computed again from the kernels, and the cases where an area's list is cut
// short.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dsp/dsp_kernels.h"
#include "encoder/video/analysis/analyze_scaled_plane.h"
#include "encoder/video/analysis/upscale_error.h"
#include "format/video/coefficient_coder.h"
#include "scaled_planes.h"

namespace {

int32_t TypeCosts(const PlaneCostModel &m) { return 2 * m.blockTypeCost + m.subBlockTypeCost; }

std::vector<BlockRecord> AnalyzeAreas(const Plane &input, const Plane *reference, int width, int height, bool keyFrame,
                                      const PlaneCostModel &model, int spare = 0) {
    std::vector<BlockRecord> records(static_cast<size_t>((width / 16) * (height / 16) + spare));
    memset(records.data(), 0x5a, records.size() * sizeof(BlockRecord));
    AnalyzeScaledPlane(records.data(), input.data(), reference ? reference->data() : nullptr, width, height, keyFrame,
                       model);
    return records;
}

// The cost an option of this type and parameter must carry.
int32_t ExpectedCost(const uint8_t area[256], int type, int param, const PlaneCostModel &m) {
    switch (type) {
    case BLOCK_FILL: return m.colorCost;
    case BLOCK_PATTERN: return m.patternCost + 2 * m.colorCost;
    case BLOCK_RAW: return 64 * m.colorCost;
    case BLOCK_INTRA: {
        uint8_t half[64];
        int32_t coefficients[64];
        int16_t quantised[64];
        Downscale16To8(area, 16, half);
        ForwardTransformIntra(half, coefficients);
        QuantiseIntra(param, coefficients, quantised);
        return (CountCoefficientBits(quantised) + 4) * 256 + m.dcIntraCost;
    }
    default: return -1;  // runs: priced by RunCost, checked by the block analysis tests
    }
}

TEST(UpscaleError, IsTheSadOfTheDoubledBlock) {
    std::mt19937 rng(3);
    for (int trial = 0; trial < 50; ++trial) {
        uint8_t half[64];
        uint8_t area[256];
        uint8_t doubled[256];
        for (uint8_t &v : half) v = static_cast<uint8_t>(rng() % (trial % 2 ? 256 : 4));
        for (uint8_t &v : area) v = static_cast<uint8_t>(rng() % (trial % 2 ? 256 : 4));
        Upscale8To16(half, doubled, 16);
        EXPECT_EQ(Dsp().upscaleError(half, area), static_cast<uint32_t>(AreaSad(doubled, area)));
        EXPECT_EQ(Dsp().upscaleError(half, doubled), 0u);
    }
    uint8_t zero[64] = {};
    uint8_t white[256];
    memset(white, 255, sizeof white);
    EXPECT_EQ(Dsp().upscaleError(zero, white), 65280u);
}

class ScaledOptionsTest : public ::testing::TestWithParam<bool> {};

// Every option reconstructs what its error says, is priced as its type says,
// and the list is a staircase of at most 31 options led by the fill.
TEST_P(ScaledOptionsTest, OptionsMatchTheirReconstructions) {
    const bool keyFrame = GetParam();
    constexpr int kWidth = 104;  // 8 more than a multiple of 16, as is the height
    constexpr int kHeight = 72;
    std::mt19937 rng(17);
    const PlaneCostModel model = TestModel();
    for (int content = 0; content < 3; ++content) {
        const Plane reference = content == 0 ? TexturedPlane(rng, kWidth, kHeight) : SmoothPlane(rng, kWidth, kHeight);
        const Plane input =
            content == 2 ? RandomPlane(rng, kWidth, kHeight) : NextFrame(rng, reference, kWidth, kHeight, 3, 2);
        const std::vector<BlockRecord> records =
            AnalyzeAreas(input, keyFrame ? nullptr : &reference, kWidth, kHeight, keyFrame, model);
        for (size_t a = 0; a < records.size(); ++a) {
            SCOPED_TRACE(testing::Message() << "content " << content << " area " << a);
            const BlockRecord &r = records[a];
            uint8_t area[256];
            CopyArea(input, kWidth, static_cast<int>(a % 6) * 16, static_cast<int>(a / 6) * 16, area);
            ASSERT_GE(r.optionCount, 1);
            ASSERT_LE(r.optionCount, kMaxScaledOptions);
            EXPECT_EQ(r.optionType[0], BLOCK_FILL);
            for (int i = 0; i < r.optionCount; ++i) {
                const int type = r.optionType[i];
                ASSERT_TRUE(type == BLOCK_FILL || type == BLOCK_PATTERN || type == BLOCK_RUN || type == BLOCK_INTRA ||
                            type == BLOCK_RAW);
                uint8_t out[256];
                OracleScaledArea(area, type, r.optionParam[i], out);
                EXPECT_EQ(r.optionError[i], AreaSad(area, out)) << "option " << i;
                const int32_t cost = ExpectedCost(area, type, r.optionParam[i], model);
                if (cost >= 0) {
                    EXPECT_EQ(r.optionCost[i], cost + TypeCosts(model)) << "option " << i;
                }
                if (i > 0) {
                    EXPECT_GT(r.optionCost[i], r.optionCost[i - 1]);
                    EXPECT_LT(r.optionError[i], r.optionError[i - 1]);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(KeyAndInter, ScaledOptionsTest, ::testing::Bool());

TEST(AnalyzeScaledPlane, AFlatAreaHasTheSingleExactFill) {
    Plane input(32 * 16, 123);
    for (int y = 0; y < 16; ++y) {
        for (int x = 16; x < 32; ++x) input[static_cast<size_t>(y * 32 + x)] = static_cast<uint8_t>(x * 7 + y);
    }
    const PlaneCostModel model = TestModel();
    const std::vector<BlockRecord> records = AnalyzeAreas(input, nullptr, 32, 16, true, model);
    EXPECT_EQ(records[0].optionCount, 1);
    EXPECT_EQ(records[0].optionType[0], BLOCK_FILL);
    EXPECT_EQ(records[0].optionParam[0], 123);
    EXPECT_EQ(records[0].optionError[0], 0);
    EXPECT_EQ(records[0].optionCost[0], model.colorCost + TypeCosts(model));
    EXPECT_GT(records[1].optionCount, 1);
}

// A reference that already holds the doubled half-resolution image leaves
// nothing for a scaled block to add, except on a key frame, which does not
// look at the reference at all.
TEST(AnalyzeScaledPlane, ReferenceShortcutOnlyOffKeyFrames) {
    constexpr int kWidth = 48;
    constexpr int kHeight = 32;
    std::mt19937 rng(5);
    const Plane input = TexturedPlane(rng, kWidth, kHeight);
    Plane reference(input.size());
    for (int y = 0; y < kHeight; y += 16) {
        for (int x = 0; x < kWidth; x += 16) {
            uint8_t half[64];
            Downscale16To8(&input[static_cast<size_t>(y * kWidth + x)], kWidth, half);
            Upscale8To16(half, &reference[static_cast<size_t>(y * kWidth + x)], kWidth);
        }
    }
    reference[0] ^= 1;  // the first area's reference is one sample off
    const PlaneCostModel model = TestModel();
    const std::vector<BlockRecord> inter = AnalyzeAreas(input, &reference, kWidth, kHeight, false, model);
    EXPECT_GT(inter[0].optionCount, 0);
    for (size_t a = 1; a < inter.size(); ++a) EXPECT_EQ(inter[a].optionCount, 0) << "area " << a;
    const std::vector<BlockRecord> key = AnalyzeAreas(input, nullptr, kWidth, kHeight, true, model);
    for (const BlockRecord &r : key) EXPECT_GT(r.optionCount, 0);
}

// Width 24: one area per area row, and the third block column is no area's.
TEST(AnalyzeScaledPlane, Width24HasOneAreaPerRow) {
    constexpr int kWidth = 24;
    constexpr int kHeight = 40;
    std::mt19937 rng(9);
    Plane input = TexturedPlane(rng, kWidth, kHeight);
    const PlaneCostModel model = TestModel();
    const std::vector<BlockRecord> first = AnalyzeAreas(input, nullptr, kWidth, kHeight, true, model, 1);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 16; x < kWidth; ++x) input[static_cast<size_t>(y * kWidth + x)] ^= 0xff;
    }
    for (int x = 0; x < kWidth; ++x) input[static_cast<size_t>(32 * kWidth + x)] ^= 0xff;
    const std::vector<BlockRecord> second = AnalyzeAreas(input, nullptr, kWidth, kHeight, true, model, 1);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(0, memcmp(first.data(), second.data(), first.size() * sizeof(BlockRecord)));
    EXPECT_EQ(first[2].optionCount, 0x5a);  // the record past the two areas is not written
    for (int a = 0; a < 2; ++a) {
        uint8_t area[256];
        CopyArea(input, kWidth, 0, 16 * a, area);
        uint8_t out[256];
        const BlockRecord &r = first[static_cast<size_t>(a)];
        const int last = r.optionCount - 1;
        OracleScaledArea(area, r.optionType[last], r.optionParam[last], out);
        EXPECT_EQ(r.optionError[last], AreaSad(area, out));
    }
}

// Cheap colours make long staircases of runs and transforms; the thinning
// keeps a slot free for the four-block option in every one of them.
TEST(AnalyzeScaledPlane, ListsNeverExceedThirtyOne) {
    constexpr int kWidth = 128;
    constexpr int kHeight = 64;
    std::mt19937 rng(23);
    PlaneCostModel model = TestModel();
    int longest = 0;
    for (int32_t colorCost : {640, 1500, 2048}) {
        model.colorCost = colorCost;
        model.runCost = colorCost / 4;
        for (int content = 0; content < 3; ++content) {
            const Plane input = content == 0   ? RandomPlane(rng, kWidth, kHeight)
                                : content == 1 ? TexturedPlane(rng, kWidth, kHeight)
                                               : SmoothPlane(rng, kWidth, kHeight);
            for (const BlockRecord &r : AnalyzeAreas(input, nullptr, kWidth, kHeight, true, model)) {
                ASSERT_LE(r.optionCount, kMaxScaledOptions);
                longest = std::max(longest, int{r.optionCount});
            }
        }
    }
    EXPECT_EQ(longest, kMaxScaledOptions);
}

}  // namespace
