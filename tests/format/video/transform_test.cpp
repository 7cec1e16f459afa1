/*
 * Checks the 8x8 transform chain: the fixed-point forward transforms for intra pixels and signed
 * inter differences, quantisation, and the inverse transform with the dequantisation tables. A
 * double-precision reference built from the same scaled basis bounds the forward error. Flat
 * blocks pin exact DC values; a formula for the intra DC entry of quantiser 0 pins the wrapping
 * output. The end-to-end round trip and a hash over random blocks fix the reconstruction bit for
 * bit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "encoder/video/bitstream/forward_transform.h"
#include "encoder/video/bitstream/quantise.h"
#include "format/video/inverse_transform.h"
#include "format/video/quant_tables.h"

namespace {

// Basis of the scaled transform: 1 for frequency 0, otherwise
// sqrt(2) * A(k) * cos((2n + 1) k pi / 16) with A(k) = sqrt(2) cos(k pi / 16).
double Basis(int k, int n) {
    if (k == 0) {
        return 1.0;
    }
    // For k != 0 this equals sqrt(2) * A(k) * cos((2n + 1) k pi / 16), because sqrt(2) * sqrt(2)
    // cos(k pi / 16) is 2 cos(k pi / 16).
    return 2.0 * std::cos(k * M_PI / 16.0) * std::cos((2 * n + 1) * k * M_PI / 16.0);
}

// The exact value the fixed-point forward transform approximates.
double ReferenceCoefficient(const int samples[64], int index) {
    // The row of the coefficient index is the vertical frequency and the column the horizontal
    // one, so index 9 pairs v = 1 with u = 1.
    const int v = index / 8, u = index % 8;
    double sum = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            sum += samples[8 * y + x] * Basis(v, y) * Basis(u, x);
        }
    }
    // On a flat block every zero-frequency basis value is 1, so the sum is 64 * value; the factor
    // 256 then gives 16384 * value, the DC the flat tests expect.
    return 256.0 * sum;
}

struct FlatCase {
    int value;
    int quantiser;
    int dc;
    int reconstruction;
};

TEST(Transform, FlatIntraBlocksQuantiseToDcAloneAndReconstruct) {
    // At quantiser 0 the intra step is 2048, so a flat 128 gives 16384 * 128 / 2048 = 1024 and a
    // flat 255 gives 2040. Quantiser 15 coarsens these and loses a little on the way back (128
    // returns as 126).
    const FlatCase cases[] = {{128, 0, 1024, 128}, {255, 0, 2040, 255}, {128, 15, 23, 126}, {255, 15, 46, 253}};
    for (const FlatCase &c : cases) {
        uint8_t pixels[64];
        std::fill(pixels, pixels + 64, static_cast<uint8_t>(c.value));
        int32_t coefficients[64];
        ForwardTransformIntra(pixels, coefficients);
        // A flat block has energy only at frequency 0, so every other coefficient must come out
        // exactly zero, checked below along with its quantised value.
        EXPECT_EQ(coefficients[0], 16384 * c.value);
        int16_t quantised[64];
        QuantiseIntra(c.quantiser, coefficients, quantised);
        EXPECT_EQ(quantised[0], c.dc) << c.value << " q " << c.quantiser;
        for (int i = 1; i < 64; ++i) {
            ASSERT_EQ(coefficients[i], 0) << i;
            ASSERT_EQ(quantised[i], 0) << i;
        }
        uint8_t out[64];
        // Stride 8 makes out a dense 8x8 block; a flat DC must reconstruct to one value across all
        // 64 samples.
        InverseTransform(quantised, kDequantIntra[c.quantiser], out, 8);
        for (int i = 0; i < 64; ++i) {
            ASSERT_EQ(out[i], c.reconstruction) << c.value << " q " << c.quantiser;
        }
    }
}

TEST(Transform, FlatInterDifferencesQuantiseToSignedDc) {
    const struct {
        uint8_t difference;
        int dc;
    } cases[] = {{127, 1016}, {1, 8}, {0xFF, -8}, {0x81, -1016}};
    for (const auto &c : cases) {
        uint8_t differences[64];
        std::fill(differences, differences + 64, c.difference);
        int32_t coefficients[64];
        // Differences are signed bytes, so 0xFF is -1, giving 16384 * -1 / 2048 = -8, and 0x81 is
        // -127, giving -1016.
        ForwardTransformInter(differences, coefficients);
        int16_t quantised[64];
        QuantiseInter(0, coefficients, quantised);
        EXPECT_EQ(quantised[0], c.dc) << int{c.difference};
        uint8_t out[64];
        InverseTransform(quantised, kDequantInter[0], out, 8);
        // Only the corners are compared; the flat intra case already shows that a lone DC
        // reconstructs evenly.
        EXPECT_EQ(out[0], c.difference);
        EXPECT_EQ(out[63], c.difference);
    }
}

TEST(Transform, InterDcOfAFlatMinus128DifferenceIsClampedToMinus1023) {
    uint8_t differences[64];
    std::fill(differences, differences + 64, uint8_t{0x80});
    int32_t coefficients[64];
    ForwardTransformInter(differences, coefficients);
    EXPECT_EQ(coefficients[0], 16384 * -128);
    int16_t quantised[64];
    QuantiseInter(0, coefficients, quantised);
    EXPECT_EQ(quantised[0], -1023);  // -1024 unclamped: no 10-bit magnitude holds it
    // The clamped DC still reconstructs the full difference.
    uint8_t out[64];
    InverseTransform(quantised, kDequantInter[0], out, 8);
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(out[i], 0x80) << i;
    }
}

TEST(Quantise, ExactHalfStepsRoundTowardsMinusInfinity) {
    // kQuantIntra[0][0] is 2^19, so a coefficient of 1024 is exactly half a step.
    ASSERT_EQ(kQuantIntra[0][0], 1 << 19);
    const struct {
        int32_t coefficient;
        int16_t quantised;
    } cases[] = {{1024, 0}, {-1024, -1}, {1025, 1}, {-1023, 0}, {3072, 1}, {-3072, -2}, {2047, 1}, {-2048, -1}};
    for (const auto &c : cases) {
        // Only the DC is set; the remaining 63 coefficients are zero-initialised.
        int32_t coefficients[64] = {c.coefficient};
        int16_t quantised[64];
        QuantiseIntra(0, coefficients, quantised);
        EXPECT_EQ(quantised[0], c.quantised) << c.coefficient;
    }
}

TEST(InverseTransform, WrapsInsteadOfClamping) {
    // With the intra DC entry of quantiser 0 a DC of c gives (32c + 127) >> 8.
    const struct {
        int16_t dc;
        uint8_t sample;
    } cases[] = {{2044, 255}, {2045, 0 /* 256 */}, {-3, 0}, {-4, 255 /* -1 */}};
    for (const auto &c : cases) {
        int16_t quantised[64] = {c.dc};
        uint8_t out[64];
        // Traced with (32c + 127) >> 8: 2044 gives 65535 >> 8 = 255, 2045 gives 256 and wraps to
        // 0, -3 gives 31 >> 8 = 0, and -4 gives -1, stored as 255.
        InverseTransform(quantised, kDequantIntra[0], out, 8);
        for (int i = 0; i < 64; ++i) {
            ASSERT_EQ(out[i], c.sample) << c.dc;
        }
    }
}

