// Helpers of the plane coding tests: planes with mixed content, random valid
// block records, and encode/decode calls with buffers that are large enough.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "decoder/video/plane_decoder.h"
#include "encoder/video/bitstream/block_record.h"
#include "encoder/video/bitstream/plane_cost_model.h"

struct TestPlane {
    int width;
    int height;
    std::vector<uint8_t> samples;

    TestPlane(int w, int h, uint8_t value = 0) : width(w), height(h), samples(static_cast<size_t>(w * h), value) {}
    uint8_t &at(int x, int y) { return samples[static_cast<size_t>(y * width + x)]; }
};

// Gradients, flat patches, edges and noise, so that every block type has
// something to do.
TestPlane MixedContentPlane(int width, int height, std::mt19937 &rng);

// Records that follow every rule of the format: scaled areas on even rows
// and columns with one of the five sub-types, motion offsets in -15..15
// that keep the block inside the plane. allowScaled and allowMotion select
// the families.
std::vector<BlockRecord> RandomValidRecords(int width, int height, std::mt19937 &rng, bool allowScaled = true,
                                            bool allowMotion = true);

// Every slot of one type and parameter (no motion).
std::vector<BlockRecord> UniformRecords(int width, int height, int type, int32_t param);

struct EncodedPlane {
    std::vector<uint8_t> payload;  // exactly the returned length
    TestPlane reconstruction;
    size_t returned;
};

EncodedPlane Encode(const std::vector<BlockRecord> &records, const TestPlane &reference, const TestPlane &source,
                    PlaneCostModel *model = nullptr);

struct DecodedPlane {
    PlaneDecodeResult result;
    TestPlane plane;
};

DecodedPlane Decode(const uint8_t *payload, size_t bytes, const TestPlane &reference, PlaneChunkTrace *trace = nullptr);
