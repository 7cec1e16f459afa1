// Speed of the plane encoder and of our plane decoder on a 640x480 plane
// whose blocks use every type (scaled areas included), against a reference
// that differs by a small motion and noise; and of the block coding steps
// within them that are not kernels of the table (quarv_dsp_check --bench
// times those), on fixed pseudo-random blocks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "decoder/video/plane_decoder.h"
#include "encoder/video/bitstream/block_record.h"
#include "encoder/video/bitstream/forward_transform.h"
#include "encoder/video/bitstream/plane_encoder.h"
#include "encoder/video/bitstream/quantise.h"
#include "format/bits/bit_reader.h"
#include "format/bits/bit_writer.h"
#include "format/video/coefficient_coder.h"
#include "format/video/residue_coder.h"

namespace {

// At 640x480 there are 80 columns and 60 rows of 8x8 blocks, both even, so the 2x2 groups of
// MixedRecords cover every block.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// EncodePlane fills output, work and reconstruction; output and work get two bytes per pixel.
// payloadBytes is the length from the first encode, and BM_DecodePlane requires its decoded plane
// to match reconstruction byte for byte.
struct PlaneFixture {
    std::vector<uint8_t> reference;
    std::vector<uint8_t> source;
    std::vector<BlockRecord> records;
    std::vector<uint8_t> output;
    std::vector<uint8_t> work;
    std::vector<uint8_t> reconstruction;
    size_t payloadBytes;
};

// Gradients with noise and a few sharp edges; the reference is the same
// scene moved by (2, 1).
uint8_t Scene(int x, int y, std::mt19937 &rng) {
    // This marks cells 40 wide and 30 high in diagonal bands. For example, (0,0) gives 0 % 3 == 0
    // and an edge of 60, while (40,0) gives 1 and no edge.
    const int edge = ((x / 40 + y / 30) % 3 == 0) ? 60 : 0;
    // The sum can reach 60 + 127 + 119 + 60 + 6 = 372, and the cast wraps anything above 255
    // modulo 256. Each call draws from rng, so the noise differs between source and reference.
    return static_cast<uint8_t>(60 + x / 5 + y / 4 + edge + static_cast<int>(rng() % 7));
}

int32_t ParamFor(int type, std::mt19937 &rng) {
    switch (type) {
    // The shift binds tighter than |, so the low byte is 0..23 and bits 8 and up hold 0..15.
    case BLOCK_RUN: return static_cast<int32_t>(rng() % 24 | (rng() % 16) << 8);
    case BLOCK_RESIDUE: return static_cast<int32_t>(rng() % 128);
    case BLOCK_INTRA:
    // Intra and inter parameters fall in 2..11.
    case BLOCK_INTER: return static_cast<int32_t>(2 + rng() % 10);
    case BLOCK_FILL: return static_cast<int32_t>(rng() % 256);
    // The low byte is 0..127 and the next byte is 128..255.
    case BLOCK_PATTERN: return static_cast<int32_t>(rng() % 128 | (128 + rng() % 128) << 8);
    default: return 0;
    }
}

// A mix like a moving scene: mostly skip and motion, then transforms and
// the colour-based types, and a scaled area in every fourth 2x2 group.
std::vector<BlockRecord> MixedRecords(std::mt19937 &rng) {
    // Skip, motion and inter each appear twice, so each has a 2/12 chance and every other type
    // 1/12.
    static const int kTypes[] = {BLOCK_SKIP,  BLOCK_SKIP,    BLOCK_MOTION, BLOCK_MOTION, BLOCK_INTER,   BLOCK_INTER,
                                 BLOCK_INTRA, BLOCK_RESIDUE, BLOCK_RUN,    BLOCK_FILL,   BLOCK_PATTERN, BLOCK_RAW};
    // Only these types are drawn as the sub-type of a scaled group.
    static const int kSubTypes[] = {BLOCK_RUN, BLOCK_INTRA, BLOCK_FILL, BLOCK_PATTERN, BLOCK_RAW};
    const int columns = kWidth / 8, rows = kHeight / 8;
    // 80 * 60 = 4800 default records, one per block in row order.
    std::vector<BlockRecord> records(static_cast<size_t>(columns * rows), BlockRecord{});
    for (int row = 0; row < rows; row += 2) {
        for (int column = 0; column < columns; column += 2) {
            BlockRecord *group[4] = {&records[static_cast<size_t>(row * columns + column)],
                                     &records[static_cast<size_t>(row * columns + column + 1)],
                                     &records[static_cast<size_t>((row + 1) * columns + column)],
                                     &records[static_cast<size_t>((row + 1) * columns + column + 1)]};
            // About one group in four becomes a scaled area. The first record carries BLOCK_SCALED
            // with the sub-type's parameter, the second names the sub-type, and the last two are
            // BLOCK_SCALED. Motion stays zero in all four.
            if (rng() % 4 == 0) {
                const int subType = kSubTypes[rng() % 5];
                group[0]->chosenType = BLOCK_SCALED;
                group[0]->chosenParam = ParamFor(subType, rng);
                group[1]->chosenType = subType;
                group[2]->chosenType = group[3]->chosenType = BLOCK_SCALED;
                continue;
            }
            for (int i = 0; i < 4; ++i) {
                const int type = kTypes[rng() % 12];
                group[i]->chosenType = type;
                group[i]->chosenParam = ParamFor(type, rng);
                // i % 2 gives the column offset and i / 2 the row offset inside the group.
                const int x = (column + i % 2) * 8, y = (row + i / 2) * 8;
                // The reference holds the scene moved by (2, 1), so a motion of (-2, -1) points at
                // the same content. Only blocks at x = 0 fail the test here, because x + 8 never
                // passes 640, and only row 0 gets motionY = 0.
                group[i]->motionX = static_cast<int8_t>(x >= 2 && x + 8 <= kWidth ? -2 : 0);
                group[i]->motionY = static_cast<int8_t>(y >= 1 ? -1 : 0);
            }
        }
    }
    return records;
}

// The function-local static builds the fixture once, on first use, and every benchmark shares it.
// Seed 2024 fixes its contents.
PlaneFixture &Fixture() {
    static PlaneFixture fixture = [] {
        PlaneFixture f;
        std::mt19937 rng(2024);
        f.reference.resize(kWidth * kHeight);
        f.source.resize(kWidth * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Source and reference samples are drawn in turn from one rng, and the records
                // come from the same stream, so changing one input shifts the others.
                f.source[static_cast<size_t>(y * kWidth + x)] = Scene(x, y, rng);
                f.reference[static_cast<size_t>(y * kWidth + x)] = Scene(x + 2, y + 1, rng);
            }
        }
        f.records = MixedRecords(rng);
        f.output.resize(kWidth * kHeight * 2);
        f.work.resize(kWidth * kHeight * 2);
        f.reconstruction.resize(kWidth * kHeight);
        // This first encode sets payloadBytes and reconstruction, so BM_DecodePlane has its input
        // even when BM_EncodePlane is not run.
        f.payloadBytes =
            EncodePlane(f.output.data(), f.output.size(), f.work.data(), f.work.size(), f.records.data(),
                        f.reference.data(), kWidth, kHeight, nullptr, f.source.data(), f.reconstruction.data());
        return f;
    }();
    return fixture;
}

