// The table-driven symbol reads (one look at the next bits, consumed with a
// shift, the overrun flag left to the position) against a plain reader that
// matches the codes bit by bit with the shared GetBit.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "decoder/video/bit_peeking.h"
#include "decoder/video/prefix_decoding.h"

namespace {

int PlainSymbol(BitReader *reader, const SymbolCodes &codes) {
    uint32_t bits = 0;
    for (int length = 1; length <= kLongestCode; ++length) {
        bits |= GetBit(reader) << (length - 1);
        for (int symbol = 0; symbol < kCodeSymbolCount; ++symbol) {
            if (codes.length[symbol] == length && codes.word[symbol] == bits) {
                return symbol;
            }
        }
    }
    ADD_FAILURE() << "no code matched";
    return -1;
}

int32_t PlainSignedMagnitude(BitReader *reader, const SymbolCodes &codes) {
    const int32_t magnitude = PlainSymbol(reader, codes);
    return magnitude != 0 && GetBit(reader) != 0 ? -magnitude : magnitude;
}

SymbolCodes RandomCodes(std::mt19937 *rng) {
    uint8_t map[kCodeSymbolCount];
    std::iota(map, map + kCodeSymbolCount, 0);
    std::shuffle(map, map + kCodeSymbolCount, *rng);
    SymbolCodes codes;
    BuildSymbolCodes(static_cast<int>((*rng)() % kCodeTableCount), map, &codes);
    return codes;
}

// Random payloads of every length up to a few words, read to past their end
// so the zeros beyond it and the overrun flag are compared too.
TEST(PrefixDecoding, TableReadsMatchBitByBitReads) {
    std::mt19937 rng(2024);
    for (int trial = 0; trial < 3000; ++trial) {
        const SymbolCodes codes = RandomCodes(&rng);
        PrefixDecodeTable table;
        BuildPrefixDecodeTable(codes, &table);
        std::vector<uint8_t> payload(rng() % 24);
        for (uint8_t &byte : payload) {
            // Mostly zero bytes in some trials: long runs of the all-zero code.
            byte = trial % 3 == 0 ? static_cast<uint8_t>(rng() % 4 == 0 ? rng() : 0) : static_cast<uint8_t>(rng());
        }
        BitReader fast, plain;
        BitReaderInit(&fast, payload.data(), payload.size());
        BitReaderInit(&plain, payload.data(), payload.size());
        const bool signedReads = trial % 2 == 1;
        for (int n = 0; n < 40; ++n) {
            if (signedReads) {
                ASSERT_EQ(DecodeSignedMagnitude(&fast, table), PlainSignedMagnitude(&plain, codes))
                    << trial << " " << n;
            } else {
                ASSERT_EQ(DecodeSymbol(&fast, table), PlainSymbol(&plain, codes)) << trial << " " << n;
            }
            ASSERT_EQ(BitReaderPosition(&fast), BitReaderPosition(&plain)) << trial << " " << n;
            ASSERT_EQ(ReaderOverran(fast), plain.overrun) << trial << " " << n;
            // The shared reader carries on exactly where the table reads stopped.
            if (n % 7 == 6) {
                ASSERT_EQ(GetBits(&fast, 5), GetBits(&plain, 5)) << trial << " " << n;
            }
        }
    }
}

// The tables renamed from the per-code-table spread are the tables spread
// from the renamed codes, for every code table under the identity, the
// reversed and random maps.
TEST(PrefixDecoding, TablesFromMapsMatchTablesFromCodes) {
    std::mt19937 rng(28);
    for (int table = 0; table < kCodeTableCount; ++table) {
        uint8_t map[kCodeSymbolCount];
        std::iota(map, map + kCodeSymbolCount, 0);
        for (int trial = 0; trial < 12; ++trial) {
            if (trial == 1) {
                std::reverse(map, map + kCodeSymbolCount);
            } else if (trial > 1) {
                std::shuffle(map, map + kCodeSymbolCount, rng);
            }
            SymbolCodes codes;
            BuildSymbolCodes(table, map, &codes);
            PrefixDecodeTable expected, fromMap;
            BuildPrefixDecodeTable(codes, &expected);
            BuildPrefixDecodeTableFromMap(table, map, &fromMap);
            ASSERT_TRUE(std::equal(expected.symbol, expected.symbol + sizeof expected.symbol, fromMap.symbol))
                << table << " " << trial;
            ASSERT_TRUE(std::equal(expected.length, expected.length + sizeof expected.length, fromMap.length))
                << table << " " << trial;
        }
    }
}

}  // namespace
