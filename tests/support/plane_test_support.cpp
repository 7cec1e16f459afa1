/*
 * Helpers for the plane coding tests. MixedContentPlane fills tiles of 24 by 16 samples with flat,
 * gradient, checkered or noisy content. RandomValidRecords picks a record for each whole 8 by 8
 * block. Encode and Decode call EncodePlane and DecodePlane with buffers sized from the plane.
 * Every random choice comes from the caller's generator, so one seed replays the same test.
 */
#include "support/plane_test_support.h"

#include "encoder/video/bitstream/plane_encoder.h"

namespace {

// Both ends are included: low -3 and high 3 map rng() % 7 onto -3..3. high must not be below low.
int RandomIn(std::mt19937 &rng, int low, int high) {
    return low + static_cast<int>(rng() % static_cast<uint32_t>(high - low + 1));
}

int32_t RandomParam(std::mt19937 &rng, int type) {
    switch (type) {
    // Bits 0 to 5 hold 0..63 and bits 8 to 11 hold 0..15: draws 70 and 20 give 6 | 4 << 8 = 1030.
    case BLOCK_RUN: return static_cast<int32_t>(rng() % 64 | (rng() % 16) << 8);
    case BLOCK_RESIDUE: return RandomIn(rng, 0, 127);
    case BLOCK_INTRA:
    case BLOCK_INTER: return RandomIn(rng, 0, 15);
    case BLOCK_FILL: return RandomIn(rng, 0, 255);
    case BLOCK_PATTERN: return static_cast<int32_t>(rng() & 0xffff);
    default: return 0;
    }
}

void SetMotion(BlockRecord *record, std::mt19937 &rng, int x, int y, int width, int height) {
    // The offset keeps the moved 8 by 8 block inside the plane and within 15 either way. At x 8 in
    // a plane 32 wide the range is -8..15; at x 24 it is -15..0.
    const int lowX = x > 15 ? -15 : -x, highX = width - 8 - x < 15 ? width - 8 - x : 15;
    const int lowY = y > 15 ? -15 : -y, highY = height - 8 - y < 15 ? height - 8 - y : 15;
    record->motionX = static_cast<int8_t>(RandomIn(rng, lowX, highX));
    record->motionY = static_cast<int8_t>(RandomIn(rng, lowY, highY));
}

}  // namespace

TestPlane MixedContentPlane(int width, int height, std::mt19937 &rng) {
    TestPlane plane(width, height);
    const int base = RandomIn(rng, 0, 255);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Tiles cycle diagonally: 0 stays flat at base, 1 is a ramp, 2 is a checkerboard of 4
            // by 4 squares, and 3 is noise. The cast to uint8_t wraps values above 255, so ramps
            // repeat like a saw.
            const int region = (x / 24 + y / 16) % 4;
            int value = base;
            if (region == 1) {
                value = base + 3 * x + 2 * y;
            } else if (region == 2) {
                value = ((x / 4 + y / 4) % 2) != 0 ? 30 : 220;
            } else if (region == 3) {
                value = static_cast<int>(rng() & 0xff);
            }
            // Adds 0 to 4 of noise to every tile kind, so no tile is exactly flat.
            plane.at(x, y) = static_cast<uint8_t>(value + static_cast<int>(rng() % 5));
        }
    }
    return plane;
}

