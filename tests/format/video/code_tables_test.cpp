// The prefix code tables: complete prefix codes in LSB-first order, lengths
// that never decrease, and their telling values.
#include <gtest/gtest.h>

#include "format/video/code_tables.h"

namespace {

TEST(CodeTables, EveryTableIsACompletePrefixCode) {
    for (int t = 0; t < kCodeTableCount; ++t) {
        uint32_t kraft = 0;  // in units of 2^-7
        for (int k = 0; k < kCodeSymbolCount; ++k) {
            const int length = kCodeLengths[t][k];
            ASSERT_GE(length, 1);
            ASSERT_LE(length, kLongestCode);
            ASSERT_LT(kCodeWords[t][k], 1u << length) << t << " " << k;
            if (k > 0) {
                EXPECT_GE(length, kCodeLengths[t][k - 1]) << t << " " << k;
            }
            kraft += 1u << (kLongestCode - length);
            for (int j = 0; j < kCodeSymbolCount; ++j) {
                const int shorter = kCodeLengths[t][j];
                if (j != k && shorter <= length) {
                    // Read LSB first, code j is a prefix of code k when the
                    // low bits of k's word equal j's word.
                    EXPECT_NE(kCodeWords[t][k] & ((1u << shorter) - 1), kCodeWords[t][j]) << t << " " << j << " " << k;
                }
            }
        }
        EXPECT_EQ(kraft, 1u << kLongestCode) << "table " << t;
    }
}

TEST(CodeTables, TellingValues) {
    for (int k = 0; k < kCodeSymbolCount; ++k) {
        EXPECT_EQ(kCodeLengths[0][k], 4);
        EXPECT_EQ(kCodeWords[0][k], k);
    }
    EXPECT_EQ(kCodeLengths[1][0], 1);
    EXPECT_EQ(kCodeWords[1][9], 19);
    EXPECT_EQ(kCodeWords[8][5], 43);
    EXPECT_EQ(kCodeLengths[13][8], 7);
    EXPECT_EQ(kCodeWords[14][7], 119);
    EXPECT_EQ(kCodeWords[15][15], 127);
}

}  // namespace
