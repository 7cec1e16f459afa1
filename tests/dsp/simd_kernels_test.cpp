// The vector forms of the error kernels against their plain C++ references,
// over random samples, the extremes 0 and 255, and strides wider than a
// block: the table of every level this processor runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "dsp/block_sad.h"
#include "dsp/block_scale.h"
#include "dsp/byte_translation.h"
#include "dsp/dsp_kernels.h"
#include "dsp/row_sum_bound.h"
#include "dsp/upscale_error.h"
#include "dsp/x86/x86_forms.h"

namespace {

// The tables of every level this processor runs, plain first.
std::vector<DspKernels> EveryLevel() {
    std::vector<DspKernels> tables;
    for (int level = DSP_PLAIN; level <= HighestDspLevel(); ++level) {
        tables.push_back(DspKernelsFor(static_cast<DspLevel>(level)));
    }
    return tables;
}

// Samples of one kind: 0 random, 1 all 0, 2 all 255, 3 random extremes.
std::vector<uint8_t> Samples(std::mt19937 &rng, size_t count, int kind) {
    std::vector<uint8_t> v(count);
    for (auto &s : v) {
        const uint32_t r = rng();
        s = static_cast<uint8_t>(kind == 0 ? r & 0xFF : kind == 1 ? 0 : kind == 2 ? 255 : (r & 1) * 255);
    }
    return v;
}

TEST(SimdKernels, SadFormsMatchTheirReferences) {
    std::mt19937 rng(20261215);
    const std::vector<DspKernels> levels = EveryLevel();
    for (int trial = 0; trial < 4000 * static_cast<int>(levels.size()); ++trial) {
        const DspKernels &k = levels[static_cast<size_t>(trial) % levels.size()];
        const ptrdiff_t strideA = 8 + (trial % 5) * 8, strideB = 8 + (trial % 3) * 24;
        auto a = Samples(rng, static_cast<size_t>(strideA) * 8, trial % 4);
        auto b = Samples(rng, static_cast<size_t>(strideB) * 8, (trial / 4) % 4);
        const uint32_t exact = Sad8x8Plain(a.data(), strideA, b.data(), strideB);
        ASSERT_EQ(k.sad8x8(a.data(), strideA, b.data(), strideB), exact);
        const uint8_t value = static_cast<uint8_t>(rng());
        ASSERT_EQ(k.sad8x8Value(a.data(), strideA, value), Sad8x8ValuePlain(a.data(), strideA, value));
        for (uint32_t bound : {0u, exact / 3, exact - (exact > 0), exact, exact + 1, 134217727u}) {
            ASSERT_EQ(k.sad8x8Bounded(a.data(), strideA, b.data(), strideB, bound),
                      Sad8x8BoundedPlain(a.data(), strideA, b.data(), strideB, bound));
        }
    }
}

// Every index below 16 at every place, and bytes with high bits, which the
// forms ignore alike.
TEST(SimdKernels, TranslateBytesMatchesItsReference) {
    std::mt19937 rng(128);
    for (const DspKernels &k : EveryLevel()) {
        for (int trial = 0; trial < 200; ++trial) {
            auto table = Samples(rng, 16, trial % 4);
            std::vector<uint8_t> indices(kTranslatedBytes);
            for (size_t i = 0; i < indices.size(); ++i) {
                indices[i] = static_cast<uint8_t>(trial % 2 == 0 ? (i + static_cast<size_t>(trial)) % 16 : rng());
            }
            std::vector<uint8_t> expected(kTranslatedBytes), got(kTranslatedBytes);
            TranslateBytesPlain(table.data(), indices.data(), expected.data());
            k.translateBytes(table.data(), indices.data(), got.data());
            ASSERT_EQ(got, expected) << trial;
        }
    }
}

TEST(SimdKernels, Upscale8To16MatchesItsReference) {
    std::mt19937 rng(816);
    constexpr ptrdiff_t kStride = 40;
    for (const DspKernels &k : EveryLevel()) {
        for (int trial = 0; trial < 200; ++trial) {
            auto block = Samples(rng, 64, trial % 4);
            auto expected = Samples(rng, 16 * kStride, (trial / 4) % 4);
            auto got = expected;
            Upscale8To16(block.data(), expected.data() + 5, kStride);
            k.upscale8To16(block.data(), got.data() + 5, kStride);
            ASSERT_EQ(got, expected) << trial;
        }
    }
}

TEST(SimdKernels, UpscaleErrorMatchesItsReference) {
    std::mt19937 rng(77);
    for (int trial = 0; trial < 4000; ++trial) {
        auto b8 = Samples(rng, 64, trial % 4);
        auto a16 = Samples(rng, 256, (trial / 4) % 4);
        for (const DspKernels &k : EveryLevel()) {
            ASSERT_EQ(k.upscaleError(b8.data(), a16.data()), UpscaleErrorPlain(b8.data(), a16.data()));
        }
    }
    std::vector<uint8_t> zeros(256, 0), full(64, 255);
    for (const DspKernels &k : EveryLevel()) {
        EXPECT_EQ(k.upscaleError(full.data(), zeros.data()), 65280u);
    }
}

// The bound must equal its reference and never exceed the SAD it stands in
// for, or the motion search would skip an offset that wins.
TEST(SimdKernels, RowSumBoundsMatchTheirReferenceAndStayBelowTheSad) {
    std::mt19937 rng(31);
    constexpr int kWidth = 48;
    for (int trial = 0; trial < 2000; ++trial) {
        auto block = Samples(rng, 64, trial % 4);
        auto window = Samples(rng, kWidth * 8, (trial / 4) % 4);
        uint16_t blockSums[8], windowSums[8][kWidth] = {};
        for (int r = 0; r < 8; ++r) {
            EightSampleSums(block.data() + 8 * r, 1, &blockSums[r]);
            EightSampleSums(window.data() + kWidth * r, kWidth - 7, windowSums[r]);
        }
        const int groups = 1 + trial % 4;
        const uint32_t limit = trial % 7 == 0 ? 134217727u : rng() % 3000;
        uint16_t fast[32], plain[32];
        const DspKernels highest = EveryLevel().back();
        ASSERT_EQ(highest.rowSumBounds(blockSums, &windowSums[0][0], kWidth, groups, limit, fast),
                  RowSumBoundsPlain(blockSums, &windowSums[0][0], kWidth, groups, limit, plain));
        for (int k = 0; k < 8 * groups; ++k) {
            ASSERT_EQ(fast[k], plain[k]);
            if (k < kWidth - 7) {
                ASSERT_LE(fast[k], Sad8x8Plain(block.data(), 8, window.data() + k, kWidth));
            }
        }
    }
    // Blocks of 0 against windows of 255: the largest bound, just at and
    // just below the limit.
    uint16_t zeroSums[8] = {}, fullWindow[8][8], bounds[8];
    for (auto &row : fullWindow) {
        for (uint16_t &sum : row) sum = 8 * 255;
    }
    for (const DspKernels &k : EveryLevel()) {
        EXPECT_EQ(k.rowSumBounds(zeroSums, &fullWindow[0][0], 8, 1, 16320, bounds), 0u);
        EXPECT_EQ(bounds[0], 16320);
        EXPECT_EQ(k.rowSumBounds(zeroSums, &fullWindow[0][0], 8, 1, 16321, bounds), 0xFFu);
    }
}

// Every count of positions, against the plain SAD of each, in a reference
// buffer that ends right after the last block read, so that a load past it
// shows under the address sanitizer.
TEST(SimdKernels, MotionSadRowsMatchThePlainSad) {
    using MotionSadRow =
        uint32_t (*)(const uint8_t *, ptrdiff_t, const uint8_t *, ptrdiff_t, const uint8_t *, int, uint16_t *);
    std::vector<std::pair<int, MotionSadRow>> rowForms;
#if defined(QUARV_X86_KERNELS)
    if (HighestDspLevel() >= DSP_SSE41) {
        rowForms.emplace_back(DSP_SSE41, MotionSadRowSse41);
    }
#endif
#if defined(QUARV_AVX2_KERNELS)
    if (HighestDspLevel() >= DSP_AVX2) {
        rowForms.emplace_back(DSP_AVX2, MotionSadRowAvx2);
    }
#endif
    if (rowForms.empty()) {
        GTEST_SKIP() << "no multiple-SAD forms: level " << DspLevelName(HighestDspLevel());
    }
    for (const auto &[form, sadRow] : rowForms) {
        std::mt19937 rng(41);
        for (int trial = 0; trial < 1500; ++trial) {
            const int count = 1 + trial % 32;
            const ptrdiff_t stride = count + 7 + (trial % 3) * 5;
            auto block = Samples(rng, 64, trial % 4);
            // Rows 0..6 are whole; the last row ends with the last block.
            auto reference = Samples(rng, static_cast<size_t>(stride * 7 + count + 7), (trial / 4) % 4);
            uint16_t sads[32];
            const uint32_t smallest =
                sadRow(block.data(), 8, reference.data(), stride, reference.data() + reference.size(), count, sads);
            uint32_t plainSmallest = 0xFFFFFFFFu;
            for (int i = 0; i < count; ++i) {
                const uint32_t plain = Sad8x8Plain(block.data(), 8, reference.data() + i, stride);
                ASSERT_EQ(sads[i], plain) << "form " << form << " trial " << trial << " position " << i;
                plainSmallest = plain < plainSmallest ? plain : plainSmallest;
            }
            ASSERT_EQ(smallest, plainSmallest) << "form " << form;
        }
    }
}

}  // namespace
