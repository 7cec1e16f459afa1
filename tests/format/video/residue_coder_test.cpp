/*
 * Tests the coder for 8x8 byte residues. CodeResidue writes a plane-count field and then bit-plane
 * events; DecodeResidue reads them back under a limit that cuts decoding short and returns the
 * number of bits it consumed. The tests check that an all-zero residue writes nothing yet decodes
 * from 7 zero bits, and that limit 0 keeps only the first event. They also check that an unlimited
 * decode reads exactly the written bits, that the prefix read under any limit decodes alone to the
 * same result, and that higher limits read more and err less. A last test checks that random input
 * stays within kMaxResidueBits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "encoder/video/bitstream/bit_copy.h"
#include "format/video/coef_scan.h"
#include "format/video/residue_coder.h"
#include "support/bit_strings.h"

namespace {

struct Decoded {
    // Each byte is a two's-complement difference; the error sum below reads them as int8_t.
    uint8_t differences[64];
    size_t bitsRead;
};

// Also fails the test if the decoder ran past the buffer.
Decoded DecodeFrom(const uint8_t *buffer, size_t bytes, int limit) {
    Decoded d;
    BitReader reader;
    BitReaderInit(&reader, buffer, bytes);
    d.bitsRead = DecodeResidue(&reader, limit, d.differences);
    EXPECT_FALSE(reader.overrun);
    return d;
}

TEST(ResidueCoder, AllZeroWritesNothingAndDecodesAsZeroFromSevenBits) {
    const uint8_t zero[64] = {};
    TestBitString string;
    CodeResidue(zero, &string.writer);
    // Nothing is written, yet the decoder reads a 3-bit plane field and four 0 flags from the
    // zeroed buffer, 7 bits in all.
    EXPECT_EQ(string.Bits(), 0u);
    // A decoder reads the zero plane field and four 0 flags from zeroed bits.
    const Decoded d = DecodeFrom(string.buffer, sizeof string.buffer, 127);
    EXPECT_EQ(d.bitsRead, 7u);
    EXPECT_EQ(0, memcmp(d.differences, zero, 64));
}

TEST(ResidueCoder, Minus128NeedsEightPlanesAndLimitZeroStopsAfterItsSign) {
    uint8_t differences[64] = {};
    // 0x80 is -128, whose magnitude of 128 needs all eight planes.
    differences[0] = 0x80;
    TestBitString string;
    CodeResidue(differences, &string.writer);
    const size_t written = string.Bits();
    const std::vector<int> bits = string.Finish();
    const std::vector<int> head = {1, 1, 1,  // B - 1 = 7
                                   0, 0, 0,  // (4,0) (24,0) (44,0)
                                   1,        // (0,2)
                                   0, 1};    // position 0 significant, negative
    ASSERT_GE(bits.size(), head.size());
    EXPECT_EQ(std::vector<int>(bits.begin(), bits.begin() + 9), head);

    // Limit 0 stops after the first event at bit 9. The top plane mask of 128 with a negative sign
    // restores -128 exactly.
    const Decoded limited = DecodeFrom(string.buffer, sizeof string.buffer, 0);
    EXPECT_EQ(limited.bitsRead, 9u);
    EXPECT_EQ(limited.differences[0], 0x80);
    const Decoded full = DecodeFrom(string.buffer, sizeof string.buffer, 127);
    EXPECT_EQ(full.bitsRead, written);
    EXPECT_EQ(0, memcmp(full.differences, differences, 64));
}

TEST(ResidueCoder, LimitZeroKeepsOnlyTheFirstSignificantPositionAsItsTopMask) {
    uint8_t differences[64] = {};
    // The largest magnitude, 100, needs seven planes, so the top mask is 64.
    differences[kCoefScan[0]] = 100;
    differences[kCoefScan[1]] = static_cast<uint8_t>(-60);
    differences[kCoefScan[30]] = 3;
    TestBitString string;
    CodeResidue(differences, &string.writer);
    string.Flush();
    const Decoded d = DecodeFrom(string.buffer, sizeof string.buffer, 0);
    uint8_t expected[64] = {};
    expected[kCoefScan[0]] = 64;
    EXPECT_EQ(0, memcmp(d.differences, expected, 64));
    EXPECT_EQ(d.bitsRead, 3u + 4u + 2u);  // field, four list flags, flag and sign

    // Limit 1: the second event is position 1 at plane 6 (mask 32) or the
    // refinement of position 0; position 0 refines first (100 has bit 32 set).
    const Decoded two = DecodeFrom(string.buffer, sizeof string.buffer, 1);
    // 100 is 64 + 32 + 4, so one refinement adds 32 to the 64.
    expected[kCoefScan[0]] = 96;
    EXPECT_EQ(0, memcmp(two.differences, expected, 64));
}

// Residues like motion-compensated differences: small values, some large.
void RandomResidue(std::mt19937 &rng, uint8_t differences[64]) {
    // range is a power of two from 1 to 256, and values run from -range/2 to range/2 - 1. Range
    // 256 covers -128 to 127, while range 1 yields only zeros.
    const int range = 1 << (rng() % 9);
    const int density = static_cast<int>(rng() % 65);
    for (int i = 0; i < 64; ++i) {
        const int value = static_cast<int>(rng() % static_cast<uint32_t>(range)) - range / 2;
        const bool present = static_cast<int>(rng() % 64) < density;
        differences[i] = static_cast<uint8_t>(present ? value : 0);
    }
}

TEST(ResidueCoder, UnlimitedDecodeRestoresTheResidueFromExactlyTheWrittenBits) {
    std::mt19937 rng(1001);
    for (int round = 0; round < 10000; ++round) {
        uint8_t differences[64];
        RandomResidue(rng, differences);
        // Avoids the all-zero residue, for which the decoder reads 7 bits although none were
        // written.
        differences[rng() % 64] = static_cast<uint8_t>(1 + rng() % 255);  // never all zero
        TestBitString string;
        CodeResidue(differences, &string.writer);
        const size_t written = string.Flush();
        ASSERT_LE(written, static_cast<size_t>(kMaxResidueBits));
        // INT_MAX lifts the limit, so every written event is decoded.
        const Decoded d = DecodeFrom(string.buffer, sizeof string.buffer, INT_MAX);
        ASSERT_EQ(d.bitsRead, written) << round;
        ASSERT_EQ(0, memcmp(d.differences, differences, 64)) << round;
    }
}

// What a residue block relies on: with any limit the decoder reads a prefix
// of the code, and that prefix alone (the 7-bit limit in front, nothing after)
// decodes to the same differences.
TEST(ResidueCoder, TruncatedCodeDecodesLikeTheFullCode) {
    std::mt19937 rng(2002);
    for (int round = 0; round < 5000; ++round) {
        uint8_t differences[64];
        RandomResidue(rng, differences);
        // 0 to 127 fits the 7-bit field written in front of the code.
        const int limit = static_cast<int>(rng() % 128);
        TestBitString scratch;
        PutBits(&scratch.writer, static_cast<uint32_t>(limit), 7);
        CodeResidue(differences, &scratch.writer);
        const size_t written = scratch.Bits();
        BitWriterFinish(&scratch.writer);

        BitReader reader;
        BitReaderInit(&reader, scratch.buffer, sizeof scratch.buffer);
        ASSERT_EQ(GetBits(&reader, 7), static_cast<uint32_t>(limit));
        uint8_t decoded[64];
        const size_t read = DecodeResidue(&reader, limit, decoded);
        // Reading past the written bits happens only for the all-zero residue.
        ASSERT_LE(7 + read, std::max<size_t>(written, 14)) << round;

        uint8_t payload[sizeof scratch.buffer] = {};
        BitWriter writer;
        BitWriterInit(&writer, payload, sizeof payload);
        BitReader copy;
        BitReaderInit(&copy, scratch.buffer, sizeof scratch.buffer);
        // Copies only the limit field and the prefix the decoder consumed into a zeroed buffer, so
        // the replay cannot see any later bits.
        CopyBits(&copy, &writer, 7 + read);
        const size_t bytes = BitWriterFinish(&writer);

        BitReader replay;
        BitReaderInit(&replay, payload, bytes);
        const int replayLimit = static_cast<int>(GetBits(&replay, 7));
        uint8_t replayed[64];
        // The replay must consume the same count without overrunning a buffer cut to the copied
        // bytes.
        ASSERT_EQ(DecodeResidue(&replay, replayLimit, replayed), read) << round;
        ASSERT_FALSE(replay.overrun);
        ASSERT_EQ(0, memcmp(replayed, decoded, 64)) << round;
    }
}

TEST(ResidueCoder, HigherLimitsReadMoreAndComeCloser) {
    std::mt19937 rng(3003);
    for (int round = 0; round < 500; ++round) {
        uint8_t differences[64];
        RandomResidue(rng, differences);
        TestBitString string;
        CodeResidue(differences, &string.writer);
        string.Flush();
        size_t previousBits = 0;
        int previousError = INT_MAX;
        // Limits 0, 9, ..., 126; each step may decode more events but must never read fewer bits
        // or raise the error.
        for (int limit = 0; limit < 128; limit += 9) {
            const Decoded d = DecodeFrom(string.buffer, sizeof string.buffer, limit);
            int error = 0;
            for (int i = 0; i < 64; ++i) {
                // The error is the sum of absolute differences between values read as signed
                // bytes.
                error += std::abs(static_cast<int8_t>(d.differences[i]) - static_cast<int8_t>(differences[i]));
            }
            ASSERT_GE(d.bitsRead, previousBits);
            ASSERT_LE(error, previousError);
            previousBits = d.bitsRead;
            previousError = error;
        }
    }
}

TEST(ResidueCoder, DecoderStaysInBoundsOnGarbage) {
    std::mt19937 rng(9);
    for (int round = 0; round < 5000; ++round) {
        GarbageInput input(rng);
        uint8_t decoded[64];
        // A random limit from 0 to 127, so cut-off decodes of random bits are also checked against
        // the bound.
        const size_t read = DecodeResidue(&input.reader, static_cast<int>(rng() % 128), decoded);
        ASSERT_LE(read, static_cast<size_t>(kMaxResidueBits));
        ASSERT_TRUE(input.OverrunIsExact());
    }
}

}  // namespace
