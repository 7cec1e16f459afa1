// Choice of code tables: the exact comparison prices and tie-breaks, the
// header bits, and the header read back by our decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "decoder/video/code_table_header.h"
#include "encoder/video/bitstream/code_table_choice.h"
#include "support/bit_strings.h"

namespace {

// With nothing to code, table 0 wins and the header is just its 4-bit index; table 0 gives every
// symbol its plain 4-bit value.
TEST(CodeTableChoice, EmptyHistogramTakesTableZeroWithOnlyItsIndex) {
    const uint32_t histogram[16] = {};
    TestBitString bits;
    SymbolCodes codes;
    ChooseCodeTable(histogram, &bits.writer, &codes);
    EXPECT_EQ(bits.Finish(), (std::vector<int>{0, 0, 0, 0}));
    for (int s = 0; s < 16; ++s) {
        EXPECT_EQ(codes.length[s], 4);
        EXPECT_EQ(codes.word[s], s);
    }
}

TEST(CodeTableChoice, OneSymbolHundredTimes) {
    uint32_t histogram[16] = {};
    histogram[3] = 100;
    // Table 0 spends 4 bits a symbol: 100 x 4 = 400.
    EXPECT_EQ(PriceCodeTable(0, histogram).cost, 400u);
    const CodeTableChoice one = PriceCodeTable(1, histogram);
    // Symbol 3 gets a 1-bit code, so the data is 100 bits; the header after the index is 8 bits
    // (flag, 3-bit L, 4-bit symbol), and the price counts it less one: 100 + 8 - 1 = 107.
    EXPECT_EQ(one.cost, 107u);
    EXPECT_EQ(one.description, MAP_EXPLICIT);
    EXPECT_EQ(one.listLast, 0);
    // Describing the same table by merge order instead costs 12 bits more.
    EXPECT_EQ(PriceMapDescription(1, MAP_MERGE, histogram).cost, 119u);
    for (int t : {7, 8, 9, 11, 13, 14}) {
        EXPECT_EQ(PriceCodeTable(t, histogram).cost, 107u) << t;
    }
    // Several tables tie at 107; the lowest index, 1, is the one chosen.
    EXPECT_EQ(PlanCodeTable(histogram).table, 1);

    TestBitString bits;
    SymbolCodes codes;
    ChooseCodeTable(histogram, &bits.writer, &codes);
    // Index 1, explicit list, L = 0, symbol 3 (all fields LSB first).
    EXPECT_EQ(bits.Finish(), (std::vector<int>{1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(codes.length[3], 1);
    EXPECT_EQ(codes.length[0], 4);
}

std::vector<uint32_t> SkewedHistogram(std::mt19937 &rng) {
    std::vector<uint32_t> histogram(16);
    // Four shapes cover flat small counts, a few large counts among zeros, counts halving as the
    // symbol rises, and scattered single counts.
    const int shape = static_cast<int>(rng() % 4);
    for (int s = 0; s < 16; ++s) {
        switch (shape) {
        case 0: histogram[static_cast<size_t>(s)] = rng() % 50; break;
        case 1: histogram[static_cast<size_t>(s)] = (rng() % 3 == 0) ? rng() % 1000 : 0; break;
        case 2: histogram[static_cast<size_t>(s)] = 4000u >> (s + static_cast<int>(rng() % 3)); break;
        default: histogram[static_cast<size_t>(s)] = rng() % 4 == 0 ? 1 : 0; break;
        }
    }
    return histogram;
}

// The price compared is the data bits plus the header less one bit (less
// the 4-bit index); the chosen table is no dearer than any other.
TEST(CodeTableChoice, PriceMatchesTheWrittenHeaderAndCodes) {
    std::mt19937 rng(5);
    for (int trial = 0; trial < 400; ++trial) {
        const std::vector<uint32_t> histogram = SkewedHistogram(rng);
        const CodeTableChoice choice = PlanCodeTable(histogram.data());
        for (int t = 0; t < kCodeTableCount; ++t) {
            const uint64_t cost = PriceCodeTable(t, histogram.data()).cost;
            // The chosen price is the minimum, and on a tie the chosen index is the lowest.
            EXPECT_TRUE(choice.cost < cost || (choice.cost == cost && choice.table <= t));
        }
        TestBitString bits;
        SymbolCodes codes;
        ChooseCodeTable(histogram.data(), &bits.writer, &codes);
        uint64_t data = 0;
        for (int s = 0; s < 16; ++s) {
            data += uint64_t{codes.length[s]} * histogram[static_cast<size_t>(s)];
        }
        // Header bits after the 4-bit index; table 0 writes nothing more, so its price is the data
        // alone.
        const uint64_t header = bits.Bits() - 4;
        EXPECT_EQ(choice.cost, data + (choice.table == 0 ? 0 : header - 1)) << trial;
    }
}

TEST(CodeTableChoice, HeadersReadBackToTheSameCodes) {
    std::mt19937 rng(6);
    for (int trial = 0; trial < 400; ++trial) {
        const std::vector<uint32_t> histogram = SkewedHistogram(rng);
        TestBitString bits;
        SymbolCodes written;
        ChooseCodeTable(histogram.data(), &bits.writer, &written);
        PutBits(&bits.writer, 0x5a, 8);  // what follows must stay unread
        // Flush counts the 8 trailing bits too; subtracting them leaves the header length the
        // reader must stop at.
        const size_t length = bits.Flush() - 8;
        BitReader reader;
        BitReaderInit(&reader, bits.buffer, sizeof bits.buffer);
        SymbolCodes read;
        ASSERT_TRUE(ReadCodeTableHeader(&reader, &read));
        EXPECT_EQ(BitReaderPosition(&reader), length);
        for (int s = 0; s < 16; ++s) {
            EXPECT_EQ(read.length[s], written.length[s]);
            EXPECT_EQ(read.word[s], written.word[s]);
        }
    }
}

// At full depth the merge order gives every symbol the length of its rank;
// with counts this large a shallower depth wins only with the same data.
TEST(CodeTableChoice, FullMergeGivesRankLengths) {
    uint32_t histogram[16] = {5, 90, 0, 7, 7, 300, 1, 0, 12, 12, 12, 40, 3, 0, 0, 2};
    for (uint32_t &count : histogram) {
        count *= 1000;
    }
    for (int t = 1; t < kCodeTableCount; ++t) {
        // merge.map[k] names the symbol given the k-th length of table t.
        const CodeTableChoice merge = PriceMapDescription(t, MAP_MERGE, histogram);
        uint32_t sorted[16];
        std::copy(histogram, histogram + 16, sorted);
        // Counts sorted from largest down, pairing the largest count with the first length of the
        // table.
        std::stable_sort(sorted, sorted + 16, [](uint32_t a, uint32_t b) { return a > b; });
        uint64_t rankData = 0;
        for (int k = 0; k < 16; ++k) {
            rankData += uint64_t{kCodeLengths[t][k]} * sorted[k];
        }
        uint64_t mergeData = 0;
        for (int k = 0; k < 16; ++k) {
            mergeData += uint64_t{kCodeLengths[t][k]} * histogram[merge.map[k]];
        }
        // Equal totals mean the merge gives each length to a symbol of the matching rank.
        EXPECT_EQ(mergeData, rankData) << t;
    }
}

TEST(CodeTableChoice, ExplicitListWithARepeatedSymbolIsRejected) {
    TestBitString bits;
    // Index 2, a flag bit of 1, a 3-bit field of 1, then symbol 9 twice: the reader must refuse a
    // header whose list repeats a symbol.
    PutBits(&bits.writer, 2, 4);
    PutBit(&bits.writer, 1);
    PutBits(&bits.writer, 1, 3);
    PutBits(&bits.writer, 9, 4);
    PutBits(&bits.writer, 9, 4);
    bits.Flush();
    BitReader reader;
    BitReaderInit(&reader, bits.buffer, sizeof bits.buffer);
    SymbolCodes codes;
    EXPECT_FALSE(ReadCodeTableHeader(&reader, &codes));
}

}  // namespace
