/*
 * Checks the two 8x8 coefficient orderings, the coefficient scan and each run pattern, which list
 * raster positions (8 * row + column). Every table must visit all 64 positions exactly once.
 * Chosen entries are pinned, and the overall shapes are regenerated from simple formulas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "format/video/coef_scan.h"
#include "format/video/run_patterns.h"

namespace {

// Sorts a copy so the table stays untouched; a true permutation sorts to exactly 0, 1, ..., 63, so
// a duplicate or an out-of-range entry fails at the first position it displaces.
bool IsPermutationOf64(const uint8_t *order) {
    uint8_t sorted[64];
    std::copy(order, order + 64, sorted);
    std::sort(sorted, sorted + 64);
    for (int i = 0; i < 64; ++i) {
        if (sorted[i] != i) {
            return false;
        }
    }
    return true;
}

TEST(CoefScan, IsAPermutationVisitingTwoByTwoCells) {
    EXPECT_TRUE(IsPermutationOf64(kCoefScan));
    EXPECT_EQ(kCoefScan[0], 0);
    EXPECT_EQ(kCoefScan[16], 20);
    EXPECT_EQ(kCoefScan[44], 18);
    EXPECT_EQ(kCoefScan[63], 63);
    // Every group of four is one 2x2 cell: top pair, then the pair below.
    for (int g = 0; g < 16; ++g) {
        // A cell's first entry must sit on an even row and an even column; entry 16, for example,
        // is raster 20 (row 2, column 4), so its cell reads 20, 21, 28, 29.
        const int top = kCoefScan[4 * g];
        EXPECT_EQ(top % 2, 0) << g;
        EXPECT_EQ((top / 8) % 2, 0) << g;
        EXPECT_EQ(kCoefScan[4 * g + 1], top + 1) << g;
        EXPECT_EQ(kCoefScan[4 * g + 2], top + 8) << g;
        EXPECT_EQ(kCoefScan[4 * g + 3], top + 9) << g;
    }
}

TEST(RunPatterns, EveryPatternIsAPermutation) {
    for (int p = 0; p < kRunPatternCount; ++p) {
        EXPECT_TRUE(IsPermutationOf64(kRunPatterns[p])) << p;
    }
}

TEST(RunPatterns, TellingEntries) {
    const struct {
        int pattern;
        int k;
        int raster;
    } cases[] = {
        {0, 0, 0},  {0, 8, 57},  {0, 63, 7},  {1, 0, 59},  {1, 63, 60}, {5, 32, 4},
        {7, 8, 15}, {7, 63, 56}, {13, 0, 24}, {14, 16, 7}, {15, 2, 8},  {15, 63, 7},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(kRunPatterns[c.pattern][c.k], c.raster) << c.pattern << " " << c.k;
    }
}

TEST(RunPatterns, RowSnakeAndColumnSnakeAreWhatTheyLookLike) {
    // Pattern 7 walks rows alternately left to right and right to left;
    // pattern 0 does the same down and up the columns.
    for (int k = 0; k < 64; ++k) {
        const int row = k / 8, step = k % 8;
        const int column = row % 2 == 0 ? step : 7 - step;
        EXPECT_EQ(kRunPatterns[7][k], 8 * row + column) << k;
        // Here k / 8 picks the column and the step walks along it, down on even columns and up on
        // odd ones: k = 8 is column 1 read from row 7, raster 57, as in the case table above.
        EXPECT_EQ(kRunPatterns[0][k], 8 * (row % 2 == 0 ? step : 7 - step) + row) << k;
    }
}

}  // namespace
