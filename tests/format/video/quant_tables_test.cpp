/*
 * Checks the four quantiser tables, 16 indices by 64 positions, against the formula each is built
 * from. Every entry is a rounded product of a per-index scale factor, a per-position weight and
 * the AAN factors of its row and column, plus a +1 correction only where listed. Dequantiser
 * entries are 16.16 multipliers, while quantiser entries are 65536 * 128 divided by the same
 * product, so each pair multiplies to about 8 * 2^32. Further tests pin sample rows, the DC
 * entries and that product.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "format/video/quant_tables.h"

namespace {

// Scale factor of each quantiser index as numerator / denominator.
const int kScaleNumerator[16] = {1, 4, 5, 2, 8, 7, 4, 5, 6, 8, 12, 17, 22, 28, 34, 44};
// For example, index 1 scales by 4/3, index 3 by 2 and index 15 by 44.
const int kScaleDenominator[16] = {1, 3, 3, 1, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// Raster order: i / 8 is the row and i % 8 the column, as the formulas below use them.
const int kWeightIntra[64] = {
    16, 16, 16, 19, 16, 19, 22, 22, 22, 22, 26, 24, 26, 22, 22, 27, 27, 27, 26, 26, 26, 29,
    29, 29, 27, 27, 27, 26, 34, 34, 34, 29, 29, 29, 27, 27, 37, 34, 34, 32, 32, 29, 29, 38,
    37, 35, 35, 34, 35, 40, 40, 40, 38, 38, 48, 48, 46, 46, 58, 56, 56, 69, 69, 83,
};
const int kWeightInter[64] = {
    16, 17, 17, 18, 18, 18, 19, 19, 19, 19, 20, 20, 20, 20, 20, 21, 21, 21, 21, 21, 21, 22,
    22, 22, 22, 22, 22, 22, 23, 23, 23, 23, 23, 23, 23, 23, 24, 24, 24, 25, 24, 24, 24, 25,
    26, 26, 26, 26, 25, 27, 27, 27, 27, 27, 28, 28, 28, 28, 30, 30, 30, 31, 31, 33,
};

// Aan(4) = sqrt(2) * cos(pi / 4) = 1, which is why entries 0 and 4 of the first rows below are
// equal.
double Aan(int k) { return k == 0 ? 1.0 : std::sqrt(2.0) * std::cos(k * M_PI / 16.0); }

double Scale(int q) { return static_cast<double>(kScaleNumerator[q]) / kScaleDenominator[q]; }

int64_t DequantFormula(int q, const int *weights, int i) {
    // Index 0, intra, entry 0 gives 65536 * 1 * 16 * 1 * 1 / 16 = 65536, the first value of
    // TellingRows.
    return std::llround(65536.0 * Scale(q) * weights[i] * Aan(i / 8) * Aan(i % 8) / 16.0);
}

int64_t QuantFormula(int q, const int *weights, int i) {
    // Index 15, entry 0 gives 65536 * 128 / (44 * 16) = 11915.64, which rounds to 11916, the
    // worked value checked in TellingRows.
    return std::llround(65536.0 * 128.0 / (Scale(q) * weights[i] * Aan(i / 8) * Aan(i % 8)));
}

struct Correction {
    int q;
    std::vector<int> entries;
};

struct TableCase {
    const char *name;
    const int32_t (*table)[64];
    const int *weights;
    bool dequant;
    std::vector<Correction> corrections;
};

std::vector<TableCase> AllTables() {
    // clang-format off
    return {
        {"kDequantIntra", kDequantIntra, kWeightIntra, true,
         {{5, {33}}, {6, {48, 53}}, {7, {10, 21, 42}}, {9, {8, 24, 35}}, {10, {25, 48}},
          {11, {2, 6, 20, 24, 28, 33, 35}}, {12, {37, 40, 51, 59}}, {13, {2, 11, 12, 20, 29, 31, 48, 60}},
          {14, {1, 10, 11, 17, 18, 19, 21, 25, 26, 29, 42}}, {15, {21, 42, 44, 46, 48}}}},
        {"kDequantInter", kDequantInter, kWeightInter, true,
         {{0, {18}}, {1, {27}}, {3, {33}}, {4, {34}}, {7, {18}}, {8, {33}}, {9, {34, 61}},
          {10, {3, 37, 40}}, {11, {13, 16, 18, 20, 25, 43}}, {12, {14, 19, 26, 30, 33}},
          {13, {43, 48, 49}}, {14, {10, 19, 22, 26, 33, 54}}, {15, {12, 17, 22, 25, 27, 41, 55}}}},
        {"kQuantIntra", kQuantIntra, kWeightIntra, false,
         {{0, {39}}, {1, {2, 15}}, {4, {31}}, {5, {8}}, {9, {31}}}},
        {"kQuantInter", kQuantInter, kWeightInter, false, {{0, {5}}, {1, {59}}, {3, {54}}}},
    };
    // clang-format on
}

TEST(QuantTables, EveryEntryIsTheFormulaPlusItsListedCorrection) {
    for (const TableCase &t : AllTables()) {
        // The key q * 64 + i is unique because i < 64.
        std::set<int> corrected;  // q * 64 + i
        for (const Correction &c : t.corrections) {
            for (int i : c.entries) {
                corrected.insert(c.q * 64 + i);
            }
        }
        for (int q = 0; q < 16; ++q) {
            for (int i = 0; i < 64; ++i) {
                const int64_t formula = t.dequant ? DequantFormula(q, t.weights, i) : QuantFormula(q, t.weights, i);
                // A correction is only ever +1, and only at listed entries.
                const int64_t correction = corrected.count(q * 64 + i) != 0 ? 1 : 0;
                EXPECT_EQ(t.table[q][i], formula + correction) << t.name << " q " << q << " entry " << i;
            }
        }
    }
}

TEST(QuantTables, TellingRows) {
    const int32_t dequantIntra[8] = {65536, 90901, 85627, 91511, 65536, 61146, 48768, 24862};
    const int32_t dequantInter[8] = {65536, 96582, 90979, 86695, 73728, 57928, 42118, 21472};
    const int32_t quantIntra[8] = {524288, 377991, 401273, 375470, 524288, 561930, 704551, 1382027};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(kDequantIntra[0][i], dequantIntra[i]) << i;
        EXPECT_EQ(kDequantInter[0][i], dequantInter[i]) << i;
        EXPECT_EQ(kQuantIntra[0][i], quantIntra[i]) << i;
    }
    // The worked example of the coarsest intra quantiser.
    EXPECT_EQ(kQuantIntra[15][0], 11916);
}

TEST(QuantTables, DcEntriesFollowTheScaleFactor) {
    for (int q = 0; q < 16; ++q) {
        // At entry 0 both AAN factors are 1 and both weight tables hold 16. The dequantiser
        // reduces to 65536 * scale, and the quantiser to 65536 * 128 / (16 * scale) = 524288 /
        // scale.
        const int64_t dequantDc = std::llround(65536.0 * Scale(q));
        const int64_t quantDc = std::llround(524288.0 / Scale(q));
        EXPECT_EQ(kDequantIntra[q][0], dequantDc) << q;
        EXPECT_EQ(kDequantInter[q][0], dequantDc) << q;
        EXPECT_EQ(kQuantIntra[q][0], quantDc) << q;
        EXPECT_EQ(kQuantInter[q][0], quantDc) << q;
    }
}

TEST(QuantTables, QuantisationIsEightOverDequantisation) {
    // 16.16 * 16.16 = 8 * 2^32 up to the rounding of both entries.
    for (int q = 0; q < 16; ++q) {
        for (int i = 0; i < 64; ++i) {
            const double intra = static_cast<double>(kQuantIntra[q][i]) * kDequantIntra[q][i] / 4294967296.0;
            const double inter = static_cast<double>(kQuantInter[q][i]) * kDequantInter[q][i] / 4294967296.0;
            // A tolerance of 0.1% of 8 absorbs the rounding of both entries and the listed +1
            // corrections.
            EXPECT_NEAR(intra, 8.0, 8.0 * 1e-3) << q << " " << i;
            EXPECT_NEAR(inter, 8.0, 8.0 * 1e-3) << q << " " << i;
        }
    }
}

}  // namespace
