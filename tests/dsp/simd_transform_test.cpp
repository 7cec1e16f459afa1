// The fast forms of the transform kernels against their plain references:
// the vector forms of quantisation, inverse transform and the coefficient
// group scan, and the closed-form coefficient bit count against the bits the
// coder writes. Inputs are random, realistic (quantised transforms of pixel
// blocks) and extreme (largest magnitudes, values that wrap the inverse
// transform's 32-bit arithmetic). Every vector form that this build has and
// this processor runs is compared, not only the one the kernels choose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "dsp/block_difference.h"
#include "dsp/block_sad.h"
#include "dsp/dsp_kernels.h"
#include "dsp/forward_transform_8x8.h"
#include "dsp/inverse_transform_8x8.h"
#include "dsp/quantise_row.h"
#include "dsp/reconstruction_sad.h"
#include "encoder/video/bitstream/forward_transform.h"
#include "encoder/video/bitstream/quantise.h"
#include "format/bits/bit_writer.h"
#include "format/video/coefficient_coder.h"
#include "format/video/coefficient_groups.h"
#include "format/video/inverse_transform.h"
#include "format/video/quant_tables.h"

namespace {

// Pixel blocks of one kind: 0 noise, 1 gradient with a little noise, 2 flat,
// 3 noise of the extremes 0 and 255.
void PixelBlock(std::mt19937 &rng, int kind, uint8_t pixels[64]) {
    const int base = static_cast<int>(rng() % 256);
    const int dx = static_cast<int>(rng() % 9) - 4, dy = static_cast<int>(rng() % 9) - 4;
    for (int i = 0; i < 64; ++i) {
        const uint32_t r = rng();
        const int gradient = base + dx * (i % 8) + dy * (i / 8) + static_cast<int>(r % 8);
        const int value = kind == 0   ? static_cast<int>(r & 255)
                          : kind == 1 ? (gradient < 0     ? 0
                                         : gradient > 255 ? 255
                                                          : gradient)
                          : kind == 2 ? base
                                      : static_cast<int>(r & 1) * 255;
        pixels[i] = static_cast<uint8_t>(value);
    }
}

// Quantised blocks of one kind: 0 quantiser output of a pixel block, 1 sparse
// random values of any length up to 14 bits, 2 every entry at the code's
// extremes, 3 any 16-bit pattern (beyond what a quantiser gives).
void QuantisedBlock(std::mt19937 &rng, int kind, int16_t quantised[64]) {
    if (kind == 0) {
        uint8_t pixels[64];
        PixelBlock(rng, static_cast<int>(rng() % 4), pixels);
        int32_t coefficients[64];
        ForwardTransformIntra(pixels, coefficients);
        QuantiseIntra(static_cast<int>(rng() % kQuantiserCount), coefficients, quantised);
        return;
    }
    const int density = static_cast<int>(rng() % 65);
    const int maxLength = 1 + static_cast<int>(rng() % 14);
    for (int i = 0; i < 64; ++i) {
        const uint32_t r = rng();
        const int magnitude = static_cast<int>((r >> 8) % (1u << (1 + static_cast<int>(r % maxLength))));
        const int extreme = r & 1 ? 16383 : -16384;
        const int value = kind == 1 ? (static_cast<int>(r >> 24) % 64 < density ? (r & 2 ? -magnitude : magnitude) : 0)
                          : kind == 2 ? (static_cast<int>(r >> 24) % 64 < density ? extreme : 0)
                                      : static_cast<int>(static_cast<int16_t>(r >> 7));
        quantised[i] = static_cast<int16_t>(value);
    }
}

// The forms of a kernel above its plain one, one per level this processor
// runs that replaces it, named by the level for failure messages.
template <typename Kernel>
std::vector<std::pair<const char *, Kernel>> VectorForms(Kernel DspKernels::*member) {
    std::vector<std::pair<const char *, Kernel>> forms;
    Kernel below = DspKernelsFor(DSP_PLAIN).*member;
    for (int level = DSP_SSE2; level <= HighestDspLevel(); ++level) {
        const Kernel kernel = DspKernelsFor(static_cast<DspLevel>(level)).*member;
        if (kernel != below) {
            forms.emplace_back(DspLevelName(static_cast<DspLevel>(level)), kernel);
        }
        below = kernel;
    }
    return forms;
}

int WrittenCoefficientBits(const int16_t quantised[64]) {
    uint8_t buffer[kMaxCoefficientBits / 8 + 8];
    BitWriter writer;
    BitWriterInit(&writer, buffer, sizeof buffer);
    CodeCoefficients(quantised, &writer);
    return static_cast<int>(BitWriterPosition(&writer));
}

TEST(SimdTransform, CoefficientGroupScanMatchesItsReference) {
    const auto forms = VectorForms(&DspKernels::gatherCoefficientGroups);
    std::mt19937 rng(31337);
    for (int trial = 0; trial < 20000; ++trial) {
        int16_t quantised[64];
        QuantisedBlock(rng, trial % 4, quantised);
        CoefficientGroups plain;
        GatherCoefficientGroupsPlain(quantised, &plain);
        for (const auto &form : forms) {
            CoefficientGroups fast;
            form.second(quantised, &fast);
            ASSERT_EQ(fast.nonzero, plain.nonzero) << form.first << " " << trial;
            for (int c = 0; c < 16; ++c) {
                ASSERT_EQ(fast.cellLength[c], plain.cellLength[c]) << form.first << " " << trial << " cell " << c;
            }
        }
    }
    int16_t lowest[64];
    for (int16_t &v : lowest) {
        v = -32768;
    }
    for (const auto &form : forms) {
        CoefficientGroups fast;
        form.second(lowest, &fast);
        EXPECT_EQ(fast.cellLength[0], 16) << form.first;
        EXPECT_EQ(fast.nonzero, 63) << form.first;
    }
}

TEST(SimdTransform, GroupBitCountMatchesItsReference) {
    std::mt19937 rng(8128);
    for (int trial = 0; trial < 20000; ++trial) {
        CoefficientGroups groups;
        if (trial % 2 == 0) {
            int16_t quantised[64];
            QuantisedBlock(rng, trial % 4, quantised);
            GatherCoefficientGroupsPlain(quantised, &groups);
        } else {
            // Any lengths, sparse or dense, up to 16 for a magnitude of 2^15.
            const int density = static_cast<int>(rng() % 17);
            for (int32_t &length : groups.cellLength) {
                length = static_cast<int>(rng() % 16) < density ? static_cast<int32_t>(rng() % 17) : 0;
            }
            groups.nonzero = static_cast<int32_t>(rng() % 64);
        }
        for (const auto &form : VectorForms(&DspKernels::coefficientBitsFromGroups)) {
            ASSERT_EQ(form.second(groups), CoefficientBitsFromGroupsPlain(groups)) << form.first << " " << trial;
        }
        ASSERT_EQ(CoefficientBitsFromGroups(groups), CoefficientBitsFromGroupsPlain(groups)) << trial;
    }
}

TEST(SimdTransform, CoefficientBitCountEqualsTheWrittenCode) {
    std::mt19937 rng(2718);
    for (int trial = 0; trial < 30000; ++trial) {
        int16_t quantised[64];
        QuantisedBlock(rng, trial % 3, quantised);
        ASSERT_EQ(CountCoefficientBits(quantised), WrittenCoefficientBits(quantised)) << trial;
    }
    // One coefficient of every length at every position: each cell as the
    // block's only one, and as the lead or member of its quadrant.
    for (int i = 1; i < 64; ++i) {
        for (int length = 1; length <= 15; ++length) {
            int16_t quantised[64] = {};
            quantised[i] = static_cast<int16_t>(length % 2 ? (1 << (length - 1)) : -((1 << length) - 1));
            quantised[(i * 7) % 63 + 1] = static_cast<int16_t>(i % 3);
            ASSERT_EQ(CountCoefficientBits(quantised), WrittenCoefficientBits(quantised)) << i << " " << length;
        }
    }
}

// A dequantisation row of one kind: 0 and 1 the intra and inter rows of a
// random quantiser, 2 random 32-bit words (a damaged or foreign table), 3 the
// 32-bit extremes.
void DequantRow(std::mt19937 &rng, int kind, int32_t row[64]) {
    const int q = static_cast<int>(rng() % kQuantiserCount);
    for (int i = 0; i < 64; ++i) {
        const uint32_t r = rng();
        row[i] = kind == 0   ? kDequantIntra[q][i]
                 : kind == 1 ? kDequantInter[q][i]
                 : kind == 2 ? static_cast<int32_t>(r)
                             : (r & 1 ? INT32_MAX : INT32_MIN);
    }
}

TEST(SimdTransform, EveryKernelHasItsPlainForm) {
    const DspKernels plain = DspKernelsFor(DSP_PLAIN);
    EXPECT_EQ(plain.inverseTransform, &InverseTransformPlain);
    EXPECT_EQ(plain.quantiseRow, &QuantiseRowPlain);
    EXPECT_EQ(plain.gatherCoefficientGroups, &GatherCoefficientGroupsPlain);
    EXPECT_EQ(plain.coefficientBitsFromGroups, &CoefficientBitsFromGroupsPlain);
    EXPECT_EQ(plain.transformRowsAndColumns, &TransformRowsAndColumnsPlain);
}

TEST(SimdTransform, InverseTransformMatchesItsReferenceForEveryInput) {
    const auto forms = VectorForms(&DspKernels::inverseTransform);
    std::mt19937 rng(1618);
    for (int trial = 0; trial < 40000; ++trial) {
        int16_t quantised[64];
        QuantisedBlock(rng, (trial / 4) % 4, quantised);
        if (trial % 97 == 0) {
            for (int16_t &v : quantised) {
                v = trial % 2 ? INT16_MIN : INT16_MAX;
            }
        }
        int32_t dequant[64];
        DequantRow(rng, trial % 4, dequant);
        const ptrdiff_t stride = 8 + (trial % 3) * 12;
        std::vector<uint8_t> plain(static_cast<size_t>(stride) * 8, 0xA5);
        InverseTransformPlain(quantised, dequant, plain.data(), stride);
        for (const auto &form : forms) {
            std::vector<uint8_t> fast(plain.size(), 0xA5);
            form.second(quantised, dequant, fast.data(), stride);
            ASSERT_EQ(fast, plain) << form.first << " " << trial;
        }
    }
}

TEST(SimdTransform, QuantiserMatchesItsReferenceForEveryCoefficient) {
    // The vector form relies on the tables' entries being positive.
    for (int q = 0; q < kQuantiserCount; ++q) {
        for (int i = 0; i < 64; ++i) {
            ASSERT_GT(kQuantIntra[q][i], 0);
            ASSERT_GT(kQuantInter[q][i], 0);
        }
    }
    const auto forms = VectorForms(&DspKernels::quantiseRow);
    std::mt19937 rng(4669);
    for (int trial = 0; trial < 40000; ++trial) {
        const int kind = trial % 4;
        int32_t coefficients[64], row[64];
        if (kind == 0) {
            // Transform output with the real tables.
            uint8_t pixels[64];
            PixelBlock(rng, static_cast<int>(rng() % 4), pixels);
            ForwardTransformIntra(pixels, coefficients);
        }
        const int q = static_cast<int>(rng() % kQuantiserCount);
        for (int i = 0; i < 64; ++i) {
            const uint32_t r = rng(), s = rng();
            if (kind != 0) {
                coefficients[i] = kind == 1   ? static_cast<int32_t>(r % (1u << 25)) - (1 << 24)
                                  : kind == 2 ? static_cast<int32_t>(r)
                                              : (r & 1 ? INT32_MAX : INT32_MIN + static_cast<int32_t>(r % 3));
            }
            row[i] = kind < 2 ? (s & 1 ? kQuantIntra[q][i] : kQuantInter[q][i])
                              : 1 + static_cast<int32_t>(s % static_cast<uint32_t>(INT32_MAX));
        }
        int16_t plain[64];
        QuantiseRowPlain(row, coefficients, plain);
        for (const auto &form : forms) {
            int16_t fast[64];
            form.second(row, coefficients, fast);
            for (int i = 0; i < 64; ++i) {
                ASSERT_EQ(fast[i], plain[i])
                    << form.first << " " << trial << " " << i << ": " << coefficients[i] << " x " << row[i];
            }
        }
    }
    // Exact halves of a step round towards minus infinity.
    int32_t row[64], coefficients[64];
    for (int i = 0; i < 64; ++i) {
        row[i] = 1 << (i % 20);
        coefficients[i] = (i % 2 ? 1 : -1) * (1 << (29 - i % 20));
    }
    for (const auto &form : forms) {
        int16_t fast[64];
        form.second(row, coefficients, fast);
        for (int i = 0; i < 64; ++i) {
            ASSERT_EQ(fast[i], i % 2 ? 0 : -1) << form.first << " " << i;
        }
    }
}

TEST(SimdTransform, ForwardTransformMatchesItsReference) {
    const auto forms = VectorForms(&DspKernels::transformRowsAndColumns);
    std::mt19937 rng(1729);
    for (int trial = 0; trial < 20000; ++trial) {
        // Pixel blocks of every kind, as intra samples and as differences;
        // stripes of the extremes give the largest sums of the passes.
        uint8_t samples[64];
        PixelBlock(rng, trial % 4, samples);
        if (trial % 50 == 0) {
            for (int i = 0; i < 64; ++i) {
                samples[i] =
                    static_cast<uint8_t>((((i >> (trial / 50 % 3)) ^ (i >> 3)) & 1) * (trial % 100 ? 255 : 128));
            }
        }
        int32_t plain[64];
        for (int i = 0; i < 64; ++i) {
            plain[i] = trial % 2 ? 256 * samples[i] : 256 * static_cast<int8_t>(samples[i]);
        }
        int32_t block[64];
        std::copy(plain, plain + 64, block);
        TransformRowsAndColumnsPlain(plain);
        for (const auto &form : forms) {
            int32_t fast[64];
            std::copy(block, block + 64, fast);
            form.second(fast);
            for (int i = 0; i < 64; ++i) {
                ASSERT_EQ(fast[i], plain[i]) << form.first << " " << trial << " " << i;
            }
        }
    }
}

TEST(SimdTransform, ReconstructionSadMatchesTheReconstruction) {
    std::mt19937 rng(5040);
    for (int trial = 0; trial < 20000; ++trial) {
        uint8_t current[64], prediction[64], difference[64];
        for (int i = 0; i < 64; ++i) {
            const uint32_t r = rng();
            // Kinds: any bytes, then every byte at the extremes 0 and 255.
            const bool extreme = trial % 2 == 1;
            current[i] = static_cast<uint8_t>(extreme ? (r & 1) * 255 : r);
            prediction[i] = static_cast<uint8_t>(extreme ? ((r >> 1) & 1) * 255 : r >> 8);
            difference[i] = static_cast<uint8_t>(extreme ? ((r >> 2) & 1) * 255 : r >> 16);
        }
        uint8_t reconstruction[64];
        AddBlockDifference(prediction, 8, difference, 8, reconstruction, 8);
        const uint32_t expected = Sad8x8Plain(current, 8, reconstruction, 8);
        ASSERT_EQ(ReconstructionSadPlain(current, prediction, difference), expected) << trial;
        for (int level = DSP_PLAIN; level <= HighestDspLevel(); ++level) {
            ASSERT_EQ(DspKernelsFor(static_cast<DspLevel>(level)).reconstructionSad(current, prediction, difference),
                      expected)
                << DspLevelName(static_cast<DspLevel>(level)) << " " << trial;
        }
    }
}

}  // namespace
