// Where chunks go in a plane payload, and the plane-level pinned cases:
// chunk emission rows, counts of 0 for unused streams, empty last chunks,
// scaled areas, the inter DC bound, and the cost samples fed to the model.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "dsp/block_scale.h"
#include "encoder/video/bitstream/plane_cost_model.h"
#include "support/plane_test_support.h"

namespace {

struct Chunk {
    int row;
    uint32_t count;
    bool operator==(const Chunk &other) const { return row == other.row && count == other.count; }
};

std::ostream &operator<<(std::ostream &out, const Chunk &chunk) {
    return out << "(row " << chunk.row << ", " << chunk.count << ")";
}

// The chunks of every stream, as the decoder read them.
struct TracedPlane {
    std::vector<Chunk> streams[kStreamCount];
    DecodedPlane decoded;
    EncodedPlane encoded;
};

TracedPlane EncodeAndTrace(const std::vector<BlockRecord> &records, const TestPlane &reference,
                           const TestPlane &source) {
    std::vector<PlaneChunkEvent> events(4096);
    PlaneChunkTrace trace{events.data(), events.size(), 0};
    TracedPlane traced{{}, {{}, TestPlane(8, 8)}, Encode(records, reference, source)};
    traced.decoded = Decode(traced.encoded.payload.data(), traced.encoded.payload.size(), reference, &trace);
    for (size_t i = 0; i < trace.count; ++i) {
        traced.streams[events[i].stream].push_back(Chunk{events[i].row, events[i].count});
    }
    return traced;
}

TEST(PlaneLayout, FirstChunkOf512AtRowZeroAndTheNextAtRow64) {
    // 64 pixels wide: 8 block types and (fill blocks) 8 colours per row.
    const TestPlane plane(64, 66 * 8, 17);
    const TracedPlane traced = EncodeAndTrace(UniformRecords(64, 66 * 8, BLOCK_FILL, 17), plane, plane);
    ASSERT_EQ(traced.decoded.result.status, PLANE_DECODE_OK);
    const std::vector<Chunk> expected = {{0, 512}, {64, 16}};
    EXPECT_EQ(traced.streams[STREAM_BLOCK_TYPES], expected);
    EXPECT_EQ(traced.streams[STREAM_COLORS], expected);
    // Unused streams say 0 at row 0 and nothing more.
    for (StreamId id : {STREAM_SUB_BLOCK_TYPES, STREAM_PATTERNS, STREAM_X_OFFSETS, STREAM_Y_OFFSETS, STREAM_INTRA_DC,
                        STREAM_INTER_DC, STREAM_RUNS}) {
        EXPECT_EQ(traced.streams[id], (std::vector<Chunk>{{0, 0}})) << id;
    }
}

TEST(PlaneLayout, ChunkClosedAtTheLastRowLeavesNoCountOfZero) {
    const TestPlane plane(64, 64 * 8, 17);
    const TracedPlane traced = EncodeAndTrace(UniformRecords(64, 64 * 8, BLOCK_SKIP, 0), plane, plane);
    ASSERT_EQ(traced.decoded.result.status, PLANE_DECODE_OK);
    EXPECT_EQ(traced.streams[STREAM_BLOCK_TYPES], (std::vector<Chunk>{{0, 512}}));
    // One row more: the empty last chunk is announced by a count of 0.
    const TestPlane taller(64, 65 * 8, 17);
    const TracedPlane more = EncodeAndTrace(UniformRecords(64, 65 * 8, BLOCK_SKIP, 0), taller, taller);
    EXPECT_EQ(more.streams[STREAM_BLOCK_TYPES], (std::vector<Chunk>{{0, 512}, {64, 8}}));
    const TestPlane tallest(64, 66 * 8, 17);
    const TracedPlane closes = EncodeAndTrace(UniformRecords(64, 66 * 8, BLOCK_SKIP, 0), tallest, tallest);
    EXPECT_EQ(closes.streams[STREAM_BLOCK_TYPES], (std::vector<Chunk>{{0, 512}, {64, 16}}));
}

TEST(PlaneLayout, CountOfZeroAfterTheLastValuesAreUsed) {
    // Motion only in the first block row of a four-row plane: the offset
    // chunk of 8 goes out at row 0, its closing 0 at row 1.
    std::mt19937 rng(4);
    const TestPlane reference = MixedContentPlane(64, 32, rng);
    std::vector<BlockRecord> records = UniformRecords(64, 32, BLOCK_SKIP, 0);
    for (int column = 0; column < 8; ++column) {
        records[static_cast<size_t>(column)].chosenType = BLOCK_MOTION;
        records[static_cast<size_t>(column)].motionY = 3;
    }
    const TracedPlane traced = EncodeAndTrace(records, reference, reference);
    ASSERT_EQ(traced.decoded.result.status, PLANE_DECODE_OK);
    EXPECT_EQ(traced.streams[STREAM_X_OFFSETS], (std::vector<Chunk>{{0, 8}, {1, 0}}));
    EXPECT_EQ(traced.streams[STREAM_BLOCK_TYPES], (std::vector<Chunk>{{0, 32}}));
}

TEST(PlaneLayout, ScaledFillAreaOfColour200) {
    const TestPlane source(16, 16, 90);
    std::vector<BlockRecord> records = UniformRecords(16, 16, BLOCK_SCALED, 200);
    records[1].chosenType = BLOCK_FILL;
    const TracedPlane traced = EncodeAndTrace(records, source, source);
    ASSERT_EQ(traced.decoded.result.status, PLANE_DECODE_OK);
    EXPECT_EQ(traced.encoded.reconstruction.samples, std::vector<uint8_t>(256, 200));
    EXPECT_EQ(traced.decoded.plane.samples, traced.encoded.reconstruction.samples);
    EXPECT_EQ(traced.streams[STREAM_BLOCK_TYPES], (std::vector<Chunk>{{0, 2}}));  // upper and lower half
    // Used up in row 0, so row 1 starts with their counts of 0.
    EXPECT_EQ(traced.streams[STREAM_SUB_BLOCK_TYPES], (std::vector<Chunk>{{0, 1}, {1, 0}}));
    EXPECT_EQ(traced.streams[STREAM_COLORS], (std::vector<Chunk>{{0, 1}, {1, 0}}));
}

TEST(PlaneLayout, ScaledAreasUseTheMiddleOfEachCell) {
    TestPlane source(16, 16, 0);
    source.at(0, 0) = 10;
    source.at(1, 0) = 200;
    source.at(0, 1) = 30;
    source.at(1, 1) = 40;
    uint8_t half[64];
    Downscale16To8(source.samples.data(), 16, half);
    EXPECT_EQ(half[0], 35);
    std::vector<BlockRecord> records = UniformRecords(16, 16, BLOCK_SCALED, 0);
    records[1].chosenType = BLOCK_RAW;
    const TracedPlane traced = EncodeAndTrace(records, source, source);
    ASSERT_EQ(traced.decoded.result.status, PLANE_DECODE_OK);
    for (int i : {0, 1, 16, 17}) {
        EXPECT_EQ(traced.decoded.plane.samples[static_cast<size_t>(i)], 35);
    }
    EXPECT_EQ(traced.streams[STREAM_COLORS], (std::vector<Chunk>{{0, 64}, {1, 0}}));
}

TEST(PlaneLayout, FlatDifferenceOfMinus128StaysInStep) {
    // Source 128 below the reference everywhere: at quantiser 0 the inter DC
    // would be -1024, which the stream cannot carry; it is held at -1023 and
    // the reconstruction follows the value written.
    const TestPlane reference(32, 16, 200);
    const TestPlane source(32, 16, 72);
    const TracedPlane traced = EncodeAndTrace(UniformRecords(32, 16, BLOCK_INTER, 0), reference, source);
    ASSERT_EQ(traced.decoded.result.status, PLANE_DECODE_OK);
    EXPECT_EQ(traced.decoded.result.bytesConsumed, traced.encoded.returned);
    EXPECT_EQ(traced.decoded.plane.samples, traced.encoded.reconstruction.samples);
    for (uint8_t sample : traced.decoded.plane.samples) {
        EXPECT_NEAR(sample, 72, 1);
    }
}

TEST(PlaneCostSamples, ItemsAndTheTenItemRule) {
    PlaneCostModel model;
    InitPlaneCostModel(&model);
    StreamTotals totals[kStreamCount] = {};
    totals[STREAM_BLOCK_TYPES] = {11, 40};
    totals[STREAM_SUB_BLOCK_TYPES] = {10, 30};  // too few: unchanged
    totals[STREAM_COLORS] = {300, 1500};
    totals[STREAM_PATTERNS] = {88, 600};  // 11 blocks
    totals[STREAM_X_OFFSETS] = {12, 50};
    totals[STREAM_Y_OFFSETS] = {12, 45};
    totals[STREAM_INTRA_DC] = {0, 0};
    totals[STREAM_INTER_DC] = {20, 99};
    totals[STREAM_RUNS] = {11, 33};
    FeedPlaneCostModel(&model, totals);
    EXPECT_EQ(model.blockTypeWindow.bits[0], 40u);
    EXPECT_EQ(model.blockTypeWindow.counts[0], 12u);
    EXPECT_EQ(model.subBlockTypeWindow.bits[0], 13u);
    EXPECT_EQ(model.subBlockTypeWindow.counts[0], 10u);
    EXPECT_EQ(model.colorBitSum, 1500u);
    EXPECT_EQ(model.colorCount, 301u);
    EXPECT_EQ(model.patternWindow.bits[0], 600u);
    EXPECT_EQ(model.patternWindow.counts[0], 12u);
    EXPECT_EQ(model.motionWindow.bits[0], 95u);
    EXPECT_EQ(model.motionWindow.counts[0], 13u);
    EXPECT_EQ(model.dcIntraWindow.bits[0], 94u);
    EXPECT_EQ(model.dcInterWindow.counts[0], 21u);
    EXPECT_EQ(model.runWindow.bits[0], 33u);
    EXPECT_EQ(model.blockTypeWindow.bits[1], 17u);  // older samples untouched
}

TEST(PlaneCostSamples, EncodePlaneFeedsItsStreams) {
    // Four raw blocks: 256 colours, 4 block types (too few to count).
    std::mt19937 rng(8);
    const TestPlane source = MixedContentPlane(16, 16, rng);
    PlaneCostModel model;
    InitPlaneCostModel(&model);
    const EncodedPlane encoded = Encode(UniformRecords(16, 16, BLOCK_RAW, 0), source, source, &model);
    ASSERT_GT(encoded.returned, 0u);
    EXPECT_EQ(model.colorCount, 257u);
    EXPECT_GT(model.colorBitSum, 256u * 2);
    EXPECT_LT(model.colorBitSum, 256u * 8 + 11);
    EXPECT_EQ(model.blockTypeWindow.bits[0], 17u);
    EXPECT_EQ(model.blockTypeWindow.counts[0], 10u);
}

}  // namespace
