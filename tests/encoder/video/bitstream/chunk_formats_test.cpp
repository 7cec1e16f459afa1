// Chunk formats of the value streams: the pinned examples bit for bit, and
// every format read back by our decoder (count field, body, totals).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "decoder/video/chunk_reading.h"
#include "encoder/video/bitstream/chunk_emission.h"
#include "encoder/video/bitstream/chunk_formats.h"
#include "format/video/repetition_coding.h"
#include "support/bit_strings.h"

namespace {

// Plane width given to every stream here; CountFieldBits and RowValueLimit both take it, so
// changing it changes the count field and the per-row limit each chunk is built with.
constexpr int kWidth = 640;

// One stream filled with values in a single chunk, in an arena of its own.
struct FilledStream {
    // Declared before arena and stream so it is constructed first: the constructor hands its
    // storage to the arena, and the stream's chunks live inside it, so it must outlive them.
    std::vector<uint8_t> area = std::vector<uint8_t>(1 << 18);
    ScratchArena arena;
    ValueStream stream;

    // No EndValueStreamRow call is made, and chunks close at row ends, so every appended value
    // stays in stream.first.
    FilledStream(StreamId id, const std::vector<int32_t> &values) {
        ScratchArenaInit(&arena, area.data(), area.size());
        InitValueStream(&stream, id, kWidth, &arena);
        for (int32_t v : values) {
            AppendValue(&stream, v);
        }
        FinishValueStream(&stream);
    }
};

// Every stream uses table 10 under a shuffled map, so codes differ from
// plain 4-bit values.
PlaneCodes TestCodes() {
    // A permutation of 0 to 15, so each symbol keeps a code of its own while the code for a value
    // is not its plain 4-bit binary.
    const uint8_t map[16] = {3, 0, 7, 12, 1, 15, 2, 4, 5, 6, 8, 9, 10, 11, 13, 14};
    SymbolCodes codes;
    BuildSymbolCodes(10, map, &codes);
    PlaneCodes plane;
    // Every single-table stream shares one code set, which is what lets Expect::Code write through
    // blockTypes for any of them.
    plane.blockTypes = plane.subBlockTypes = plane.colorLow = plane.patterns = codes;
    plane.xOffsets = plane.yOffsets = plane.runs = codes;
    // Each colour context gets a different table (context modulo the table count), so a high
    // nibble's code shows which context it was written in.
    for (int c = 0; c < kColorContexts; ++c) {
        BuildSymbolCodes(c % kCodeTableCount, map, &plane.colorHigh[c]);
    }
    // Fresh codes start in context 0; Body builds new codes on every call, so each chunk there
    // begins from context 0.
    plane.colorContext = 0;
    return plane;
}

std::vector<int> Body(StreamId id, const std::vector<int32_t> &values) {
    FilledStream filled(id, values);
    PlaneCodes codes = TestCodes();
    TestBitString bits;
    // Only the body of the single chunk is written, so the expected bits start with the chunk's
    // own fields, not a count.
    WriteChunkBody(filled.stream, filled.stream.first, &codes, &bits.writer);
    return bits.Finish();
}

// Expected bits, built field by field.
struct Expect {
    TestBitString bits;
    PlaneCodes codes = TestCodes();