void BM_EncodePlane(benchmark::State &state) {
    PlaneFixture &f = Fixture();
    for (auto _ : state) {
        // Each pass encodes the same inputs into the same buffers. The size is kept only so the
        // call cannot be optimised away.
        const size_t bytes =
            EncodePlane(f.output.data(), f.output.size(), f.work.data(), f.work.size(), f.records.data(),
                        f.reference.data(), kWidth, kHeight, nullptr, f.source.data(), f.reconstruction.data());
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["payload_bytes"] = static_cast<double>(f.payloadBytes);
    // Counting pixels as items makes the reported rate pixels per second.
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_EncodePlane)->Unit(benchmark::kMicrosecond);

void BM_DecodePlane(benchmark::State &state) {
    PlaneFixture &f = Fixture();
    std::vector<uint8_t> work(PlaneDecoderWorkBytes(kWidth));
    std::vector<uint8_t> plane(kWidth * kHeight);
    // The stream is decoded once before timing, and a mismatch with the encoder's reconstruction
    // skips the benchmark instead of timing wrong output.
    const PlaneDecodeResult check = DecodePlane(f.output.data(), f.payloadBytes, f.reference.data(), kWidth, kHeight,
                                                plane.data(), work.data(), work.size(), nullptr);
    if (check.status != PLANE_DECODE_OK || plane != f.reconstruction) {
        state.SkipWithError("decoded plane differs from the encoder's reconstruction");
        return;
    }
    for (auto _ : state) {
        const PlaneDecodeResult result = DecodePlane(f.output.data(), f.payloadBytes, f.reference.data(), kWidth,
                                                     kHeight, plane.data(), work.data(), work.size(), nullptr);
        benchmark::DoNotOptimize(result);
        // Passing plane.data() keeps the decoder's writes to the plane observable.
        benchmark::DoNotOptimize(plane.data());
    }
    state.counters["payload_bytes"] = static_cast<double>(f.payloadBytes);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_DecodePlane)->Unit(benchmark::kMicrosecond);

// The timed loops cycle b through 0..255, so successive passes see different blocks.
constexpr int kBlocks = 256;

// Natural-looking 8x8 blocks: a gradient with some noise.
std::vector<uint8_t> MakeBlocks() {
    std::mt19937 rng(12345);
    std::vector<uint8_t> blocks(kBlocks * 64);
    for (int b = 0; b < kBlocks; ++b) {
        // base is 40..199, the slopes are -5..5 and the noise is 0..15, so sums run from -30 to
        // 284; the cast wraps values outside 0..255.
        const int base = static_cast<int>(rng() % 160) + 40;
        const int dx = static_cast<int>(rng() % 11) - 5, dy = static_cast<int>(rng() % 11) - 5;
        for (int i = 0; i < 64; ++i) {
            blocks[b * 64 + i] =
                static_cast<uint8_t>(base + dx * (i % 8) + dy * (i / 8) + static_cast<int>(rng() % 16));
        }
    }
    return blocks;
}

// The same seed as MakeBlocks gives the same 256 blocks that BM_ForwardTransformAndQuantise times,
// quantised once with the given index.
std::vector<int16_t> MakeQuantised(int quantiser) {
    const std::vector<uint8_t> blocks = MakeBlocks();
    std::vector<int16_t> quantised(kBlocks * 64);
    for (int b = 0; b < kBlocks; ++b) {
        int32_t coefficients[64];
        ForwardTransformIntra(&blocks[b * 64], coefficients);
        QuantiseIntra(quantiser, coefficients, &quantised[b * 64]);
    }
    return quantised;
}

// Arg 0: the quantiser index.
void BM_ForwardTransformAndQuantise(benchmark::State &state) {
    const std::vector<uint8_t> blocks = MakeBlocks();
    int32_t coefficients[64];
    int16_t quantised[64];
    int b = 0;
    for (auto _ : state) {
        ForwardTransformIntra(&blocks[b * 64], coefficients);
        QuantiseIntra(static_cast<int>(state.range(0)), coefficients, quantised);
        benchmark::DoNotOptimize(quantised);
        b = (b + 1) % kBlocks;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ForwardTransformAndQuantise)->Arg(0)->Arg(8);

// The coefficient code itself, whose length the group count gives without
// writing: the cost of pricing a candidate by coding it.
void BM_CodeCoefficients(benchmark::State &state) {
    const std::vector<int16_t> quantised = MakeQuantised(static_cast<int>(state.range(0)));
    // The buffer holds kMaxCoefficientBits rounded down to bytes, plus 8 bytes.
    uint8_t buffer[kMaxCoefficientBits / 8 + 8];
    int b = 0;
    for (auto _ : state) {
        // A new writer each pass starts at bit 0, so BitWriterPosition gives this block's code
        // length.
        BitWriter writer;
        BitWriterInit(&writer, buffer, sizeof buffer);
        CodeCoefficients(&quantised[b * 64], &writer);
        benchmark::DoNotOptimize(BitWriterPosition(&writer));
        b = (b + 1) % kBlocks;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CodeCoefficients)->Arg(0)->Arg(8);

void BM_CodeAndDecodeResidue(benchmark::State &state) {
    // Small motion-compensation-like differences: -range/2 .. range/2 - 1.
    const int range = static_cast<int>(state.range(0));
    std::mt19937 rng(777);
    std::vector<uint8_t> residues(kBlocks * 64);
    for (uint8_t &d : residues) {
        // The cast stores negatives in two's complement. For range 8 the values are -4..3, stored
        // as 252..255 and 0..3.
        d = static_cast<uint8_t>(static_cast<int>(rng() % static_cast<uint32_t>(range)) - range / 2);
    }
    uint8_t buffer[kMaxResidueBits / 8 + 8];
    uint8_t decoded[64];
    int b = 0;
    for (auto _ : state) {
        BitWriter writer;
        BitWriterInit(&writer, buffer, sizeof buffer);
        CodeResidue(&residues[b * 64], &writer);
        BitWriterFinish(&writer);
        BitReader reader;
        // Decoding starts only after BitWriterFinish, and it reads from the start of the same
        // buffer.
        BitReaderInit(&reader, buffer, sizeof buffer);
        benchmark::DoNotOptimize(DecodeResidue(&reader, 127, decoded));
        b = (b + 1) % kBlocks;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CodeAndDecodeResidue)->Arg(8)->Arg(64);

}  // namespace
