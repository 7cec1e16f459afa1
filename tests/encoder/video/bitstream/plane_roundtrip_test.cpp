// The decisive property of the plane bit stream: our decoder, given the
// payload and the previous decoded plane, reproduces EncodePlane's
// reconstruction bit for bit and consumes exactly the returned length, over
// chains of frames whose references are the previous reconstructions.
#include <gtest/gtest.h>

#include <random>

#include "support/plane_test_support.h"

namespace {

struct PlaneSize {
    int width;
    int height;
};

// Widths that are and are not multiples of 16, single-row planes, odd block
// row counts (scaled areas cannot reach the last row), one wide plane and
// one tall enough for several chunks in every stream.
const PlaneSize kSizes[] = {{8, 8},    {16, 16},   {24, 8},  {40, 24},   {64, 64},  {72, 40},
                            {104, 56}, {160, 120}, {328, 8}, {1000, 16}, {320, 240}};

// Encodes frames in a chain and checks every decode against the encoder.
void CheckChain(const PlaneSize &size, uint32_t seed, int frames, bool allowScaled, bool allowMotion) {
    std::mt19937 rng(seed);
    TestPlane encoderReference = MixedContentPlane(size.width, size.height, rng);
    TestPlane decoderReference = encoderReference;
    for (int frame = 0; frame < frames; ++frame) {
        const TestPlane source = MixedContentPlane(size.width, size.height, rng);
        const std::vector<BlockRecord> records =
            RandomValidRecords(size.width, size.height, rng, allowScaled, allowMotion);
        const EncodedPlane encoded = Encode(records, encoderReference, source);
        ASSERT_GT(encoded.returned, 0u);
        ASSERT_EQ(encoded.returned % 4, 0u);
        const DecodedPlane decoded = Decode(encoded.payload.data(), encoded.payload.size(), decoderReference);
        ASSERT_EQ(decoded.result.status, PLANE_DECODE_OK)
            << size.width << "x" << size.height << " seed " << seed << " frame " << frame;
        ASSERT_EQ(decoded.result.bytesConsumed, encoded.returned);
        ASSERT_EQ(decoded.plane.samples, encoded.reconstruction.samples)
            << size.width << "x" << size.height << " seed " << seed << " frame " << frame;
        encoderReference = encoded.reconstruction;
        decoderReference = decoded.plane;
    }
}

TEST(PlaneRoundTrip, DecoderEqualsReconstructionOverFrameChains) {
    uint32_t seed = 1;
    for (const PlaneSize &size : kSizes) {
        for (int trial = 0; trial < 6; ++trial) {
            CheckChain(size, seed++, 4, true, true);
        }
    }
}

TEST(PlaneRoundTrip, FamiliesAlone) {
    // Key-frame-like planes without motion, and planes without scaled areas.
    uint32_t seed = 1000;
    for (const PlaneSize &size : kSizes) {
        CheckChain(size, seed++, 2, true, false);
        CheckChain(size, seed++, 2, false, true);
    }
}

TEST(PlaneRoundTrip, EverySingleTypeAndSubType) {
    std::mt19937 rng(77);
    const TestPlane reference = MixedContentPlane(48, 32, rng);
    const TestPlane source = MixedContentPlane(48, 32, rng);
    for (int type = 0; type < kBlockTypeCount; ++type) {
        for (int32_t param : {0, 3, 0x0a1f, 0x7f, 0xff80}) {
            std::vector<BlockRecord> records = UniformRecords(48, 32, type, param);
            if (type == BLOCK_SCALED) {
                // Areas of every sub-type side by side.
                static const int kSubTypes[] = {BLOCK_RUN, BLOCK_INTRA, BLOCK_FILL};
                static const int kLowerSubTypes[] = {BLOCK_PATTERN, BLOCK_RAW, BLOCK_RUN};
                for (int area = 0; area < 3; ++area) {
                    records[static_cast<size_t>(2 * area + 1)].chosenType = kSubTypes[area];
                    records[static_cast<size_t>(12 + 2 * area + 1)].chosenType = kLowerSubTypes[area];
                }
            }
            for (BlockRecord &record : records) {
                record.motionX = 0;
                record.motionY = 0;
            }
            const EncodedPlane encoded = Encode(records, reference, source);
            const DecodedPlane decoded = Decode(encoded.payload.data(), encoded.payload.size(), reference);
            ASSERT_EQ(decoded.result.status, PLANE_DECODE_OK) << type << " " << param;
            EXPECT_EQ(decoded.result.bytesConsumed, encoded.returned);
            EXPECT_EQ(decoded.plane.samples, encoded.reconstruction.samples) << type << " " << param;
        }
    }
}

}  // namespace
