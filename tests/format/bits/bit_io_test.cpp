/*
 * Checks the bit I/O on 32-bit words. The writer packs fields least significant bit first into
 * little-endian words, stores each word as soon as it fills, and pads the last one when finished.
 * The reader takes the fields back in the same order, gives zeros past the end and keeps a sticky
 * overrun flag. LocalBits is opened from a reader, takes bits on its own, and on closing hands
 * back the position and overrun flag that a plain reader would have. CopyBits moves a bit string
 * from a reader into a writer at any offset, and seeded random fields of 0 to 32 bits give every
 * read a known value to match.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "encoder/video/bitstream/bit_copy.h"
#include "format/bits/bit_length.h"
#include "format/bits/bit_reader.h"
#include "format/bits/bit_writer.h"
#include "format/bits/local_bits.h"

namespace {

// One field to write: count is 0 to 32 and value fits in count bits.
struct Field {
    uint32_t value;
    int count;
};

std::vector<Field> RandomFields(std::mt19937 &rng, int n) {
    std::vector<Field> fields;
    for (int i = 0; i < n; ++i) {
        const int count = static_cast<int>(rng() % 33);
        // Shifting 1u by 32 would be undefined, so a full-width field takes rng() whole; a count
        // of 0 masks the value to 0.
        const uint32_t value = count == 32 ? rng() : rng() & ((1u << count) - 1);
        fields.push_back({value, count});
    }
    return fields;
}

// n random fields written into a buffer with room for them.
struct WrittenFields {
    std::vector<Field> fields;
    std::vector<uint8_t> buffer;
    size_t bits;   // as the writer counted them
    size_t bytes;  // as the writer finished them
};

// Each field takes at most one 32-bit word, so n words plus one spare word cover the data and the
// finishing word.
WrittenFields WriteRandomFields(uint32_t seed, int n) {
    std::mt19937 rng(seed);
    WrittenFields w{RandomFields(rng, n), std::vector<uint8_t>(static_cast<size_t>(n) * 4 + 4), 0, 0};
    BitWriter writer;
    BitWriterInit(&writer, w.buffer.data(), w.buffer.size());
    for (const Field &f : w.fields) {
        PutBits(&writer, f.value, f.count);
    }
    w.bits = BitWriterPosition(&writer);
    w.bytes = BitWriterFinish(&writer);
    return w;
}

// The length is the position of the highest set bit, so 591 (between 512 and 1023) gives 10, and 0
// gives 0.
TEST(BitLength, CountsSignificantBits) {
    const struct {
        uint32_t x;
        int length;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {255, 8}, {256, 9}, {511 + 80, 10}, {0x80000000u, 32}};
    for (const auto &c : cases) {
        EXPECT_EQ(BitLength(c.x), c.length) << c.x;
    }
}

TEST(BitWriter, PacksLeastSignificantBitFirstIntoLittleEndianWords) {
    uint8_t buffer[8] = {};
    BitWriter writer;
    BitWriterInit(&writer, buffer, sizeof buffer);
    PutBits(&writer, 0x5, 3);   // bits 0..2
    PutBit(&writer, 1);         // bit 3
    PutBits(&writer, 0xAB, 8);  // bits 4..11
    EXPECT_EQ(BitWriterPosition(&writer), 12u);
    EXPECT_EQ(BitWriterFinish(&writer), 4u);
    // 0x5 and the single 1 make the low nibble 0xD, and 0xAB fills bits 4 to 11, so byte 0 is 0xBD
    // and byte 1 is 0x0A; finishing pads the 12 bits out to one whole 4-byte word.
    const uint8_t expected[4] = {0xBD, 0x0A, 0, 0};
    EXPECT_EQ(0, memcmp(buffer, expected, 4));
}

TEST(BitWriter, ThirtyTwoBitWriteStoresWordAndLeavesNothingPending) {
    uint8_t buffer[12] = {};
    BitWriter writer;
    BitWriterInit(&writer, buffer, sizeof buffer);
    PutBits(&writer, 0x89ABCDEFu, 32);
    EXPECT_EQ(writer.pendingCount, 0);
    EXPECT_EQ(writer.pending, 0u);
    EXPECT_EQ(BitWriterPosition(&writer), 32u);
    EXPECT_EQ(LoadLe32(buffer), 0x89ABCDEFu);
    EXPECT_EQ(BitWriterFinish(&writer), 4u);  // nothing pending: no extra word
}

TEST(BitWriter, ReachingExactlyThirtyTwoPendingStoresTheWord) {
    uint8_t buffer[12] = {};
    BitWriter writer;
    BitWriterInit(&writer, buffer, sizeof buffer);
    // 21 + 11 bits fill exactly one word, which must be stored at once rather than held pending.
    PutBits(&writer, 0x1FFFFF, 21);
    PutBits(&writer, 0x5A5, 11);
    EXPECT_EQ(writer.pendingCount, 0);
    EXPECT_EQ(writer.pending, 0u);
    EXPECT_EQ(LoadLe32(buffer), 0x1FFFFFu | 0x5A5u << 21);
    // A 32-bit write across a word boundary splits its value.
    PutBits(&writer, 0x3, 2);
    PutBits(&writer, 0xF0000001u, 32);
    // The 2 pending bits and the low 30 bits of the value fill the second word, and the shift
    // drops the top 2 bits; those stay pending and are finished as a third word holding 3, for 12
    // bytes in all.
    EXPECT_EQ(LoadLe32(buffer + 4), 0x3u | 0xF0000001u << 2);
    EXPECT_EQ(writer.pendingCount, 2);
    EXPECT_EQ(writer.pending, 0xF0000001u >> 30);
    EXPECT_EQ(BitWriterFinish(&writer), 12u);
    EXPECT_EQ(LoadLe32(buffer + 8), 3u);
}

TEST(BitWriter, IgnoresValueBitsAboveTheCount) {
    uint8_t buffer[4] = {};
    BitWriter writer;
    BitWriterInit(&writer, buffer, sizeof buffer);
    // Count 4 keeps only 0xF of the all-ones value, and count 0 writes nothing.
    PutBits(&writer, 0xFFFFFFFFu, 4);
    PutBits(&writer, 0xFFFFFFFFu, 0);
    BitWriterFinish(&writer);
    EXPECT_EQ(LoadLe32(buffer), 0xFu);
}

TEST(BitWriter, NeverStoresPastItsBufferAndFlagsTheOverflow) {
    uint8_t buffer[12];
    memset(buffer, 0xEE, sizeof buffer);
    BitWriter writer;
    // The writer is told about only 8 of the 12 bytes; the third word would land in bytes 8 to 11,
    // which must keep 0xEE.
    BitWriterInit(&writer, buffer, 8);
    for (int i = 0; i < 3; ++i) {
        PutBits(&writer, 0, 32);
    }
    EXPECT_TRUE(writer.overflow);
    EXPECT_EQ(LoadLe32(buffer + 8), 0xEEEEEEEEu);
}

TEST(BitReader, ReadsBackRandomFieldsOfEveryWidth) {
    const WrittenFields w = WriteRandomFields(1234, 5000);
    size_t bits = 0;
    for (const Field &f : w.fields) {
        bits += static_cast<size_t>(f.count);
    }
    ASSERT_EQ(w.bits, bits);
    // Finishing rounds the bit count up to whole 32-bit words.
    EXPECT_EQ(w.bytes, (bits + 31) / 32 * 4);

    BitReader reader;
    BitReaderInit(&reader, w.buffer.data(), w.bytes);
    for (const Field &f : w.fields) {
        ASSERT_EQ(GetBits(&reader, f.count), f.value);
    }
    EXPECT_EQ(BitReaderPosition(&reader), bits);
    EXPECT_FALSE(reader.overrun);
}

TEST(BitReader, PastTheEndReadsZerosAndSetsTheStickyFlag) {
    // One full word and one byte of a partial word.
    const uint8_t data[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0x81};
    BitReader reader;
    BitReaderInit(&reader, data, sizeof data);
    EXPECT_EQ(GetBits(&reader, 32), 0xFFFFFFFFu);
    EXPECT_EQ(GetBits(&reader, 8), 0x81u);  // a last partial word is read
    EXPECT_FALSE(reader.overrun);
    EXPECT_EQ(GetBits(&reader, 32), 0u);
    EXPECT_TRUE(reader.overrun);
    EXPECT_EQ(GetBits(&reader, 1), 0u);
    EXPECT_TRUE(reader.overrun);
}

TEST(BitReader, FlagsAReadThatEndsOneBitPastTheBuffer) {
    const uint8_t data[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    BitReader reader;
    BitReaderInit(&reader, data, sizeof data);
    EXPECT_EQ(GetBits(&reader, 31), 0x7FFFFFFFu);
    EXPECT_FALSE(reader.overrun);
    // Bit 31 is 1 and bit 32 lies past the end, so the in-range bit comes back in the low place
    // with zero above it, and the read counts as an overrun.
    EXPECT_EQ(GetBits(&reader, 2), 1u);
    EXPECT_TRUE(reader.overrun);
}

TEST(BitReader, EmptyBufferReadsZeros) {
    BitReader reader;
    BitReaderInit(&reader, nullptr, 0);
    // A 0-bit read touches nothing and leaves overrun clear, even with no buffer at all.
    EXPECT_EQ(GetBits(&reader, 0), 0u);
    EXPECT_FALSE(reader.overrun);
    EXPECT_EQ(GetBits(&reader, 17), 0u);
    EXPECT_TRUE(reader.overrun);
}

// Fields [open, close) read through LocalBits, the rest through the reader:
// every value, and the reader's position and overrun flag at the close and at
// the end, as a reader alone gives them. The buffer is cut short of the
// fields so the later cases read past its end, inside the walk or after it.
TEST(LocalBits, ReadsAsTheReaderAndHandsBackItsPlace) {
    const WrittenFields w = WriteRandomFields(99, 400);
    const std::vector<Field> &fields = w.fields;
    const size_t written = w.bytes;
    // The cases are the whole walk, an empty range where LocalBits is never opened, a single field
    // and a middle stretch, plus buffers cut to half, 3 or 0 bytes, so that reads run past the end
    // inside the walk or after it.
    const struct {
        size_t open, close, bytes;
    } cases[] = {{0, 400, written},       {0, 0, written},         {37, 38, written}, {5, 250, written},
                 {100, 400, written / 2}, {300, 390, written / 2}, {0, 400, 3},       {1, 2, 0}};
    for (const auto &c : cases) {
        BitReader alone;
        BitReaderInit(&alone, w.buffer.data(), c.bytes);
        BitReader mixed;
        BitReaderInit(&mixed, w.buffer.data(), c.bytes);
        for (size_t i = 0; i < fields.size(); ++i) {
            // The plain reader reads every field first, so the value at open is already in
            // expected, and the later fields of the walk are read from alone alongside TakeBits.
            const uint32_t expected = GetBits(&alone, fields[i].count);
            if (i < c.open || i >= c.close) {
                ASSERT_EQ(GetBits(&mixed, fields[i].count), expected) << i;
                continue;
            }
            LocalBits bits = OpenLocalBits(mixed);
            for (; i < c.close; ++i) {
                ASSERT_EQ(TakeBits(&bits, fields[i].count), i == c.open ? expected : GetBits(&alone, fields[i].count))
                    << i;
            }
            // Step back so that the outer loop's increment lands on the field at close instead of
            // skipping it.
            --i;
            CloseLocalBits(bits, &mixed);
            ASSERT_EQ(BitReaderPosition(&mixed), BitReaderPosition(&alone)) << c.open << " " << c.close;
            ASSERT_EQ(mixed.overrun, alone.overrun) << c.open << " " << c.close;
        }
        EXPECT_EQ(BitReaderPosition(&mixed), BitReaderPosition(&alone));
        EXPECT_EQ(mixed.overrun, alone.overrun);
        // Every cut buffer is shorter than the written bytes, so reading all 400 fields runs past
        // its end.
        EXPECT_EQ(alone.overrun, c.bytes < written) << c.open << " " << c.close;
    }
}

TEST(CopyBits, PlacesAnyStringAtAnyOffset) {
    std::mt19937 rng(99);
    for (int round = 0; round < 200; ++round) {
        const std::vector<Field> source = RandomFields(rng, 1 + static_cast<int>(rng() % 20));
        std::vector<uint8_t> sourceBuffer(source.size() * 4 + 4);
        BitWriter sourceWriter;
        BitWriterInit(&sourceWriter, sourceBuffer.data(), sourceBuffer.size());
        for (const Field &f : source) {
            PutBits(&sourceWriter, f.value, f.count);
        }
        const size_t sourceBits = BitWriterPosition(&sourceWriter);
        const size_t sourceBytes = BitWriterFinish(&sourceWriter);

        // Room for the prefix word, the copied words and the marker bit.
        std::vector<uint8_t> out(sourceBuffer.size() + 8);
        BitWriter writer;
        BitWriterInit(&writer, out.data(), out.size());
        // A prefix of 0 to 31 bits puts the copy at any offset within a word, and the marker bit
        // written after it checks that the writer carries on from the right place.
        const int offset = static_cast<int>(rng() % 32);
        PutBits(&writer, 0x12345678u, offset);
        BitReader from;
        BitReaderInit(&from, sourceBuffer.data(), sourceBytes);
        CopyBits(&from, &writer, sourceBits);
        PutBits(&writer, 1, 1);
        EXPECT_EQ(BitWriterPosition(&writer), offset + sourceBits + 1);
        BitWriterFinish(&writer);

        BitReader check;
        BitReaderInit(&check, out.data(), out.size());
        // The mask is built in 64 bits, so an offset of 0 gives a mask of 0.
        EXPECT_EQ(GetBits(&check, offset), 0x12345678u & ((uint64_t{1} << offset) - 1));
        for (const Field &f : source) {
            ASSERT_EQ(GetBits(&check, f.count), f.value);
        }
        EXPECT_EQ(GetBits(&check, 1), 1u);
        // The copy reads only sourceBits, and these all lie within sourceBytes.
        EXPECT_FALSE(from.overrun);
    }
}

}  // namespace