    Expect &Bits(uint32_t value, int count) {
        PutBits(&bits.writer, value, count);
        return *this;
    }
    // Always codes through blockTypes, which matches every stream TestCodes set equal to it, but
    // not the per-context colorHigh tables.
    Expect &Code(int symbol) {
        PutSymbol(&bits.writer, codes.blockTypes, symbol);
        return *this;
    }
    std::vector<int> Done() { return bits.Finish(); }
};

TEST(ChunkFormats, BlockTypesHoldBackRepetitions) {
    // A zero first bit marks a chunk that is not all zeros; the 300-zero case below sets it to 1.
    EXPECT_EQ(Body(STREAM_BLOCK_TYPES, {0, 0, 0, 0, 0, 0, 5}),
              Expect().Bits(0, 1).Code(12).Code(0).Code(0).Code(5).Done());
    std::vector<int32_t> sevens(41, 7);
    EXPECT_EQ(Body(STREAM_BLOCK_TYPES, sevens),
              Expect().Bits(0, 1).Code(7).Code(15).Code(12).Code(7).Code(7).Code(7).Code(7).Done());
    // 32 copies are 12 + 12 + 4 + 4, not one 32.
    std::vector<int32_t> thirtyThree(33, 2);
    EXPECT_EQ(Body(STREAM_SUB_BLOCK_TYPES, thirtyThree),
              Expect().Bits(0, 1).Code(2).Code(14).Code(14).Code(12).Code(2).Code(2).Code(2).Code(2).Done());
    // However many zeros, an all-zero chunk costs five bits: the set flag and a 4-bit field.
    EXPECT_EQ(Body(STREAM_BLOCK_TYPES, std::vector<int32_t>(300, 0)), Expect().Bits(1, 1).Bits(0, 4).Done());
}

TEST(ChunkFormats, OffsetsAndRuns) {
    // Offsets go as a magnitude code followed, for non-zero values only, by a sign bit that is 1
    // for negative: -3 gives code 3 then 1, 15 gives code 15 then 0, and 0 gives no sign bit.
    EXPECT_EQ(Body(STREAM_X_OFFSETS, {-3, 0, 0}), Expect().Bits(0, 1).Code(3).Bits(1, 1).Code(0).Code(0).Done());
    EXPECT_EQ(Body(STREAM_Y_OFFSETS, {15, -15}), Expect().Bits(0, 1).Code(15).Bits(0, 1).Code(15).Bits(1, 1).Done());
    EXPECT_EQ(Body(STREAM_Y_OFFSETS, {0, 0}), Expect().Bits(1, 1).Bits(0, 4).Done());
    EXPECT_EQ(Body(STREAM_RUNS, {0, 15, 4}), Expect().Bits(0, 1).Code(0).Code(15).Code(4).Done());
    // Patterns have no leading flag and split each byte into nibbles, low first: 0x3c gives codes
    // 12 and 3, 0x01 gives 1 and 0.
    EXPECT_EQ(Body(STREAM_PATTERNS, {0x3c, 0x01}), Expect().Code(12).Code(3).Code(1).Code(0).Done());
}

TEST(ChunkFormats, DcChunks) {
    // The first inter value 0 goes in 10 bits with no sign bit, then a 4-bit field of 0 follows
    // for the two zero differences.
    EXPECT_EQ(Body(STREAM_INTER_DC, {0, 0, 0}), Expect().Bits(0, 10).Bits(0, 4).Done());
    // First value 100 in 11 bits, then a 4-bit field of 4, then the differences +4 and -8 each as
    // four magnitude bits and a sign bit that is 1 for negative.
    EXPECT_EQ(Body(STREAM_INTRA_DC, {100, 104, 96}),
              Expect().Bits(100, 11).Bits(4, 4).Bits(4, 4).Bits(0, 1).Bits(8, 4).Bits(1, 1).Done());
    // A negative first inter value adds a sign bit after its 10 magnitude bits; the zero
    // difference after it needs only the 4-bit field of 0.
    EXPECT_EQ(Body(STREAM_INTER_DC, {-1023, -1023}), Expect().Bits(1023, 10).Bits(1, 1).Bits(0, 4).Done());
    // Ten values: a group of 8 and a group of 1 after the first.
    EXPECT_EQ(Body(STREAM_INTRA_DC, {5, 5, 5, 5, 5, 5, 5, 5, 5, 6}),
              Expect().Bits(5, 11).Bits(0, 4).Bits(1, 4).Bits(1, 1).Bits(0, 1).Done());
}

TEST(ChunkFormats, ColoursCarryTheirContext) {
    // All alike: flag 1, then the colour as always (high nibble in context
    // 0, low nibble); the context becomes its high nibble.
    FilledStream alike(STREAM_COLORS, {0x5a, 0x5a, 0x5a});
    FilledStream mixed(STREAM_COLORS, {0x12, 0x5a});
    PlaneCodes codes = TestCodes();
    TestBitString bits;
    WriteChunkBody(alike.stream, alike.stream.first, &codes, &bits.writer);
    EXPECT_EQ(codes.colorContext, 5);
    // The mixed chunk begins in context 5 left by the first one, so 0x12's high nibble uses
    // colorHigh[5] and 0x5a's uses colorHigh[1], the context 0x12 set; its last colour leaves 5
    // again.
    WriteChunkBody(mixed.stream, mixed.stream.first, &codes, &bits.writer);
    EXPECT_EQ(codes.colorContext, 5);
    PlaneCodes expectCodes = TestCodes();
    TestBitString expect;
    PutBit(&expect.writer, 1);
    PutSymbol(&expect.writer, expectCodes.colorHigh[0], 5);
    PutSymbol(&expect.writer, expectCodes.colorLow, 0xa);
    PutBit(&expect.writer, 0);
    PutSymbol(&expect.writer, expectCodes.colorHigh[5], 1);
    PutSymbol(&expect.writer, expectCodes.colorLow, 2);
    PutSymbol(&expect.writer, expectCodes.colorHigh[1], 5);
    PutSymbol(&expect.writer, expectCodes.colorLow, 0xa);
    EXPECT_EQ(bits.Finish(), expect.Finish());
}

// Draws count values in each stream's range; sparse is chosen once per call, so the whole chunk is
// either mostly zero, narrow or slowly changing, or dense.
std::vector<int32_t> RandomValues(StreamId id, std::mt19937 &rng, size_t count) {
    std::vector<int32_t> values(count);
    const bool sparse = rng() % 2 == 0;
    int32_t walk = 1000;
    for (int32_t &v : values) {
        switch (id) {
        case STREAM_BLOCK_TYPES:
        case STREAM_SUB_BLOCK_TYPES:
            v = sparse ? (rng() % 8 == 0 ? static_cast<int32_t>(rng() % 10) : 0) : static_cast<int32_t>(rng() % 10);
            break;
        case STREAM_COLORS:
        case STREAM_PATTERNS: v = static_cast<int32_t>(sparse ? rng() % 3 + 100 : rng() % 256); break;
        case STREAM_X_OFFSETS:
        case STREAM_Y_OFFSETS: v = sparse ? 0 : static_cast<int32_t>(rng() % 31) - 15; break;
        case STREAM_INTRA_DC:
            // Sparse intra DC walks by at most 200 per step, clamped to 0..2047, giving small
            // differences; dense values span all of 0..2047.
            walk = std::max(0, std::min(2047, walk + static_cast<int32_t>(rng() % 401) - 200));
            v = sparse ? walk : static_cast<int32_t>(rng() % 2048);
            break;
        // rng() % 2047 gives 0..2046, so inter DC spans -1023..1023.
        case STREAM_INTER_DC: v = sparse ? 0 : static_cast<int32_t>(rng() % 2047) - 1023; break;
        case STREAM_RUNS: v = sparse ? 0 : static_cast<int32_t>(rng() % 16); break;
        }
    }
    return values;
}

// Builds decoder tables from the encoder's codes and resets the decoder's colour context to 0,
// matching TestCodes, so both sides start in step.
std::vector<PrefixDecodeTable> DecodeTablesOf(const PlaneCodes &codes, PlaneDecodeTables *tables) {
    BuildPrefixDecodeTable(codes.blockTypes, &tables->blockTypes);
    BuildPrefixDecodeTable(codes.subBlockTypes, &tables->subBlockTypes);
    for (int c = 0; c < kColorContexts; ++c) {
        BuildPrefixDecodeTable(codes.colorHigh[c], &tables->colorHigh[c]);
    }
    BuildPrefixDecodeTable(codes.colorLow, &tables->colorLow);
    BuildPrefixDecodeTable(codes.patterns, &tables->patterns);
    BuildPrefixDecodeTable(codes.xOffsets, &tables->xOffsets);
    BuildPrefixDecodeTable(codes.yOffsets, &tables->yOffsets);
    BuildPrefixDecodeTable(codes.runs, &tables->runs);
    tables->colorContext = 0;
    return {};
}

TEST(ChunkFormats, EveryFormatReadsBack) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 300; ++trial) {
        const StreamId id = static_cast<StreamId>(trial % kStreamCount);
        // At most what one chunk holds: 511 plus one row's worth.
        const uint32_t most = kChunkCloseCount - 1 + RowValueLimit(id, kWidth);
        // 1 + rng() % most gives between 1 and most values, never an empty chunk.
        const std::vector<int32_t> values = RandomValues(id, rng, 1 + rng() % most);
        FilledStream filled(id, values);
        PlaneCodes codes = TestCodes();
        std::vector<uint8_t> payload(1 << 16);
        BitWriter writer;
        BitWriterInit(&writer, payload.data(), payload.size());
        ServeStreamAtRowStart(&filled.stream, &codes, &writer);
        // Position taken before BitWriterFinish, so the bit total compared below excludes anything
        // Finish appends.
        const size_t written = BitWriterPosition(&writer);
        BitWriterFinish(&writer);
        ASSERT_FALSE(writer.overflow);
        // The stream's emission totals must match what reached the writer: every value and exactly
        // the bits written.
        EXPECT_EQ(filled.stream.emitted.values, values.size());
        EXPECT_EQ(filled.stream.emitted.bits, written);
        EXPECT_EQ(filled.stream.remaining, values.size());

        PlaneDecodeTables tables;
        DecodeTablesOf(codes, &tables);
        std::vector<int32_t> decoded(1u << 15);
        // The decoder is given the encoder's count width, so it reads the same count field.
        DecodedStream stream{id, filled.stream.countBits, decoded.data(), 0, 0, false};
        BitReader reader;
        BitReaderInit(&reader, payload.data(), payload.size());
        // Reading must end exactly where writing did and leave the colour context where the
        // encoder left it, since later chunks continue from that context.
        ASSERT_TRUE(ReadDueChunk(&reader, &stream, &tables));
        EXPECT_EQ(BitReaderPosition(&reader), written);
        ASSERT_EQ(stream.count, values.size());
        EXPECT_EQ(std::vector<int32_t>(decoded.begin(), decoded.begin() + static_cast<ptrdiff_t>(values.size())),
                  values)
            << "stream " << id;
        EXPECT_EQ(tables.colorContext, codes.colorContext);
    }
}

