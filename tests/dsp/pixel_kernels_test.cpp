/*
 * Tests the pixel kernels for 8x8 blocks: copying and storing, byte-wise differences added back
 * modulo 256, the 16-to-8 downscale and the 8-to-16 upscale, the SAD forms reached through Dsp(),
 * and a byte sort. Each test holds a kernel to a direct loop or to std::sort, on random planes and
 * on hand-picked extreme blocks. Most blocks sit at an offset inside planes of stride kStride, so
 * a wrong stride or a write past the block shows up in the check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "dsp/block_copy.h"
#include "dsp/block_difference.h"
#include "dsp/block_scale.h"
#include "dsp/byte_sort.h"
#include "dsp/dsp_kernels.h"

namespace {

// Wider than the widest area written (an upscale at column 2 ends at column 17), so every test
// leaves untouched columns on each side of its block.
constexpr int kStride = 40;

// The plane holds rows * kStride bytes, each the low byte of a draw. Callers ask for enough rows
// to cover their row offset plus the block, for example 10 rows for a store that starts at row 2.
std::vector<uint8_t> RandomPlane(std::mt19937 &rng, int rows) {
    std::vector<uint8_t> plane(static_cast<size_t>(kStride * rows));
    for (uint8_t &sample : plane) {
        sample = static_cast<uint8_t>(rng());
    }
    return plane;
}

TEST(BlockCopy, CopiesAndStoresEightRowsOfEight) {
    std::mt19937 rng(1);
    const std::vector<uint8_t> source = RandomPlane(rng, 10);
    uint8_t block[64];
    // The copy starts at row 1, column 3 and the store at row 2, column 5. Target (y, x) inside
    // the block therefore maps to source (y - 1, x - 2), so target (2, 5) should hold source (1,
    // 3).
    CopyBlock8(source.data() + kStride + 3, kStride, block);
    std::vector<uint8_t> target(source.size(), 0);
    StoreBlock8(block, target.data() + 2 * kStride + 5, kStride);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < kStride; ++x) {
            const bool inside = y >= 2 && y < 10 && x >= 5 && x < 13;
            const uint8_t expected = inside ? source[static_cast<size_t>((y - 1) * kStride + x - 2)] : 0;
            ASSERT_EQ(target[static_cast<size_t>(y * kStride + x)], expected) << y << " " << x;
        }
    }
}

// The sum is taken eight bytes to a word: every pair of bytes at every place
// of the block, with no carry into the neighbours.
TEST(BlockDifference, AddingIsModulo256ForEveryPairAtEveryPlace) {
    uint8_t prediction[64], difference[64], out[64];
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            // The offsets i and 3i give each place its own pair. Since a and b both run over all
            // 256 values, every place still sees every pair of bytes.
            for (int i = 0; i < 64; ++i) {
                prediction[i] = static_cast<uint8_t>(a + i);
                difference[i] = static_cast<uint8_t>(b + 3 * i);
            }
            AddBlockDifference(prediction, 8, difference, 8, out, 8);
            for (int i = 0; i < 64; ++i) {
                ASSERT_EQ(out[i], static_cast<uint8_t>(prediction[i] + difference[i])) << a << " " << b << " " << i;
            }
        }
    }
}

TEST(BlockDifference, WrapsModulo256AndAddingBackRestores) {
    uint8_t current[64], reference[64], difference[64], restored[64];
    std::fill(current, current + 64, uint8_t{5});
    std::fill(reference, reference + 64, uint8_t{250});
    BlockDifference(current, 8, reference, 8, difference, 8);
    // 5 - 250 = -245, which is 11 modulo 256. Adding back gives 250 + 11 = 261, which is 5 modulo
    // 256.
    EXPECT_EQ(difference[0], 11);
    AddBlockDifference(reference, 8, difference, 8, restored, 8);
    EXPECT_EQ(restored[63], 5);

    std::mt19937 rng(2);
    const std::vector<uint8_t> a = RandomPlane(rng, 8), b = RandomPlane(rng, 8);
    BlockDifference(a.data() + 1, kStride, b.data() + 7, kStride, difference, 8);
    std::vector<uint8_t> out = b;
    // Prediction and output are the same bytes, so this checks that the add still gives the right
    // result when it overwrites its own prediction.
    AddBlockDifference(out.data() + 7, kStride, difference, 8, out.data() + 7, kStride);  // in place
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            ASSERT_EQ(out[static_cast<size_t>(y * kStride + 7 + x)], a[static_cast<size_t>(y * kStride + 1 + x)]);
        }
    }
}

TEST(Downscale16To8, TakesTheMeanOfTheTwoMiddleValuesOfEachCell) {
    const struct {
        uint8_t a, b, c, d, out;
    } cells[] = {{10, 200, 30, 40, 35}, {0, 0, 255, 255, 127}, {9, 9, 9, 9, 9}, {1, 2, 3, 4, 2}, {255, 0, 0, 0, 0}};
    for (const auto &cell : cells) {
        uint8_t area[16 * 16];
        for (int y = 0; y < 16; y += 2) {
            for (int x = 0; x < 16; x += 2) {
                area[16 * y + x] = cell.a;
                area[16 * y + x + 1] = cell.b;
                area[16 * (y + 1) + x] = cell.c;
                area[16 * (y + 1) + x + 1] = cell.d;
            }
        }
        uint8_t block[64];
        Downscale16To8(area, 16, block);
        EXPECT_EQ(block[0], cell.out);
        EXPECT_EQ(block[63], cell.out);
    }
}

TEST(Downscale16To8, MatchesSortingEachCellOnRandomAreas) {
    std::mt19937 rng(3);
    for (int round = 0; round < 200; ++round) {
        // 17 rows because the area starts at row 1 and needs 16 rows below it.
        const std::vector<uint8_t> plane = RandomPlane(rng, 17);
        const uint8_t *area = plane.data() + kStride + 4;
        uint8_t block[64];
        Downscale16To8(area, kStride, block);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                int cell[4] = {area[2 * y * kStride + 2 * x], area[2 * y * kStride + 2 * x + 1],
                               area[(2 * y + 1) * kStride + 2 * x], area[(2 * y + 1) * kStride + 2 * x + 1]};
                std::sort(cell, cell + 4);
                ASSERT_EQ(block[8 * y + x], (cell[1] + cell[2]) / 2);
            }
        }
    }
}

TEST(Upscale8To16, RepeatsEverySampleAsATwoByTwoCell) {
    uint8_t block[64];
    for (int i = 0; i < 64; ++i) {
        block[i] = static_cast<uint8_t>(3 * i);
    }
    // The plane is filled with 1, so any write outside columns 2 to 17 shows as a changed value.
    std::vector<uint8_t> plane(kStride * 16, 1);
    Upscale8To16(block, plane.data() + 2, kStride);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < kStride; ++x) {
            const bool inside = x >= 2 && x < 18;
            const uint8_t expected = inside ? block[8 * (y / 2) + (x - 2) / 2] : 1;
            ASSERT_EQ(plane[static_cast<size_t>(y * kStride + x)], expected) << y << " " << x;
        }
    }
    // Downscaling an upscaled block gives the block back.
    uint8_t again[64];
    // Each 2x2 cell holds four equal samples, so its two middle values are equal and their mean is
    // the sample itself.
    Downscale16To8(plane.data() + 2, kStride, again);
    EXPECT_EQ(0, memcmp(again, block, 64));
}

// Both inputs are read with kStride, so the reference only takes plane-shaped data. The flat
// vector below is built with that same layout.
uint32_t ReferenceSad(const uint8_t *a, const uint8_t *b) {
    uint32_t sum = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            sum += static_cast<uint32_t>(std::abs(a[y * kStride + x] - b[y * kStride + x]));
        }
    }
    return sum;
}

TEST(BlockSad, MatchesTheDefinitionIncludingExtremes) {
    std::mt19937 rng(4);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> a = RandomPlane(rng, 8), b = RandomPlane(rng, 8);
        if (round == 0) {
            std::fill(a.begin(), a.end(), uint8_t{0});
            std::fill(b.begin(), b.end(), uint8_t{255});
        }
        const uint32_t reference = ReferenceSad(a.data(), b.data());
        ASSERT_EQ(Dsp().sad8x8(a.data(), kStride, b.data(), kStride), reference);
        // A bound equal to the true sum is never passed, so the full sum must come back.
        ASSERT_EQ(Dsp().sad8x8Bounded(a.data(), kStride, b.data(), kStride, reference), reference);
        ASSERT_EQ(Dsp().sad8x8Bounded(a.data(), kStride, b.data(), kStride, 0xFFFFFFFFu), reference);
        if (reference > 0) {
            // With a bound one below the true sum, the kernel may stop after any row that passes
            // it. Its result must still exceed the bound and must not exceed the full sum.
            const uint32_t abandoned = Dsp().sad8x8Bounded(a.data(), kStride, b.data(), kStride, reference - 1);
            ASSERT_GT(abandoned, reference - 1);
            ASSERT_LE(abandoned, reference);
        }
        std::vector<uint8_t> flat(b.size(), b[0]);
        ASSERT_EQ(Dsp().sad8x8Value(a.data(), kStride, b[0]), ReferenceSad(a.data(), flat.data()));
    }
    uint8_t zero[64] = {}, full[64];
    std::fill(full, full + 64, uint8_t{255});
    EXPECT_EQ(Dsp().sad8x8(zero, 8, full, 8), 64u * 255u);
    EXPECT_EQ(Dsp().sad8x8Value(zero, 8, 255), 64u * 255u);
}

TEST(BlockSad, BoundedSadStopsAfterTheRowThatPassesTheBound) {
    uint8_t a[64] = {}, b[64] = {};
    std::fill(b, b + 64, uint8_t{1});  // 8 per row
    // Each row adds 8. For bound 10 the sum passes it at 16, after two rows. For bound 64 it
    // reaches 64 without passing, so all rows count. For bound 0 the first row already passes it,
    // at 8.
    EXPECT_EQ(Dsp().sad8x8Bounded(a, 8, b, 8, 10), 16u);
    EXPECT_EQ(Dsp().sad8x8Bounded(a, 8, b, 8, 64), 64u);
    EXPECT_EQ(Dsp().sad8x8Bounded(a, 8, b, 8, 0), 8u);
}

TEST(SortBytes, OrdersLikeAComparisonSort) {
    std::mt19937 rng(5);
    // Narrow ranges as in natural blocks, the full byte range, the extremes
    // alone, a flat block and 256 equal values (a count above a byte).
    for (int trial = 0; trial < 3000; ++trial) {
        const int count = trial % 2 == 0 ? 64 : 256;
        const int kind = trial % 5;
        std::vector<uint8_t> values(static_cast<size_t>(count));
        for (uint8_t &v : values) {
            const uint32_t r = rng();
            v = static_cast<uint8_t>(kind == 0   ? 100 + r % 7
                                     : kind == 1 ? r
                                     : kind == 2 ? (r & 1) * 255
                                     : kind == 3 ? 0
                                                 : 255);
        }
        // The output is prefilled with 0x5A, so any place the sort leaves unwritten differs from
        // the expected bytes.
        std::vector<uint8_t> expected = values, sorted(values.size(), 0x5A);
        std::sort(expected.begin(), expected.end());
        SortBytes(values.data(), count, sorted.data());
        ASSERT_EQ(sorted, expected) << "trial " << trial;
    }
}

}  // namespace