TEST(InverseTransform, WritesRowsAtTheStride) {
    int16_t quantised[64] = {1024};
    uint8_t plane[8 * 20];
    std::fill(plane, plane + sizeof plane, uint8_t{7});
    // A DC of 1024 gives (32768 + 127) >> 8 = 128. Writing at plane + 3 with stride 20 must change
    // columns 3 to 10 of each of the 8 rows and leave the 7s elsewhere.
    InverseTransform(quantised, kDequantIntra[0], plane + 3, 20);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 20; ++x) {
            EXPECT_EQ(plane[20 * y + x], x >= 3 && x < 11 ? 128 : 7) << y << " " << x;
        }
    }
}

TEST(InverseTransform, SurvivesExtremeCoefficients) {
    // Damaged streams can carry any 16-bit values; the arithmetic wraps
    // without undefined behaviour (checked under the sanitizers).
    std::mt19937 rng(5);
    for (int round = 0; round < 200; ++round) {
        int16_t quantised[64];
        for (int16_t &c : quantised) {
            // Even rounds fill the block with only the two int16 extremes, odd rounds with uniform
            // values over the whole int16 range; quantiser 15 supplies the largest dequantisation
            // steps of the intra family.
            c = static_cast<int16_t>(round % 2 == 0 ? (rng() % 2 ? 32767 : -32768)
                                                    : static_cast<int>(rng() % 65536) - 32768);
        }
        uint8_t out[64];
        // The output is not checked: the test passes as long as no arithmetic fault is reported.
        InverseTransform(quantised, kDequantIntra[15], out, 8);
    }
}

// The coefficient pattern that takes the block's extreme values where the
// basis of frequency index is positive and its lowest where it is negative.
void ExtremeBlock(int index, int low, int high, int samples[64]) {
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // A sample takes high where the product of the two one-dimensional basis values is
            // non-negative, which drives the chosen coefficient to its largest possible magnitude
            // for samples in [low, high].
            samples[8 * y + x] = Basis(index / 8, y) * Basis(index % 8, x) >= 0 ? high : low;
        }
    }
}

