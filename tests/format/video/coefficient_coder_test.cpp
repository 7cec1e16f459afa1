/*
 * Tests the coder for the 63 AC coefficients of an 8x8 block. CodeCoefficients writes the bits,
 * CountCoefficientBits must predict their number exactly, and DecodeCoefficients must restore
 * positions 1 to 63 and stop on the last bit written. Fixed cases pin the bit layout, a random
 * sweep checks the round trip and the count, one block checks the kMaxCoefficientBits bound, and
 * random input checks that the decoder stays within it.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "format/video/coef_scan.h"
#include "format/video/coefficient_coder.h"
#include "support/bit_strings.h"

namespace {

struct CoefficientCase {
    const char *name;
    // Positions are in scan order; the loop below maps them to raster indices through kCoefScan.
    std::vector<std::pair<int, int>> scanValues;  // (scan position, value)
    std::vector<int> bits;
};

TEST(CoefficientCoder, WritesTheExpectedBits) {
    // The first four bits give B, least significant bit first, so 1,0,0,0 is 1 and 1,1,0,0 is 3.
    // Scan position 0 is the DC, which the coder skips, so a block with only a DC writes just B =
    // 0.
    const CoefficientCase cases[] = {
        {"all AC zero (DC ignored)", {{0, 500}}, {0, 0, 0, 0}},
        {"+1 at position 1",
         {{1, 1}},
         {1, 0, 0, 0,  // B = 1
          0, 0, 0,     // (4,0) (24,0) (44,0)
          1, 0,        // (1,3) and its sign
          0, 0}},      // (2,3) (3,3)
        {"-5 at position 1: value 1 in 2 bits, then the sign",
         {{1, -5}},
         {1, 1, 0, 0,                 // B = 3
          0, 0, 0, 1, 1, 0, 1, 0, 0,  // plane 3
          0, 0, 0, 0, 0,              // plane 2: (4,0) (24,0) (44,0) (2,3) (3,3)
          0, 0, 0, 0, 0}},            // plane 1
        {"a group split from the first sub-block",
         {{4, 1}},
         {1, 0, 0, 0,  // B = 1
          1,           // (4,0) splits
          0, 0,        // position 4 significant, sign +
          1, 1, 1,     // positions 5..7 go in front
          0,           // the entry, now (8,1), is examined again
          0, 0, 0, 0, 0}},
    };
    for (const CoefficientCase &c : cases) {
        int16_t coefficients[64] = {};
        for (const auto &[position, value] : c.scanValues) {
            coefficients[kCoefScan[position]] = static_cast<int16_t>(value);
        }
        TestBitString string;
        CodeCoefficients(coefficients, &string.writer);
        EXPECT_EQ(string.Finish(), c.bits) << c.name;
        // The count must match the written length for every case.
        EXPECT_EQ(CountCoefficientBits(coefficients), static_cast<int>(c.bits.size())) << c.name;
    }
}

// Blocks like quantiser output: mostly zeros, magnitudes of every size.
void RandomBlock(std::mt19937 &rng, int16_t coefficients[64]) {
    // density is the chance in 64 that a position is nonzero. maxLength is 1 to 14, so magnitudes
    // stay below 2^14 and fit int16 with either sign.
    const int density = static_cast<int>(rng() % 64);
    const int maxLength = 1 + static_cast<int>(rng() % 14);
    for (int i = 0; i < 64; ++i) {
        const int length = static_cast<int>(rng() % static_cast<uint32_t>(maxLength + 1));
        const int magnitude = static_cast<int>(rng() % (1u << length));
        const bool present = static_cast<int>(rng() % 64) < density;
        coefficients[i] = static_cast<int16_t>(present ? (rng() % 2 ? -magnitude : magnitude) : 0);
    }
}

TEST(CoefficientCoder, CountEqualsWrittenBitsAndDecodeRestoresTheBlock) {
    std::mt19937 rng(4242);
    for (int round = 0; round < 20000; ++round) {
        int16_t coefficients[64];
        RandomBlock(rng, coefficients);
        TestBitString string;
        CodeCoefficients(coefficients, &string.writer);
        // The trailer shows that the decoder stops exactly at the end of the coefficient bits.
        PutBits(&string.writer, 0xA, 4);  // the caller's quantiser index follows
        const size_t bits = string.Bits() - 4;
        ASSERT_EQ(CountCoefficientBits(coefficients), static_cast<int>(bits)) << round;
        ASSERT_LE(bits, static_cast<size_t>(kMaxCoefficientBits));
        BitWriterFinish(&string.writer);

        BitReader reader;
        BitReaderInit(&reader, string.buffer, sizeof string.buffer);
        int16_t decoded[64];
        // Preset so the check below shows that the decoder leaves the DC untouched.
        decoded[0] = 77;
        DecodeCoefficients(&reader, decoded);
        ASSERT_EQ(BitReaderPosition(&reader), bits) << round;
        ASSERT_EQ(GetBits(&reader, 4), 0xAu);
        EXPECT_EQ(decoded[0], 77);  // the DC is the caller's
        for (int i = 1; i < 64; ++i) {
            ASSERT_EQ(decoded[i], coefficients[i]) << round << " " << i;
        }
    }
}

TEST(CoefficientCoder, LargestBlockStaysWithinTheBound) {
    int16_t coefficients[64];
    for (int i = 0; i < 64; ++i) {
        // Alternates 16383 with values just above -16384, so every AC position has a 14-bit
        // magnitude.
        coefficients[i] = static_cast<int16_t>(i % 2 ? 16383 : -16384 + i);
    }
    const int bits = CountCoefficientBits(coefficients);
    EXPECT_LE(bits, kMaxCoefficientBits);
    // More than 14 bits per AC position puts this block close to the bound it is checked against.
    EXPECT_GT(bits, 63 * 14);
}

TEST(CoefficientCoder, DecoderStaysInBoundsOnGarbage) {
    std::mt19937 rng(8);
    for (int round = 0; round < 5000; ++round) {
        GarbageInput input(rng);
        int16_t decoded[64];
        DecodeCoefficients(&input.reader, decoded);
        // Even on random bits, the decoder must consume no more than the bound.
        ASSERT_LE(BitReaderPosition(&input.reader), static_cast<size_t>(kMaxCoefficientBits));
        ASSERT_TRUE(input.OverrunIsExact());
    }
}

}  // namespace
