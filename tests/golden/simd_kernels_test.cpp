// The vector forms of the error kernels against their plain C++ references,
// over random samples, the extremes 0 and 255, and strides wider than a
// block. On targets without SSE2 both sides are the same code and the tests
// pass trivially.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "encoder/video/analysis/upscale_error.h"
#include "encoder/video/kernels/block_sad.h"
#include "encoder/video/kernels/row_sum_bound.h"

namespace {

// Samples of one kind: 0 random, 1 all 0, 2 all 255, 3 random extremes.
std::vector<uint8_t> Samples(std::mt19937 &rng, size_t count, int kind)
{
    std::vector<uint8_t> v(count);
    for (auto &s : v) {
        const uint32_t r = rng();
        s = static_cast<uint8_t>(kind == 0 ? r & 0xFF : kind == 1 ? 0 : kind == 2 ? 255 : (r & 1) * 255);
    }
    return v;
}

TEST(SimdKernels, SadFormsMatchTheirReferences)
{
    std::mt19937 rng(20261215);
    for (int trial = 0; trial < 4000; ++trial) {
        const ptrdiff_t strideA = 8 + (trial % 5) * 8, strideB = 8 + (trial % 3) * 24;
        auto a = Samples(rng, static_cast<size_t>(strideA) * 8, trial % 4);
        auto b = Samples(rng, static_cast<size_t>(strideB) * 8, (trial / 4) % 4);
        const uint32_t exact = Sad8x8Portable(a.data(), strideA, b.data(), strideB);
        ASSERT_EQ(Sad8x8(a.data(), strideA, b.data(), strideB), exact);
        const uint8_t value = static_cast<uint8_t>(rng());
        ASSERT_EQ(Sad8x8Value(a.data(), strideA, value), Sad8x8ValuePortable(a.data(), strideA, value));
        for (uint32_t bound : {0u, exact / 3, exact - (exact > 0), exact, exact + 1, 134217727u}) {
            ASSERT_EQ(Sad8x8Bounded(a.data(), strideA, b.data(), strideB, bound),
                      Sad8x8BoundedPortable(a.data(), strideA, b.data(), strideB, bound));
        }
    }
}

TEST(SimdKernels, UpscaleErrorMatchesItsReference)
{
    std::mt19937 rng(77);
    for (int trial = 0; trial < 4000; ++trial) {
        auto b8 = Samples(rng, 64, trial % 4);
        auto a16 = Samples(rng, 256, (trial / 4) % 4);
        ASSERT_EQ(UpscaleError(b8.data(), a16.data()), UpscaleErrorPortable(b8.data(), a16.data()));
    }
    std::vector<uint8_t> zeros(256, 0), full(64, 255);
    EXPECT_EQ(UpscaleError(full.data(), zeros.data()), 65280u);
}

// The bound must equal its reference and never exceed the SAD it stands in
// for, or the motion search would skip an offset that wins.
TEST(SimdKernels, RowSumBoundsMatchTheirReferenceAndStayBelowTheSad)
{
    std::mt19937 rng(31);
    constexpr int kWidth = 48;
    for (int trial = 0; trial < 2000; ++trial) {
        auto block = Samples(rng, 64, trial % 4);
        auto window = Samples(rng, kWidth * 8, (trial / 4) % 4);
        uint16_t blockSums[8], windowSums[8][kWidth];
        for (int r = 0; r < 8; ++r) {
            EightSampleSums(block.data() + 8 * r, 1, &blockSums[r]);
            EightSampleSums(window.data() + kWidth * r, kWidth - 7, windowSums[r]);
        }
        for (int k0 = 0; k0 + 8 <= kWidth - 7; k0 += 8) {
            uint16_t fast[8], plain[8];
            RowSumBounds8(blockSums, &windowSums[0][k0], kWidth, fast);
            RowSumBounds8Portable(blockSums, &windowSums[0][k0], kWidth, plain);
            for (int k = 0; k < 8; ++k) {
                ASSERT_EQ(fast[k], plain[k]);
                ASSERT_LE(fast[k], Sad8x8Portable(block.data(), 8, window.data() + k0 + k, kWidth));
            }
        }
    }
    std::vector<uint8_t> zeros(64, 0), full(64, 255);
    uint16_t zeroSums[8], fullSums[8], bounds[8];
    for (int r = 0; r < 8; ++r) {
        EightSampleSums(zeros.data(), 1, &zeroSums[r]);
        EightSampleSums(full.data(), 1, &fullSums[r]);
    }
    uint16_t fullWindow[8][8];
    for (auto &row : fullWindow) {
        for (uint16_t &sum : row) sum = fullSums[0];
    }
    RowSumBounds8(zeroSums, &fullWindow[0][0], 8, bounds);
    EXPECT_EQ(bounds[0], 16320);
}

}  // namespace
