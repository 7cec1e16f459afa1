/*
 * Checks per-block candidate lists against an oracle that recomputes each option's reconstruction
 * error from its type and parameter. Build forms the residual of the current block against its
 * prediction and passes it to BuildCandidates. Every list must form a hull, with cost rising and
 * error falling strictly, and must end in an exact option. Faster speed levels may drop options
 * but must not misstate the error of any they keep. RunCost, ChooseRunPattern and
 * AppendRunCandidates are also checked on their own, and BuildCandidates is compared with
 * BuildCandidatesInFull at every level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "encoder/video/analysis/block_candidates.h"
#include "encoder/video/analysis/run_candidates.h"
#include "option_oracle.h"
#include "test_planes.h"

namespace {

std::vector<Candidate> Build(const OracleBlock &b, bool keyFrame, const PlaneCostModel &model, int *n,
                             const SpeedChoices &choices = kExactChoices) {
    uint8_t resid[64];
    // Residual of cur against pred, with stride 8 on all three blocks.
    BlockDifference(b.cur, 8, b.pred, 8, resid, 8);
    std::vector<Candidate> list(kCandidateCapacity);
    *n = BuildCandidates(b.cur, resid, b.pred, b.same, keyFrame, model, list.data(), choices);
    // Trimmed to n, so back() is the last real option.
    list.resize(static_cast<size_t>(*n));
    return list;
}

TEST(BuildCandidates, BlockEqualToTheReferenceIsSkipOnly) {
    std::mt19937 rng(31);
    OracleBlock b{};
    for (int i = 0; i < 64; ++i) {
        // cur equals same, the co-located reference block, while pred is unrelated noise, so skip
        // alone reaches zero error.
        b.cur[i] = b.same[i] = static_cast<uint8_t>(rng());
        b.pred[i] = static_cast<uint8_t>(rng());
    }
    int n = 0;
    const std::vector<Candidate> list = Build(b, false, TestModel(), &n);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(list[0].type, BLOCK_SKIP);
    EXPECT_EQ(list[0].cost, 0);
    EXPECT_EQ(list[0].error, 0);
}

TEST(BuildCandidates, FlatKeyFrameBlockIsFillOnly) {
    OracleBlock b{};
    // A single colour: filling with 201 is exact at the price of one colour.
    std::fill(b.cur, b.cur + 64, 201);
    int n = 0;
    const std::vector<Candidate> list = Build(b, true, TestModel(), &n);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(list[0].type, BLOCK_FILL);
    EXPECT_EQ(list[0].param, 201);
    EXPECT_EQ(list[0].error, 0);
    EXPECT_EQ(list[0].cost, TestModel().colorCost);
}

TEST(BuildCandidates, FlatBlockOffKeyFramesKeepsSkipBeforeTheExactFill) {
    OracleBlock b{};
    std::fill(b.cur, b.cur + 64, 201);
    // Skip leaves 64 pixels off by 2, an error of 128, and fill is exact; the hull keeps skip
    // first and the exact fill after it.
    std::fill(b.same, b.same + 64, 199);
    int n = 0;
    const std::vector<Candidate> list = Build(b, false, TestModel(), &n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(list[0].type, BLOCK_SKIP);
    EXPECT_EQ(list[0].error, 128);
    EXPECT_EQ(list[1].type, BLOCK_FILL);
    EXPECT_EQ(list[1].error, 0);
}

// Blocks of every kind of content, with predictions near and far.
OracleBlock MixedBlock(std::mt19937 &rng, int kind) {
    OracleBlock b{};
    const int base = static_cast<int>(rng() % 256);
    for (int i = 0; i < 64; ++i) {
        const int x = i % 8;
        const int y = i / 8;
        int v = 0;
        // Five kinds of content cycle with the trial number.
        switch (kind % 5) {
        case 0: v = static_cast<int>(rng()); break;                             // noise
        case 1: v = base + x * 5 + y * 3 + static_cast<int>(rng() % 3); break;  // gradient
        case 2: v = (x + y < 7) ? 30 : 220; break;                              // two tones
        case 3: v = base + ((x / 2 + y) % 3) * 20; break;                       // stripes
        default: v = (rng() % 8 == 0) ? static_cast<int>(rng()) : base; break;  // sparse
        }
        b.cur[i] = static_cast<uint8_t>(v);
        // Every third kind gets a prediction within 2 of the block, the rest within 30; the uint8
        // casts wrap values outside 0 to 255.
        const int drift = kind % 3 == 0 ? static_cast<int>(rng() % 5) - 2 : static_cast<int>(rng() % 61) - 30;
        b.pred[i] = static_cast<uint8_t>(b.cur[i] + drift);
        // same differs from cur by up to 10 either way.
        b.same[i] = static_cast<uint8_t>(b.cur[i] + static_cast<int>(rng() % 21) - 10);
    }
    return b;
}

// The property that makes the allocation meaningful: every option's error
// is the SAD of what coding it reconstructs, and the list is a hull ending
// in an exact option.
TEST(BuildCandidates, EveryOptionStatesTheErrorOfItsReconstruction) {
    std::mt19937 rng(32);
    const PlaneCostModel model = TestModel();
    // Indexed by type, to count which families the mix reaches.
    int typesSeen[16] = {};
    for (int trial = 0; trial < 600; ++trial) {
        const OracleBlock b = MixedBlock(rng, trial);
        // Every fourth trial is a key frame.
        const bool keyFrame = trial % 4 == 0;
        int n = 0;
        const std::vector<Candidate> list = Build(b, keyFrame, model, &n);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, kCandidateCapacity);
        EXPECT_EQ(list.back().error, 0);
        for (int i = 0; i < n; ++i) {
            const Candidate &c = list[static_cast<size_t>(i)];
            ++typesSeen[c.type];
            ASSERT_EQ(c.error, OracleError(b, c.type, c.param)) << "trial " << trial << " type " << int{c.type};
            if (i > 0) {
                // Strict on both sides, so two options with equal cost or equal error fail.
                ASSERT_LT(list[static_cast<size_t>(i - 1)].cost, c.cost);
                ASSERT_GT(list[static_cast<size_t>(i - 1)].error, c.error);
            }
            if (keyFrame) {
                // On key frames skip, motion, inter and residue must not appear.
                ASSERT_TRUE(c.type != BLOCK_SKIP && c.type != BLOCK_MOTION && c.type != BLOCK_INTER &&
                            c.type != BLOCK_RESIDUE);
            }
        }
    }
    // The mix of content reaches every family.
    for (int type : {BLOCK_SKIP, BLOCK_MOTION, BLOCK_RUN, BLOCK_RESIDUE, BLOCK_INTRA, BLOCK_FILL, BLOCK_INTER,
                     BLOCK_PATTERN, BLOCK_RAW}) {
        // Across the 600 trials each listed family must appear at least once.
        EXPECT_GT(typesSeen[type], 0) << "type " << type;
    }
}

// The faster levels ask the run walk for thresholds past its next change
// and stop the residue and transform families early: every option they
// keep must still state the error of its reconstruction, and the families
// they leave out must be gone.
TEST(BuildCandidates, EveryLevelStatesTheErrorOfEachOptionItKeeps) {
    const PlaneCostModel model = TestModel();
    for (int level = 1; level < kSpeedLevels; ++level) {
        SCOPED_TRACE(level);
        const SpeedChoices &choices = SpeedChoicesOf(level);
        // Same seed and the same MixedBlock calls as above, so these are the first 300 blocks of
        // that test.
        std::mt19937 rng(32);
        for (int trial = 0; trial < 300; ++trial) {
            const OracleBlock b = MixedBlock(rng, trial);
            int n = 0;
            const std::vector<Candidate> list = Build(b, trial % 4 == 0, model, &n, choices);
            ASSERT_GE(n, 1);
            EXPECT_EQ(list.back().error, 0);
            for (const Candidate &c : list) {
                ASSERT_EQ(c.error, OracleError(b, c.type, c.param)) << "trial " << trial << " type " << int{c.type};
                // The low byte of a run param is its threshold: it must be 0, which is exact, or
                // at least the level's step.
                const int threshold = c.param & 255;
                EXPECT_TRUE(c.type != BLOCK_RUN || threshold == 0 || threshold >= choices.runThresholdStep);
                const bool transform = c.type == BLOCK_INTRA || c.type == BLOCK_INTER;
                // Transform params must be multiples of the level's quantiser step, and residue
                // params below its member count.
                EXPECT_TRUE(!transform || c.param % choices.quantiserStep == 0);
                EXPECT_TRUE(c.type != BLOCK_RESIDUE || c.param < choices.residueMembers);
            }
        }
    }
}

TEST(RunCost, PricesRunsAsTheRunCoderCutsThem) {
    PlaneCostModel model = TestModel();
    // Round colour and run prices make the expected totals easy to add up.
    model.colorCost = 1000;
    model.runCost = 300;
    const int32_t run = 300 + 256;  // length symbol and flag bit
    struct Case {
        const char *name;
        uint8_t sequence[64];
        int32_t cost;
    };
    std::vector<Case> cases(4);
    cases[0].name = "one colour: four fill runs of 16";
    std::fill(cases[0].sequence, cases[0].sequence + 64, 5);
    cases[0].cost = 4 * (1000 + run);
    cases[1].name = "all different: four literal runs of 16";
    for (int k = 0; k < 64; ++k) cases[1].sequence[k] = static_cast<uint8_t>(k);
    cases[1].cost = 64 * 1000 + 4 * run;
    cases[2].name = "only the last two equal: literals 16, 16, 16, 14, then a fill of 2";
    // Values 0 to 62 and then 62 again: 62 distinct literals cut 16, 16, 16, 14, then a fill of
    // two at one colour, so 62000 + 1000 + 5 runs.
    for (int k = 0; k < 64; ++k) cases[2].sequence[k] = static_cast<uint8_t>(k < 63 ? k : 62);
    cases[2].cost = 62 * 1000 + 1000 + 5 * run;
    cases[3].name = "63 equal then one other: fills 16, 16, 16, 15 and a lone colour";
    std::fill(cases[3].sequence, cases[3].sequence + 63, 9);
    cases[3].sequence[63] = 10;
    // The lone 10 after the fills is charged only its colour, with no run price of its own.
    cases[3].cost = 4 * (1000 + run) + 1000;
    for (const Case &c : cases) {
        EXPECT_EQ(RunCost(c.sequence, model), c.cost) << c.name;
    }
}

TEST(RunCandidates, PatternChoiceFollowsTheBlockStructure) {
    // Rows of one colour each: the row-wise pattern 7 (a snake over rows)
    // has 7 changes; a column-first pattern (0) crosses every row.
    uint8_t rows[64];
    // Row r has colour 30r.
    for (int i = 0; i < 64; ++i) rows[i] = static_cast<uint8_t>((i / 8) * 30);
    const int chosen = ChooseRunPattern(rows);
    int changes = 0;
    // kRunPatterns[p][k] is the pixel visited k-th, so this counts colour changes along the chosen
    // order.
    for (int k = 1; k < 64; ++k) changes += rows[kRunPatterns[chosen][k]] != rows[kRunPatterns[chosen][k - 1]];
    EXPECT_EQ(changes, 7);
    // A flat block scores the same for every pattern: the first wins.
    uint8_t flat[64];
    std::fill(flat, flat + 64, 9);
    EXPECT_EQ(ChooseRunPattern(flat), 0);
}

TEST(RunCandidates, FamilyIsAStaircaseOfSmoothingsEndingExact) {
    std::mt19937 rng(33);
    const PlaneCostModel model = TestModel();
    for (int trial = 0; trial < 200; ++trial) {
        const OracleBlock b = MixedBlock(rng, trial);
        std::vector<Candidate> list(kCandidateCapacity);
        // The list is built by the run family alone, without the rest of BuildCandidates.
        const int n = AppendRunCandidates(b.cur, model, BlockErrorMeasure(b.cur), list.data());
        ASSERT_GE(n, 1);
        const int pattern = ChooseRunPattern(b.cur);
        EXPECT_EQ(list[static_cast<size_t>(n - 1)].error, 0);
        // The param keeps the pattern in its high byte and the threshold in its low byte.
        EXPECT_EQ(list[static_cast<size_t>(n - 1)].param, pattern << 8);  // threshold 0 is exact
        for (int i = 0; i < n; ++i) {
            const Candidate &c = list[static_cast<size_t>(i)];
            EXPECT_EQ(c.param >> 8, pattern);
            EXPECT_EQ(c.error, OracleError(b, BLOCK_RUN, c.param));
            if (i > 0) {
                EXPECT_LT(list[static_cast<size_t>(i - 1)].cost, c.cost);
                EXPECT_GT(list[static_cast<size_t>(i - 1)].error, c.error);
            }
        }
    }
}

}  // namespace

namespace {

// The options BuildCandidates and BuildCandidatesInFull give one block.
void ExpectSameAsInFull(const OracleBlock &b, bool keyFrame, const PlaneCostModel &model, const SpeedChoices &choices) {
    uint8_t resid[64];
    // Both builders get the same residual and choices, so any difference comes from the builders
    // themselves.
    BlockDifference(b.cur, 8, b.pred, 8, resid, 8);
    std::vector<Candidate> bounded(kCandidateCapacity), full(kCandidateCapacity);
    const int m = BuildCandidates(b.cur, resid, b.pred, b.same, keyFrame, model, bounded.data(), choices);
    const int n = BuildCandidatesInFull(b.cur, resid, b.pred, b.same, keyFrame, model, full.data(), choices);
    // Counts must match, then every field of every entry.
    ASSERT_EQ(m, n);
    for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
        ASSERT_EQ(bounded[i].type, full[i].type) << "entry " << i;
        ASSERT_EQ(bounded[i].param, full[i].param) << "entry " << i;
        ASSERT_EQ(bounded[i].cost, full[i].cost) << "entry " << i;
        ASSERT_EQ(bounded[i].error, full[i].error) << "entry " << i;
    }
}

}  // namespace

// BuildCandidates leaves out the residue members above the family's lower
// chain; the options it gives must be those of the full analysis, at every
// level, on mixed blocks and on the blocks of a textured pan.
TEST(BuildCandidates, LeavingOutMembersAboveTheirChainKeepsEveryOption) {
    // Starts at level 0, unlike the level test above, so the exact choices are covered too.
    for (int level = 0; level < kSpeedLevels; ++level) {
        SCOPED_TRACE(level);
        const SpeedChoices &choices = SpeedChoicesOf(level);
        const PlaneCostModel model = TestModel();
        std::mt19937 rng(41);
        for (int trial = 0; trial < 400; ++trial) {
            SCOPED_TRACE(trial);
            ExpectSameAsInFull(MixedBlock(rng, trial), trial % 4 == 0, model, choices);
        }
        constexpr int kWidth = 64, kHeight = 64;
        const Plane previous = TexturedPlane(rng, kWidth, kHeight);
        const Plane current = NextFrame(rng, previous, kWidth, kHeight, 3, 1);
        // Only interior blocks are taken, so the prediction read three pixels left and one row up
        // stays inside the plane; the first block reads from row 7, column 5.
        for (int y = 8; y + 8 < kHeight; y += 8) {
            for (int x = 8; x + 8 < kWidth; x += 8) {
                // Traces by the block's top-left pixel index.
                SCOPED_TRACE(y * kWidth + x);
                OracleBlock b{};
                for (int i = 0; i < 64; ++i) {
                    const size_t at = static_cast<size_t>((y + i / 8) * kWidth + x + i % 8);
                    b.cur[i] = current[at];
                    b.same[i] = previous[at];
                    b.pred[i] = previous[at - 3 - kWidth];
                }
                ExpectSameAsInFull(b, false, model, choices);
            }
        }
    }
}