std::vector<BlockRecord> RandomValidRecords(int width, int height, std::mt19937 &rng, bool allowScaled,
                                            bool allowMotion) {
    static const int kFullTypes[] = {BLOCK_SKIP, BLOCK_MOTION, BLOCK_RUN,     BLOCK_RESIDUE, BLOCK_INTRA,
                                     BLOCK_FILL, BLOCK_INTER,  BLOCK_PATTERN, BLOCK_RAW};
    static const int kSubTypes[] = {BLOCK_RUN, BLOCK_INTRA, BLOCK_FILL, BLOCK_PATTERN, BLOCK_RAW};
    // Integer division: a partial block at the right or bottom edge gets no record.
    const int columns = width / 8, rows = height / 8;
    std::vector<BlockRecord> records(static_cast<size_t>(columns * rows), BlockRecord{});
    std::vector<bool> taken(records.size(), false);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const size_t index = static_cast<size_t>(row * columns + column);
            if (taken[index]) {
                continue;
            }
            BlockRecord &record = records[index];
            // A scaled area needs an even row and column and a whole 2 by 2 group inside the grid.
            // It is chosen one time in four.
            const bool canScale = row % 2 == 0 && column % 2 == 0 && column + 1 < columns && row + 1 < rows;
            if (allowScaled && canScale && rng() % 4 == 0) {
                const int subType = kSubTypes[rng() % 5];
                // The leading record carries BLOCK_SCALED and the sub type's parameter, and its
                // right neighbour holds the sub type. The two records below are BLOCK_SCALED. All
                // three are marked taken so the loop skips them, and none of them gets motion.
                record.chosenType = BLOCK_SCALED;
                record.chosenParam = RandomParam(rng, subType);
                records[index + 1].chosenType = subType;
                records[index + static_cast<size_t>(columns)].chosenType = BLOCK_SCALED;
                records[index + static_cast<size_t>(columns) + 1].chosenType = BLOCK_SCALED;
                taken[index + 1] = taken[index + static_cast<size_t>(columns)] =
                    taken[index + static_cast<size_t>(columns) + 1] = true;
                continue;
            }
            int type = kFullTypes[rng() % 9];
            // Without motion, types that read the reference (MOTION, RESIDUE and INTER) are drawn
            // again until another comes up. Six others remain, so the loop ends.
            while (!allowMotion && (type == BLOCK_MOTION || type == BLOCK_RESIDUE || type == BLOCK_INTER)) {
                type = kFullTypes[rng() % 9];
            }
            record.chosenType = type;
            record.chosenParam = RandomParam(rng, type);
            // Every full-size record gets an offset, whatever its type.
            SetMotion(&record, rng, column * 8, row * 8, width, height);
        }
    }
    return records;
}

// Builds one copy of the same record for every whole 8 by 8 block, each with zero motion.
std::vector<BlockRecord> UniformRecords(int width, int height, int type, int32_t param) {
    BlockRecord record{};
    record.chosenType = type;
    record.chosenParam = param;
    return std::vector<BlockRecord>(static_cast<size_t>((width / 8) * (height / 8)), record);
}

EncodedPlane Encode(const std::vector<BlockRecord> &records, const TestPlane &reference, const TestPlane &source,
                    PlaneCostModel *model) {
    const size_t samples = source.samples.size();
    // Output allows 4 bytes per sample plus 64 KiB, and work 8 bytes per sample plus 1 MiB. The
    // payload is then cut to the returned length.
    std::vector<uint8_t> output(samples * 4 + 65536);
    std::vector<uint8_t> work(samples * 8 + (1 << 20));
    EncodedPlane encoded{{}, TestPlane(source.width, source.height), 0};
    encoded.returned =
        EncodePlane(output.data(), output.size(), work.data(), work.size(), records.data(), reference.samples.data(),
                    source.width, source.height, model, source.samples.data(), encoded.reconstruction.samples.data());
    encoded.payload.assign(output.begin(), output.begin() + static_cast<ptrdiff_t>(encoded.returned));
    return encoded;
}

DecodedPlane Decode(const uint8_t *payload, size_t bytes, const TestPlane &reference, PlaneChunkTrace *trace) {
    std::vector<uint8_t> work(PlaneDecoderWorkBytes(reference.width));
    // The plane starts at zero, so samples the decoder never writes read as 0. Work is sized by
    // PlaneDecoderWorkBytes for the width.
    DecodedPlane decoded{{}, TestPlane(reference.width, reference.height, 0)};
    decoded.result = DecodePlane(payload, bytes, reference.samples.data(), reference.width, reference.height,
                                 decoded.plane.samples.data(), work.data(), work.size(), trace);
    return decoded;
}
