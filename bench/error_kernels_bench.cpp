// The error kernels of the analysis in their vector and plain forms, on the
// same samples: SAD of 8x8 blocks (full, bounded, against a value), the
// half-resolution upscale error, the motion search's row-sum bound, and the
// block sort.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "encoder/video/analysis/upscale_error.h"
#include "encoder/video/kernels/block_sad.h"
#include "encoder/video/kernels/byte_sort.h"
#include "encoder/video/kernels/row_sum_bound.h"

namespace {

constexpr int kStride = 640;

std::vector<uint8_t> NoisePlane(int rows)
{
    std::mt19937 rng(11);
    std::vector<uint8_t> plane(static_cast<size_t>(kStride) * rows);
    for (uint8_t &s : plane) s = static_cast<uint8_t>(96 + rng() % 64);
    return plane;
}

template <uint32_t (*Kernel)(const uint8_t *, ptrdiff_t, const uint8_t *, ptrdiff_t)>
void BM_Sad(benchmark::State &state)
{
    const std::vector<uint8_t> plane = NoisePlane(32);
    int x = 0;
    for (auto _ : state) {
        x = (x + 8) & 511;
        benchmark::DoNotOptimize(Kernel(&plane[x], kStride, &plane[16 * kStride + 600 - x], kStride));
    }
}
BENCHMARK_TEMPLATE(BM_Sad, Sad8x8);
BENCHMARK_TEMPLATE(BM_Sad, Sad8x8Portable);

// Bounded at half the typical SAD, as most offsets of a motion search are.
template <uint32_t (*Kernel)(const uint8_t *, ptrdiff_t, const uint8_t *, ptrdiff_t, uint32_t)>
void BM_SadBounded(benchmark::State &state)
{
    const std::vector<uint8_t> plane = NoisePlane(32);
    int x = 0;
    for (auto _ : state) {
        x = (x + 8) & 511;
        benchmark::DoNotOptimize(Kernel(&plane[x], kStride, &plane[16 * kStride + 600 - x], kStride, 700));
    }
}
BENCHMARK_TEMPLATE(BM_SadBounded, Sad8x8Bounded);
BENCHMARK_TEMPLATE(BM_SadBounded, Sad8x8BoundedPortable);

template <uint32_t (*Kernel)(const uint8_t *, const uint8_t *)>
void BM_UpscaleError(benchmark::State &state)
{
    const std::vector<uint8_t> plane = NoisePlane(2);
    int x = 0;
    for (auto _ : state) {
        x = (x + 64) & 511;
        benchmark::DoNotOptimize(Kernel(&plane[x], &plane[1024 - x]));
    }
}
BENCHMARK_TEMPLATE(BM_UpscaleError, UpscaleError);
BENCHMARK_TEMPLATE(BM_UpscaleError, UpscaleErrorPortable);

// One row of a motion search: 31 offsets in 4 groups.
template <uint32_t (*Kernel)(const uint16_t *, const uint16_t *, ptrdiff_t, int, uint32_t, uint16_t *)>
void BM_RowSumBounds(benchmark::State &state)
{
    const std::vector<uint8_t> plane = NoisePlane(16);
    uint16_t blockSums[8], windowSums[8][40] = {}, bounds[32];
    for (int r = 0; r < 8; ++r) {
        EightSampleSums(&plane[static_cast<size_t>(r) * kStride], 1, &blockSums[r]);
        EightSampleSums(&plane[static_cast<size_t>(r + 8) * kStride], 33, windowSums[r]);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Kernel(blockSums, &windowSums[0][0], 40, 4, 600, bounds));
        benchmark::DoNotOptimize(bounds);
    }
}
BENCHMARK_TEMPLATE(BM_RowSumBounds, RowSumBounds);
BENCHMARK_TEMPLATE(BM_RowSumBounds, RowSumBoundsPortable);

void BM_SortBytes(benchmark::State &state)
{
    const std::vector<uint8_t> plane = NoisePlane(1);
    uint8_t sorted[64];
    int x = 0;
    for (auto _ : state) {
        x = (x + 64) & 511;
        SortBytes(&plane[x], 64, sorted);
        benchmark::DoNotOptimize(sorted);
    }
}
BENCHMARK(BM_SortBytes);

}  // namespace