TEST(ChunkFormats, GarbageStaysInsideTheValueBuffer) {
    std::mt19937 rng(12);
    PlaneDecodeTables tables;
    DecodeTablesOf(TestCodes(), &tables);
    for (int trial = 0; trial < 2000; ++trial) {
        const StreamId id = static_cast<StreamId>(trial % kStreamCount);
        GarbageInput input(rng);
        const int countBits = CountFieldBits(id, kWidth);
        // Sized to the largest count a countBits-wide field can state; whatever garbage says, the
        // decoded count must stay within it.
        std::vector<int32_t> values((1u << countBits) - 1);
        DecodedStream stream{id, countBits, values.data(), 0, 0, false};
        ReadDueChunk(&input.reader, &stream, &tables);
        EXPECT_LE(stream.count, values.size());
        EXPECT_TRUE(input.OverrunIsExact());
    }
}

TEST(ValueStreams, CountFieldWidthsOfA640PixelPlane) {
    const int expected[kStreamCount] = {10, 10, 13, 11, 10, 10, 10, 10, 13};
    for (int id = 0; id < kStreamCount; ++id) {
        EXPECT_EQ(CountFieldBits(static_cast<StreamId>(id), 640), expected[id]) << id;
    }
    EXPECT_EQ(CountFieldBits(STREAM_COLORS, 4032), 15);
    EXPECT_EQ(CountFieldBits(STREAM_SUB_BLOCK_TYPES, 24), 10);  // 511 + 1
    EXPECT_EQ(CountFieldBits(STREAM_SUB_BLOCK_TYPES, 8), 9);    // no area fits
}

