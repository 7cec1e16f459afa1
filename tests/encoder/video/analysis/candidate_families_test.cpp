/*
 * Checks the encoder's candidate families against independent references. The two-colour search is
 * compared with a literal scan over every split of a sorted 64-sample block, and the colour
 * mapping is checked at its midpoint. The intra, inter and residue families are rebuilt member by
 * member from the transform, quantiser, coefficient coder and oracle helpers, so each member's
 * param, cost and error must match. Blocks come from seeded generators, so every run sees the same
 * inputs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "encoder/video/analysis/pattern_colors.h"
#include "encoder/video/analysis/residue_candidates.h"
#include "encoder/video/analysis/transform_candidates.h"
#include "format/video/coefficient_coder.h"
#include "option_oracle.h"

namespace {

// The two-colour split exactly as worded: every split where the sorted value
// changes, the distances summed one by one.
bool LiteralPatternColors(const uint8_t s[64], PatternColors *colors) {
    // Skips the run equal to the smallest value; a block holding one value throughout has no split
    // and yields false.
    int first = 1;
    while (first < 64 && s[first] == s[0]) ++first;
    if (first == 64) return false;
    int best = -1;
    int prevLo = -1;
    int prevHi = -1;
    for (int i = first; i < 64; ++i) {
        // Only splits where a new value begins are tried, apart from the first differing index,
        // which is always tried.
        if (i != first && s[i] == s[i - 1]) continue;
        // Worked example with 20 tens then 44 values of 200, split at i = 20: lo = s[10] = 10; m =
        // 20 + 43 / 2 = 41, and i is even, so hi = (s[41] + s[42]) / 2 = 200, giving error 0.
        const int lo = i % 2 == 0 ? s[i / 2] : (s[i / 2] + s[i / 2 + 1]) / 2;
        const int m = i + (63 - i) / 2;
        // hi is the median of the upper 64 - i samples: for an odd count it is the middle sample
        // s[m], and for an even count it is the floored mean of the two middle samples.
        const int hi = i % 2 == 1 ? s[m] : (s[m] + s[m + 1]) / 2;
        // A pair equal to the previous one gives the same error, so it is skipped; with the strict
        // comparison below, the earlier split wins an error tie.
        if (lo == prevLo && hi == prevHi) continue;
        prevLo = lo;
        prevHi = hi;
        int error = 0;
        for (int j = 0; j < 64; ++j) error += std::abs((j < i ? lo : hi) - s[j]);
        if (best < 0 || error < best) {
            best = error;
            *colors = PatternColors{lo, hi};
            // No split can beat zero error, so the search stops here.
            if (error == 0) break;
        }
    }
    return true;
}

TEST(PatternColors, TwoValuedBlockSplitsExactly) {
    uint8_t sorted[64];
    std::fill(sorted, sorted + 20, 10);
    std::fill(sorted + 20, sorted + 64, 200);
    PatternColors colors{};
    ASSERT_TRUE(FindPatternColors(sorted, &colors));
    EXPECT_EQ(colors.lo, 10);
    EXPECT_EQ(colors.hi, 200);
}

TEST(PatternColors, FlatBlockHasNoPattern) {
    uint8_t sorted[64];
    std::fill(sorted, sorted + 64, 77);
    PatternColors colors{};
    EXPECT_FALSE(FindPatternColors(sorted, &colors));
}

// Values are one of levels steps scaled by spread / levels and then sorted; the literal search
// must agree on whether a pattern exists and on both colours.
TEST(PatternColors, RandomBlocksMatchTheLiteralSearch) {
    std::mt19937 rng(21);
    for (int trial = 0; trial < 3000; ++trial) {
        // Few distinct values give many equal runs and repeated medians.
        const int spread = 1 + static_cast<int>(rng() % 255);
        const int levels = 2 + static_cast<int>(rng() % 12);
        uint8_t sorted[64];
        for (uint8_t &v : sorted) {
            v = static_cast<uint8_t>((rng() % static_cast<uint32_t>(levels)) * spread / levels);
        }
        std::sort(sorted, sorted + 64);
        PatternColors want{};
        PatternColors got{};
        const bool wantFound = LiteralPatternColors(sorted, &want);
        ASSERT_EQ(FindPatternColors(sorted, &got), wantFound);
        if (wantFound) {
            ASSERT_EQ(got.lo, want.lo) << trial;
            ASSERT_EQ(got.hi, want.hi) << trial;
        }
    }
}

// With colours 10 and 20 the midpoint is 15: 14 maps low, 15 and 16 map high, and the untouched
// zeros map low.
TEST(PatternColors, HalfwaySamplesGoToTheHighColour) {
    uint8_t block[64] = {};
    block[0] = 14;
    block[1] = 15;
    block[2] = 16;
    uint8_t mapped[64];
    MapToPatternColors(block, PatternColors{10, 20}, mapped);
    EXPECT_EQ(mapped[0], 10);
    EXPECT_EQ(mapped[1], 20);
    EXPECT_EQ(mapped[2], 20);
    EXPECT_EQ(mapped[3], 10);
}

// The prediction is a gradient rising 3 per column and 2 per row from a random base, wrapping in
// uint8_t. cur adds a uniform offset in [-noise, noise], so noise 0 makes cur equal to pred.
OracleBlock RandomBlock(std::mt19937 &rng, int noise) {
    OracleBlock b{};
    const int base = static_cast<int>(rng() % 256);
    for (int i = 0; i < 64; ++i) {
        b.pred[i] = static_cast<uint8_t>(base + (i % 8) * 3 + (i / 8) * 2);
        const int d = noise == 0 ? 0 : static_cast<int>(rng() % static_cast<uint32_t>(2 * noise + 1)) - noise;
        b.cur[i] = static_cast<uint8_t>(b.pred[i] + d);
        b.same[i] = static_cast<uint8_t>(rng());
    }
    return b;
}

// A single pixel one level above a flat 128 leaves only AC terms that quantise to zero even at
// quantiser 0, so no intra member is offered.
TEST(IntraCandidates, NoneWhenTheAcVanishesAtTheFinestQuantiser) {
    uint8_t pixels[64];
    std::fill(pixels, pixels + 64, 128);
    pixels[27] = 129;
    int32_t coefficients[64];
    int16_t quantised[64];
    ForwardTransformIntra(pixels, coefficients);
    QuantiseIntra(0, coefficients, quantised);
    ASSERT_TRUE(std::all_of(quantised + 1, quantised + 64, [](int16_t c) { return c == 0; }));
    Candidate list[16];
    EXPECT_EQ(AppendIntraCandidates(pixels, 2406, BlockErrorMeasure(pixels), list), 0);
}

TEST(IntraCandidates, PricesAndErrorsFollowTheCoder) {
    std::mt19937 rng(22);
    for (int trial = 0; trial < 200; ++trial) {
        const OracleBlock b = RandomBlock(rng, 1 + trial % 120);
        Candidate list[16];
        const int n = AppendIntraCandidates(b.cur, 2406, BlockErrorMeasure(b.cur), list);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(list[i].type, BLOCK_INTRA);
            ASSERT_EQ(list[i].param, i);
            int32_t coefficients[64];
            int16_t quantised[64];
            ForwardTransformIntra(b.cur, coefficients);
            QuantiseIntra(i, coefficients, quantised);
            // Member i uses quantiser i, and its cost is 256 per coefficient bit plus four bits
            // more, plus the 2406 passed in.
            EXPECT_EQ(list[i].cost, (CountCoefficientBits(quantised) + 4) * 256 + 2406);
            EXPECT_EQ(list[i].error, OracleError(b, BLOCK_INTRA, i));
        }
    }
}

TEST(InterCandidates, FamilyEndsWithTheFirstIndexWithoutAc) {
    std::mt19937 rng(23);
    for (int trial = 0; trial < 200; ++trial) {
        const OracleBlock b = RandomBlock(rng, trial % 40);
        uint8_t resid[64];
        BlockDifference(b.cur, 8, b.pred, 8, resid, 8);
        Candidate list[16];
        const int n = AppendInterCandidates(b.cur, resid, b.pred, 1536, 2048, list);
        ASSERT_GE(n, 1);
        int32_t coefficients[64];
        ForwardTransformInter(resid, coefficients);
        for (int i = 0; i < n; ++i) {
            int16_t quantised[64];
            QuantiseInter(i, coefficients, quantised);
            const bool hasAc = std::any_of(quantised + 1, quantised + 64, [](int16_t c) { return c != 0; });
            // Every member but the last still has AC; the last must have none unless the family
            // filled all 16 slots.
            if (i < n - 1) {
                EXPECT_TRUE(hasAc) << trial << " q" << i;
            } else if (n < 16) {
                EXPECT_FALSE(hasAc) << trial << " q" << i;
            }
            EXPECT_EQ(list[i].cost, (CountCoefficientBits(quantised) + 4) * 256 + 1536 + 2048);
            EXPECT_EQ(list[i].error, OracleError(b, BLOCK_INTER, i));
            EXPECT_EQ(list[i].param, i);
        }
    }
}

TEST(InterCandidates, ZeroResidualGivesOneExactCandidate) {
    std::mt19937 rng(24);
    const OracleBlock b = RandomBlock(rng, 0);
    const uint8_t resid[64] = {};
    Candidate list[16];
    // An all-zero residual is reproduced exactly by the first member, so the family has a single
    // entry.
    ASSERT_EQ(AppendInterCandidates(b.cur, resid, b.pred, 1536, 2048, list), 1);
    EXPECT_EQ(list[0].error, 0);
}

TEST(ResidueCandidates, ZeroResidualHasNoFamily) {
    std::mt19937 rng(25);
    const OracleBlock b = RandomBlock(rng, 0);
    const uint8_t resid[64] = {};
    Candidate list[kMaxResidueCandidates];
    EXPECT_EQ(AppendResidueCandidates(b.cur, resid, b.pred, 2048, list), 0);
}

// Every member e is what a decoder with event limit e reconstructs, priced
// at the bits that decoder reads; the family ends exact or at 128 members.
TEST(ResidueCandidates, EachMemberIsTheDecoderAtThatEventLimit) {
    std::mt19937 rng(26);
    int capped = 0;
    int exact = 0;
    for (int trial = 0; trial < 150; ++trial) {
        const int noise = trial < 10 ? 1 : 1 + static_cast<int>(rng() % 128);
        OracleBlock b = RandomBlock(rng, noise);
        // Every seventh trial copies pred and XORs three random positions. An XOR with zero can
        // leave cur equal to pred, and so can a repeated position with a second XOR that undoes
        // the first; the n == 0 branch allows this.
        if (trial % 7 == 0) {
            // A few large differences among zeros: sparse codes.
            std::copy(b.pred, b.pred + 64, b.cur);
            for (int k = 0; k < 3; ++k) {
                b.cur[rng() % 64] ^= static_cast<uint8_t>(rng());
            }
        }
        uint8_t resid[64];
        BlockDifference(b.cur, 8, b.pred, 8, resid, 8);
        Candidate list[kMaxResidueCandidates];
        const int n = AppendResidueCandidates(b.cur, resid, b.pred, 2048, list);
        if (n == 0) {
            ASSERT_EQ(0, memcmp(b.cur, b.pred, 64));
            continue;
        }
        for (int e = 0; e < n; ++e) {
            uint8_t out[64];
            const size_t bits = OracleResidue(b, e, out);
            ASSERT_EQ(list[e].type, BLOCK_RESIDUE);
            ASSERT_EQ(list[e].param, e);
            ASSERT_EQ(list[e].error, static_cast<int32_t>(Dsp().sad8x8(b.cur, 8, out, 8))) << trial << " e" << e;
            // Each member costs the 2048 passed in, plus 7 * 256, plus 256 for each bit the
            // decoder reads.
            ASSERT_EQ(list[e].cost, 2048 + 7 * 256 + 256 * static_cast<int32_t>(bits)) << trial << " e" << e;
        }
        // An exact family stops at its first error-free member, so every earlier member has
        // positive error; any other family must have reached the cap.
        if (list[n - 1].error == 0) {
            ++exact;
            EXPECT_LE(n, kMaxResidueCandidates);
            for (int e = 0; e + 1 < n; ++e) EXPECT_GT(list[e].error, 0);
        } else {
            ++capped;
            EXPECT_EQ(n, kMaxResidueCandidates);
        }
    }
    // Both endings occurred.
    EXPECT_GT(capped, 0);
    EXPECT_GT(exact, 0);
}

}  // namespace
