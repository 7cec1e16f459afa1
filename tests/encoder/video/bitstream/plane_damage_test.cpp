// Robustness at both ends: the decoder on truncated, bit-flipped and
// padded payloads (an error code, never a read outside the payload or a
// write outside the plane), and the encoder on record sets that break the
// layout rules and on buffers that are too small.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "encoder/video/bitstream/plane_encoder.h"
#include "support/plane_test_support.h"

namespace {

struct Sample {
    TestPlane reference;
    EncodedPlane encoded;
};

std::vector<Sample> Samples() {
    std::vector<Sample> samples;
    std::mt19937 rng(21);
    const int sizes[][2] = {{24, 16}, {48, 40}, {72, 8}};
    for (const auto &size : sizes) {
        for (int i = 0; i < 3; ++i) {
            TestPlane reference = MixedContentPlane(size[0], size[1], rng);
            const TestPlane source = MixedContentPlane(size[0], size[1], rng);
            EncodedPlane encoded = Encode(RandomValidRecords(size[0], size[1], rng), reference, source);
            samples.push_back({reference, encoded});
        }
    }
    return samples;
}

TEST(PlaneDamage, EveryTruncationIsReported) {
    for (const Sample &sample : Samples()) {
        const std::vector<uint8_t> &payload = sample.encoded.payload;
        for (size_t length = 0; length < payload.size(); ++length) {
            // An exactly sized copy, so that a read past it would be caught
            // by the address sanitizer.
            const std::vector<uint8_t> cut(payload.begin(), payload.begin() + static_cast<ptrdiff_t>(length));
            const DecodedPlane decoded = Decode(cut.data(), cut.size(), sample.reference);
            ASSERT_EQ(decoded.result.status, PLANE_DECODE_TRUNCATED) << length;
            EXPECT_EQ(decoded.result.bytesConsumed, 0u);
        }
    }
}

TEST(PlaneDamage, FlippedBitsNeverEscapeTheBuffers) {
    std::mt19937 rng(22);
    int failures = 0, decodes = 0;
    for (const Sample &sample : Samples()) {
        for (int trial = 0; trial < 300; ++trial) {
            std::vector<uint8_t> damaged = sample.encoded.payload;
            for (int flips = 1 + trial % 4; flips > 0; --flips) {
                damaged[rng() % damaged.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
            }
            const DecodedPlane decoded = Decode(damaged.data(), damaged.size(), sample.reference);
            ++decodes;
            if (decoded.result.status != PLANE_DECODE_OK) {
                ++failures;
                EXPECT_EQ(decoded.result.bytesConsumed, 0u);
            } else {
                EXPECT_LE(decoded.result.bytesConsumed, damaged.size());
            }
        }
    }
    // Most damage is noticed (a flipped bit in a pixel value is not).
    EXPECT_GT(failures, decodes / 2);
}

TEST(PlaneDamage, TrailingBytesAreNotConsumed) {
    for (const Sample &sample : Samples()) {
        std::vector<uint8_t> longer = sample.encoded.payload;
        longer.insert(longer.end(), 12, 0xa5);
        const DecodedPlane decoded = Decode(longer.data(), longer.size(), sample.reference);
        ASSERT_EQ(decoded.result.status, PLANE_DECODE_OK);
        EXPECT_EQ(decoded.result.bytesConsumed, sample.encoded.returned);
    }
}

TEST(PlaneDamage, BadArguments) {
    const TestPlane plane(16, 16);
    std::vector<uint8_t> payload(64), work(PlaneDecoderWorkBytes(16)), out(256);
    EXPECT_EQ(DecodePlane(payload.data(), payload.size(), plane.samples.data(), 16, 16, out.data(), work.data(),
                          work.size() - 1, nullptr)
                  .status,
              PLANE_DECODE_BAD_ARGUMENTS);
    EXPECT_EQ(DecodePlane(payload.data(), payload.size(), plane.samples.data(), 12, 16, out.data(), work.data(),
                          work.size(), nullptr)
                  .status,
              PLANE_DECODE_BAD_ARGUMENTS);
    EXPECT_EQ(DecodePlane(payload.data(), payload.size(), plane.samples.data(), 16, 4, out.data(), work.data(),
                          work.size(), nullptr)
                  .status,
              PLANE_DECODE_BAD_ARGUMENTS);
    EXPECT_EQ(PlaneDecoderWorkBytes(4040), 0u);
}

// Records a careless analysis might leave: any type value, scaled records
// anywhere, offsets pointing out of the plane. The encoder still writes a
// payload our decoder follows to the same pixels.
TEST(PlaneRecords, RuleBreakingRecordsStillGiveADecodablePlane) {
    std::mt19937 rng(23);
    for (int trial = 0; trial < 60; ++trial) {
        const int width = 8 * (1 + static_cast<int>(rng() % 9)), height = 8 * (1 + static_cast<int>(rng() % 7));
        const TestPlane reference = MixedContentPlane(width, height, rng);
        const TestPlane source = MixedContentPlane(width, height, rng);
        std::vector<BlockRecord> records(static_cast<size_t>((width / 8) * (height / 8)), BlockRecord{});
        for (BlockRecord &record : records) {
            record.chosenType = rng() % 3 == 0 ? BLOCK_SCALED : static_cast<int32_t>(rng() % 20) - 2;
            record.chosenParam = static_cast<int32_t>(rng());
            record.motionX = static_cast<int8_t>(rng());
            record.motionY = static_cast<int8_t>(rng());
        }
        const EncodedPlane encoded = Encode(records, reference, source);
        ASSERT_GT(encoded.returned, 0u);
        const DecodedPlane decoded = Decode(encoded.payload.data(), encoded.payload.size(), reference);
        ASSERT_EQ(decoded.result.status, PLANE_DECODE_OK) << trial;
        EXPECT_EQ(decoded.result.bytesConsumed, encoded.returned);
        EXPECT_EQ(decoded.plane.samples, encoded.reconstruction.samples) << trial;
    }
}

TEST(PlaneRecords, BuffersTooSmallGiveZero) {
    std::mt19937 rng(24);
    const TestPlane reference = MixedContentPlane(48, 32, rng);
    const TestPlane source = MixedContentPlane(48, 32, rng);
    const std::vector<BlockRecord> records = RandomValidRecords(48, 32, rng);
    const EncodedPlane full = Encode(records, reference, source);
    ASSERT_GT(full.returned, 0u);
    std::vector<uint8_t> reconstruction(source.samples.size());
    std::vector<uint8_t> bigWork(1 << 20), bigOutput(1 << 16);
    // Exactly sized buffers: one byte short of the payload fails, the exact
    // length succeeds.
    std::vector<uint8_t> output(full.returned - 1);
    EXPECT_EQ(EncodePlane(output.data(), output.size(), bigWork.data(), bigWork.size(), records.data(),
                          reference.samples.data(), 48, 32, nullptr, source.samples.data(), reconstruction.data()),
              0u);
    output.resize(full.returned);
    EXPECT_EQ(EncodePlane(output.data(), output.size(), bigWork.data(), bigWork.size(), records.data(),
                          reference.samples.data(), 48, 32, nullptr, source.samples.data(), reconstruction.data()),
              full.returned);
    EXPECT_EQ(output, full.payload);
    // Work areas of every size up to enough: too small gives 0, never a
    // write outside the area; once large enough the payload is the same.
    bool succeeded = false;
    for (size_t workBytes = 0; workBytes <= 16384; workBytes += 52) {
        std::vector<uint8_t> work(workBytes);
        const size_t bytes =
            EncodePlane(bigOutput.data(), bigOutput.size(), work.data(), work.size(), records.data(),
                        reference.samples.data(), 48, 32, nullptr, source.samples.data(), reconstruction.data());
        if (bytes == 0) {
            EXPECT_FALSE(succeeded) << workBytes;
            continue;
        }
        succeeded = true;
        ASSERT_EQ(bytes, full.returned);
        EXPECT_TRUE(std::equal(full.payload.begin(), full.payload.end(), bigOutput.begin()));
    }
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(EncodePlane(bigOutput.data(), bigOutput.size(), bigWork.data(), bigWork.size(), records.data(),
                          reference.samples.data(), 44, 32, nullptr, source.samples.data(), reconstruction.data()),
              0u);
}

}  // namespace
