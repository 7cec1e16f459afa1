// Speed of the video coding kernels on fixed pseudo-random content.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "format/bits/bit_reader.h"
#include "format/bits/bit_writer.h"
#include "format/video/coefficient_coder.h"
#include "format/video/coefficient_groups.h"
#include "encoder/video/bitstream/forward_transform.h"
#include "format/video/inverse_transform.h"
#include "dsp/dsp_kernels.h"
#include "format/video/quant_tables.h"
#include "encoder/video/bitstream/quantise.h"
#include "format/video/residue_coder.h"
#include "dsp/block_sad.h"

namespace {

// The timed loops cycle through these 256 blocks, wrapping their index modulo kBlocks.
constexpr int kBlocks = 256;

// Natural-looking 8x8 blocks: a gradient with some noise.
std::vector<uint8_t> MakeBlocks()
{
    // A fixed seed gives every benchmark and every run the same blocks.
    std::mt19937 rng(12345);
    std::vector<uint8_t> blocks(kBlocks * 64);
    for (int b = 0; b < kBlocks; ++b) {
        // Each block has a base level in 40..199 and slopes dx, dy in -5..5, plus noise of 0..15
        // per sample; with base 100, dx 2, dy -1, sample 10 (column 2, row 1) starts from 100 + 4
        // - 1.
        const int base = static_cast<int>(rng() % 160) + 40;
        const int dx = static_cast<int>(rng() % 11) - 5, dy = static_cast<int>(rng() % 11) - 5;
        for (int i = 0; i < 64; ++i) {
            blocks[b * 64 + i] = static_cast<uint8_t>(base + dx * (i % 8) + dy * (i / 8) + static_cast<int>(rng() % 16));
        }
    }
    return blocks;
}

// Blocks are transformed and quantised with the given quantiser, giving the input for
// decoding-side kernels.
std::vector<int16_t> MakeQuantised(int quantiser)
{
    const std::vector<uint8_t> blocks = MakeBlocks();
    std::vector<int16_t> quantised(kBlocks * 64);
    for (int b = 0; b < kBlocks; ++b) {
        int32_t coefficients[64];
        ForwardTransformIntra(&blocks[b * 64], coefficients);
        QuantiseIntra(quantiser, coefficients, &quantised[b * 64]);
    }
    return quantised;
}

void BM_ForwardTransformAndQuantise(benchmark::State &state)
{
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
// Quantiser indices 0 and 8 are timed.
BENCHMARK(BM_ForwardTransformAndQuantise)->Arg(0)->Arg(8);

// Arg 1 of the kernel benchmarks below: the instruction-set level (0 plain,
// 1 SSE2, 2 SSE4.1, 3 AVX2). A form this build or processor lacks is skipped.
template <typename Kernel>
Kernel FormOrSkip(benchmark::State &state, Kernel DspKernels::*member)
{
    // Google Benchmark skips the timed loop once SkipWithError is called, so the null kernel
    // returned here is never called, although setup before the loop still runs.
    if (state.range(1) > HighestDspLevel()) {
        state.SkipWithError("form not available here");
        return nullptr;
    }
    // The pointer-to-member picks this benchmark's kernel from the table built for the requested
    // level.
    return DspKernelsFor(static_cast<DspLevel>(state.range(1))).*member;
}

// Arg 0 of each: the quantiser index.
void EveryForm(benchmark::internal::Benchmark *benchmark)
{
    // Each quantiser is paired with every level from DSP_PLAIN up to kDspLevelCount - 1.
    for (int quantiser : {0, 8}) {
        for (int form = DSP_PLAIN; form < kDspLevelCount; ++form) {
            benchmark->Args({quantiser, form});
        }
    }
}

void BM_QuantiseIntra(benchmark::State &state)
{
    const auto kernel = FormOrSkip(state, &DspKernels::quantiseRow);
    const std::vector<uint8_t> blocks = MakeBlocks();
    std::vector<int32_t> coefficients(kBlocks * 64);
    for (int b = 0; b < kBlocks; ++b) {
        // Coefficients are prepared before the loop, so only the row quantiser is timed.
        ForwardTransformIntra(&blocks[b * 64], &coefficients[b * 64]);
    }
    const int32_t *row = kQuantIntra[state.range(0)];
    int16_t quantised[64];
    int b = 0;
    for (auto _ : state) {
        kernel(row, &coefficients[b * 64], quantised);
        benchmark::DoNotOptimize(quantised);
        b = (b + 1) % kBlocks;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuantiseIntra)->Apply(EveryForm);

void BM_InverseTransform(benchmark::State &state)
{
    const auto kernel = FormOrSkip(state, &DspKernels::inverseTransform);
    const int quantiser = static_cast<int>(state.range(0));
    const std::vector<int16_t> quantised = MakeQuantised(quantiser);
    uint8_t out[64];
    int b = 0;
    for (auto _ : state) {
        // The dequantisation row uses the same index as the quantisation, and the output is
        // written as 8 rows of 8 bytes.
        kernel(&quantised[b * 64], kDequantIntra[quantiser], out, 8);
        benchmark::DoNotOptimize(out);
        b = (b + 1) % kBlocks;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InverseTransform)->Apply(EveryForm);

// The group scan in the given form and the closed-form count after it.
void BM_CountCoefficientBits(benchmark::State &state)
{
    const auto kernel = FormOrSkip(state, &DspKernels::gatherCoefficientGroups);
    const std::vector<int16_t> quantised = MakeQuantised(static_cast<int>(state.range(0)));
    int b = 0;
    for (auto _ : state) {
        CoefficientGroups groups;
        // The group scan runs in the chosen form; the bit count from the groups is the same code
        // in every form.
        kernel(&quantised[b * 64], &groups);
        benchmark::DoNotOptimize(CoefficientBitsFromGroups(groups));
        b = (b + 1) % kBlocks;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CountCoefficientBits)->Apply(EveryForm);

// The passes of the forward transform on pixel blocks (arg 0 unused).
void BM_ForwardTransform(benchmark::State &state)
{
    const auto kernel = FormOrSkip(state, &DspKernels::transformRowsAndColumns);
    const std::vector<uint8_t> blocks = MakeBlocks();
    int32_t coefficients[64];
    int b = 0;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) {
            // The coefficients are reloaded every iteration because the kernel transforms them in
            // place.
            coefficients[i] = 256 * blocks[b * 64 + i];
        }
        kernel(coefficients);
        benchmark::DoNotOptimize(coefficients);
        b = (b + 1) % kBlocks;
    }
    state.SetItemsProcessed(state.iterations());
}
// Only the plain and AVX2 forms are registered; the first argument is set to 0 to fill the unused
// slot.
BENCHMARK(BM_ForwardTransform)->Args({0, DSP_PLAIN})->Args({0, DSP_AVX2});

// The coefficient code itself, whose length the count above gives without
// writing: the cost of pricing a candidate by coding it.
void BM_CodeCoefficients(benchmark::State &state)
{
    const std::vector<int16_t> quantised = MakeQuantised(static_cast<int>(state.range(0)));
    // The buffer holds the largest coefficient code in bytes plus 8 bytes of spare room.
    uint8_t buffer[kMaxCoefficientBits / 8 + 8];
    int b = 0;
    for (auto _ : state) {
        BitWriter writer;
        BitWriterInit(&writer, buffer, sizeof buffer);
        CodeCoefficients(&quantised[b * 64], &writer);
        benchmark::DoNotOptimize(BitWriterPosition(&writer));
        b = (b + 1) % kBlocks;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CodeCoefficients)->Arg(0)->Arg(8);

void BM_CodeAndDecodeResidue(benchmark::State &state)
{
    // Small motion-compensation-like differences: -range/2 .. range/2 - 1.
    const int range = static_cast<int>(state.range(0));
    std::mt19937 rng(777);
    std::vector<uint8_t> residues(kBlocks * 64);
    for (uint8_t &d : residues) {
        // With range 8, rng() % 8 gives 0..7 and subtracting 4 gives -4..3, stored as bytes
        // 252..255 and 0..3.
        d = static_cast<uint8_t>(static_cast<int>(rng() % static_cast<uint32_t>(range)) - range / 2);
    }
    uint8_t buffer[kMaxResidueBits / 8 + 8];
    uint8_t decoded[64];
    int b = 0;
    for (auto _ : state) {
        BitWriter writer;
        BitWriterInit(&writer, buffer, sizeof buffer);
        CodeResidue(&residues[b * 64], &writer);
        // The writer is finished before the reader starts on the same buffer.
        BitWriterFinish(&writer);
        BitReader reader;
        BitReaderInit(&reader, buffer, sizeof buffer);
        benchmark::DoNotOptimize(DecodeResidue(&reader, 127, decoded));
        b = (b + 1) % kBlocks;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CodeAndDecodeResidue)->Arg(8)->Arg(64);

void BM_Sad8x8(benchmark::State &state)
{
    constexpr int kStride = 640;
    std::mt19937 rng(99);
    // Uncorrelated random bytes over 48 rows keep the SAD large and leave no structure to exploit.
    std::vector<uint8_t> plane(kStride * 48);
    for (uint8_t &sample : plane) {
        sample = static_cast<uint8_t>(rng());
    }
    int x = 0;
    for (auto _ : state) {
        // The first block moves right by one byte each iteration while the second, at row 16,
        // moves left from column 600; x wraps at 512, so columns stay within 0..607 and never run
        // past the 640-byte row.
        benchmark::DoNotOptimize(Dsp().sad8x8(&plane[x], kStride, &plane[16 * kStride + 600 - x], kStride));
        x = (x + 1) % 512;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Sad8x8);

}  // namespace
