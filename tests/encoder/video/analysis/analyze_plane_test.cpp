/*
 * Checks AnalyzePlane on a 96 by 64 plane of twelve by eight blocks, for key frames and delta
 * frames. The first test rebuilds each block's options from motion search, candidate building and
 * thinning, and expects the record to hold the same options. The second codes the whole plane with
 * every block at its k-th option and checks the reconstruction error block by block. Pan makes a
 * textured reference, a moved next frame and one unchanged corner. BlockAt cuts out the 8 by 8
 * blocks the oracle needs.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dsp/block_copy.h"
#include "encoder/video/analysis/analyze_plane.h"
#include "encoder/video/analysis/block_candidates.h"
#include "encoder/video/analysis/candidate_reduction.h"
#include "encoder/video/analysis/motion_search.h"
#include "encoder/video/bitstream/plane_encoder.h"
#include "option_oracle.h"
#include "test_planes.h"

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;
// 96/8 times 64/8 gives 12 times 8 = 96 blocks.
constexpr int kBlocks = (kWidth / 8) * (kHeight / 8);

struct TwoFrames {
    Plane reference;
    Plane input;
};

TwoFrames Pan(uint32_t seed) {
    std::mt19937 rng(seed);
    TwoFrames f;
    f.reference = TexturedPlane(rng, kWidth, kHeight);
    f.input = NextFrame(rng, f.reference, kWidth, kHeight, 5, -3);
    // Blocks that did not change at all: the top-right corner.
    for (int y = 0; y < 16; ++y) {
        for (int x = kWidth - 16; x < kWidth; ++x) {
            f.input[static_cast<size_t>(y * kWidth + x)] = f.reference[static_cast<size_t>(y * kWidth + x)];
        }
    }
    return f;
}

OracleBlock BlockAt(const TwoFrames &f, int b, const BlockRecord &record, bool keyFrame) {
    // Block b sits in column b % 12 and row b / 12; for b = 13 that is pixel (8, 8).
    const int x = (b % (kWidth / 8)) * 8;
    const int y = (b / (kWidth / 8)) * 8;
    OracleBlock o{};
    CopyBlock8(&f.input[static_cast<size_t>(y * kWidth + x)], kWidth, o.cur);
    CopyBlock8(&f.reference[static_cast<size_t>(y * kWidth + x)], kWidth, o.same);
    // Key frames have no motion offset, so pred stays at the zeros from the initialiser.
    if (!keyFrame) {
        // pred is the reference block displaced by the record's motion offset.
        CopyBlock8(&f.reference[static_cast<size_t>((y + record.motionY) * kWidth + x + record.motionX)], kWidth,
                   o.pred);
    }
    return o;
}

class AnalyzePlaneTest : public ::testing::TestWithParam<bool> {};

// Each record holds the thinned hull of its block, every cost carries the
// block-type symbol, and every error is that of the option's reconstruction.
TEST_P(AnalyzePlaneTest, RecordsHoldTheThinnedHullOfEachBlock) {
    const bool keyFrame = GetParam();
    const TwoFrames f = Pan(41);
    const PlaneCostModel model = TestModel();
    std::vector<BlockRecord> records(kBlocks);
    AnalyzePlane(records.data(), f.input.data(), f.reference.data(), kWidth, kHeight, keyFrame, model);
    int skipOnly = 0;
    for (int b = 0; b < kBlocks; ++b) {
        const BlockRecord &r = records[static_cast<size_t>(b)];
        if (!keyFrame) {
            // A delta-frame record must carry exactly the motion that a search of the same block
            // within kMotionRange finds.
            const MotionOffset m = SearchBlockMotion(f.input.data(), f.reference.data(), kWidth, kHeight,
                                                     (b % (kWidth / 8)) * 8, (b / (kWidth / 8)) * 8, kMotionRange);
            ASSERT_EQ(r.motionX, m.x);
            ASSERT_EQ(r.motionY, m.y);
        }
        const OracleBlock o = BlockAt(f, b, r, keyFrame);
        uint8_t resid[64];
        BlockDifference(o.cur, 8, o.pred, 8, resid, 8);
        std::vector<Candidate> list(kCandidateCapacity);
        int n = BuildCandidates(o.cur, resid, o.pred, o.same, keyFrame, model, list.data());
        n = ThinCandidates(list.data(), n, kMaxBlockOptions);
        ASSERT_EQ(r.optionCount, n);
        ASSERT_GE(n, 1);
        // The last thinned option must be exact.
        EXPECT_EQ(r.optionError[n - 1], 0);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(r.optionType[i], list[static_cast<size_t>(i)].type);
            EXPECT_EQ(r.optionParam[i], list[static_cast<size_t>(i)].param);
            // Record costs add the block-type symbol cost to each candidate's own cost.
            EXPECT_EQ(r.optionCost[i], model.blockTypeCost + list[static_cast<size_t>(i)].cost);
            EXPECT_EQ(r.optionError[i], OracleError(o, r.optionType[i], r.optionParam[i]));
        }
        // Counts blocks whose only option is skip.
        skipOnly += n == 1 && r.optionType[0] == BLOCK_SKIP;
    }
    // The unchanged corner: four blocks that are the single option skip.
    EXPECT_EQ(skipOnly, keyFrame ? 0 : 4);
}

// The strongest check of the stated errors: code the plane with every block
// at its k-th option and compare what the plane encoder reconstructs.
TEST_P(AnalyzePlaneTest, PlaneEncoderReconstructsEveryOptionWithItsStatedError) {
    const bool keyFrame = GetParam();
    const TwoFrames f = Pan(42);
    PlaneCostModel model = TestModel();
    std::vector<BlockRecord> records(kBlocks);
    AnalyzePlane(records.data(), f.input.data(), f.reference.data(), kWidth, kHeight, keyFrame, model);
    std::vector<uint8_t> output(kWidth * kHeight * 8);
    std::vector<uint8_t> work(kWidth * kHeight * 16 + (1 << 20));
    Plane reconstruction(f.input.size());
    for (int k = 0; k < kMaxBlockOptions; ++k) {
        for (BlockRecord &r : records) {
            // Blocks with fewer options than k stay at their last, exact option.
            const int i = k < r.optionCount ? k : r.optionCount - 1;
            r.chosenType = r.optionType[i];
            r.chosenParam = r.optionParam[i];
            r.chosenCost = r.optionCost[i];
            r.chosenError = r.optionError[i];
        }
        const size_t bytes =
            EncodePlane(output.data(), output.size(), work.data(), work.size(), records.data(), f.reference.data(),
                        kWidth, kHeight, &model, f.input.data(), reconstruction.data());
        ASSERT_GT(bytes, 0u);
        for (int b = 0; b < kBlocks; ++b) {
            const int x = (b % (kWidth / 8)) * 8;
            const int y = (b / (kWidth / 8)) * 8;
            // The SAD between the input and what EncodePlane reconstructed must equal the error
            // the record states for the chosen option.
            const uint32_t sad = Dsp().sad8x8(&f.input[static_cast<size_t>(y * kWidth + x)], kWidth,
                                              &reconstruction[static_cast<size_t>(y * kWidth + x)], kWidth);
            ASSERT_EQ(static_cast<int32_t>(sad), records[static_cast<size_t>(b)].chosenError)
                << "option " << k << " block " << b << " type " << records[static_cast<size_t>(b)].chosenType;
        }
    }
}

// Each parameterised test runs once as a key frame and once as a delta frame.
INSTANTIATE_TEST_SUITE_P(KeyAndDeltaFrames, AnalyzePlaneTest, ::testing::Values(true, false));

TEST(AnalyzePlane, KeyFrameNeverReadsTheReference) {
    std::mt19937 rng(43);
    const Plane input = TexturedPlane(rng, kWidth, kHeight);
    std::vector<BlockRecord> records(kBlocks);
    // The reference is null here, so any read of it during key-frame analysis would fault.
    AnalyzePlane(records.data(), input.data(), nullptr, kWidth, kHeight, true, TestModel());
    for (const BlockRecord &r : records) {
        ASSERT_GE(r.optionCount, 1);
    }
}

}  // namespace