TEST(ValueStreams, ChunksCloseAtTheFirstRowEndWith512Values) {
    std::vector<uint8_t> area(1 << 16);
    ScratchArena arena;
    ScratchArenaInit(&arena, area.data(), area.size());
    ValueStream stream;
    ASSERT_TRUE(InitValueStream(&stream, STREAM_X_OFFSETS, 64, &arena));
    // 64 wide with 8 values a row: 130 rows give 1040 values, a chunk closes at the row end
    // reaching 512 (every 64 rows), leaving 1040 - 1024 = 16.
    for (int row = 0; row < 130; ++row) {
        for (int column = 0; column < 8; ++column) {
            AppendValue(&stream, (row + column) % 31 - 15);
        }
        ASSERT_TRUE(EndValueStreamRow(&stream, &arena));
    }
    FinishValueStream(&stream);
    std::vector<uint32_t> counts;
    for (const StreamChunk *chunk = stream.first; chunk != nullptr; chunk = chunk->next) {
        counts.push_back(chunk->count);
    }
    EXPECT_EQ(counts, (std::vector<uint32_t>{512, 512, 16}));
    // The second chunk opens at row 64, column 0, whose value is 64 % 31 - 15 = -13.
    ChunkValueReader values = OpenChunkValues(stream, stream.first->next);
    EXPECT_EQ(NextChunkValue(&values), (64 + 0) % 31 - 15);  // wraps through the bias
}

TEST(ValueStreams, ArenaThatIsTooSmallFailsCleanly) {
    std::vector<uint8_t> area(64);
    ScratchArena arena;
    ScratchArenaInit(&arena, area.data(), area.size());
    ValueStream stream;
    // A 64-byte arena cannot hold a 640-wide colour stream: init must report failure and mark the
    // arena exhausted.
    EXPECT_FALSE(InitValueStream(&stream, STREAM_COLORS, 640, &arena));
    EXPECT_TRUE(arena.exhausted);
}

}  // namespace