TEST(ForwardTransform, MatchesTheExactScaledTransformOnExtremeBlocks) {
    // Each frequency at its largest: this is where a 32-bit product would overflow.
    for (int index = 0; index < 64; ++index) {
        int samples[64];
        ExtremeBlock(index, 0, 255, samples);
        uint8_t pixels[64];
        for (int i = 0; i < 64; ++i) {
            pixels[i] = static_cast<uint8_t>(samples[i]);
        }
        int32_t coefficients[64];
        ForwardTransformIntra(pixels, coefficients);
        for (int i = 0; i < 64; ++i) {
            const double reference = ReferenceCoefficient(samples, i);
            // The tolerance is an absolute 2048 (one intra step at quantiser 0) plus 0.2 percent
            // of the reference.
            ASSERT_NEAR(coefficients[i], reference, 2048.0 + std::abs(reference) * 2e-3) << index << " " << i;
        }
        int16_t quantised[64];
        QuantiseIntra(0, coefficients, quantised);
        for (int i = 0; i < 64; ++i) {
            // Every quantised value must stay below 16384 in magnitude, even at the finest
            // quantiser on the most extreme input.
            EXPECT_LT(std::abs(quantised[i]), 16384) << index << " " << i;
        }
    }
}

TEST(ForwardTransform, InterReadsDifferencesAsSignedBytes) {
    std::mt19937 rng(77);
    for (int round = 0; round < 100; ++round) {
        int samples[64];
        uint8_t differences[64];
        for (int i = 0; i < 64; ++i) {
            // Samples cover -128..127 and the bytes store them in two's complement; the reference
            // uses the signed values, so it agrees only if the transform reads each byte as
            // signed.
            samples[i] = static_cast<int>(rng() % 256) - 128;
            differences[i] = static_cast<uint8_t>(samples[i]);
        }
        int32_t coefficients[64];
        ForwardTransformInter(differences, coefficients);
        for (int i = 0; i < 64; ++i) {
            const double reference = ReferenceCoefficient(samples, i);
            ASSERT_NEAR(coefficients[i], reference, 2048.0 + std::abs(reference) * 2e-3) << i;
        }
    }
}

// Smooth content survives quantiser 0 almost unchanged: a check of the whole
// chain, forward, quantise, dequantise and inverse, for both families.
TEST(Transform, SmoothBlocksRoundTripAtTheFinestQuantiser) {
    std::mt19937 rng(2024);
    int worst = 0;
    for (int round = 0; round < 500; ++round) {
        // With base in 60..179, slopes in -4..4 and noise in 0..2, a sample lies between 60 - 28 -
        // 28 = 4 and 179 + 28 + 28 + 2 = 237, so the byte cast never wraps.
        const int base = static_cast<int>(rng() % 120) + 60;
        const int dx = static_cast<int>(rng() % 9) - 4, dy = static_cast<int>(rng() % 9) - 4;
        uint8_t pixels[64];
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                pixels[8 * y + x] = static_cast<uint8_t>(base + dx * x + dy * y + static_cast<int>(rng() % 3));
            }
        }
        int32_t coefficients[64];
        int16_t quantised[64];
        uint8_t out[64];
        ForwardTransformIntra(pixels, coefficients);
        QuantiseIntra(0, coefficients, quantised);
        InverseTransform(quantised, kDequantIntra[0], out, 8);
        for (int i = 0; i < 64; ++i) {
            worst = std::max(worst, std::abs(out[i] - pixels[i]));
        }
        uint8_t differences[64];
        for (int i = 0; i < 64; ++i) {
            // The pixels minus 128, stored as bytes and read back as int8, keep every value
            // between -124 and 109.
            differences[i] = static_cast<uint8_t>(pixels[i] - 128);
        }
        ForwardTransformInter(differences, coefficients);
        QuantiseInter(0, coefficients, quantised);
        InverseTransform(quantised, kDequantInter[0], out, 8);
        for (int i = 0; i < 64; ++i) {
            // Both sides are compared as signed differences, so an error near the wrap point
            // counts as small rather than as about 256.
            worst = std::max(worst, std::abs(static_cast<int8_t>(out[i]) - static_cast<int8_t>(differences[i])));
        }
    }
    EXPECT_LE(worst, 3);
}

// Pins the reconstruction arithmetic bit for bit: any change to the inverse
// transform or the dequantisation tables changes this hash, and with it what
// every decoder shows.
TEST(InverseTransform, GoldenHashOverRandomBlocks) {
    std::mt19937 rng(31337);
    // The hash xors in each output byte, then multiplies by a fixed odd constant, so it depends on
    // every sample and on their order.
    uint32_t hash = 2166136261u;
    for (int round = 0; round < 1000; ++round) {
        int16_t quantised[64] = {};
        // Each block has a DC in 0..2047 and up to 11 AC writes of -20..20 at random positions
        // 1..63 (a repeated position keeps its last value). The quantiser cycles through 0..15,
        // and blocks alternate 16 intra with 16 inter.
        quantised[0] = static_cast<int16_t>(rng() % 2048);
        for (int n = static_cast<int>(rng() % 12); n > 0; --n) {
            quantised[1 + rng() % 63] = static_cast<int16_t>(static_cast<int>(rng() % 41) - 20);
        }
        const int q = round % 16;
        uint8_t out[64];
        InverseTransform(quantised, round % 32 < 16 ? kDequantIntra[q] : kDequantInter[q], out, 8);
        for (uint8_t sample : out) {
            hash = (hash ^ sample) * 16777619u;
        }
    }
    EXPECT_EQ(hash, 3116292636u);
}

}  // namespace
