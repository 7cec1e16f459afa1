// The error kernels of the analysis in their vector and plain forms, on the
// same samples: SAD of 8x8 blocks (full, bounded, against a value), the
// half-resolution upscale error, the motion search's row-sum bound, and the
// block sort.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "encoder/video/analysis/motion_search.h"
#include "quarvmake.h"
#include "encoder/video/analysis/upscale_error.h"
#include "dsp/block_sad.h"
#include "dsp/dsp_kernels.h"
#include "dsp/upscale_error.h"
#include "dsp/byte_sort.h"
#include "dsp/row_sum_bound.h"

namespace {

uint32_t RowSumBoundsChosen(const uint16_t s[8], const uint16_t *w, ptrdiff_t stride, int groups, uint32_t limit, uint16_t *bounds)
{
    return Dsp().rowSumBounds(s, w, stride, groups, limit, bounds);
}

uint32_t UpscaleErrorChosen(const uint8_t b8[64], const uint8_t a16[256])
{
    return Dsp().upscaleError(b8, a16);
}

uint32_t Sad8x8BoundedChosen(const uint8_t *a, ptrdiff_t sa, const uint8_t *b, ptrdiff_t sb, uint32_t bound)
{
    return Dsp().sad8x8Bounded(a, sa, b, sb, bound);
}

uint32_t Sad8x8Chosen(const uint8_t *a, ptrdiff_t sa, const uint8_t *b, ptrdiff_t sb)
{
    return Dsp().sad8x8(a, sa, b, sb);
}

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
BENCHMARK_TEMPLATE(BM_Sad, Sad8x8Chosen);
BENCHMARK_TEMPLATE(BM_Sad, Sad8x8Plain);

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
BENCHMARK_TEMPLATE(BM_SadBounded, Sad8x8BoundedChosen);
BENCHMARK_TEMPLATE(BM_SadBounded, Sad8x8BoundedPlain);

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
BENCHMARK_TEMPLATE(BM_UpscaleError, UpscaleErrorChosen);
BENCHMARK_TEMPLATE(BM_UpscaleError, UpscaleErrorPlain);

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
BENCHMARK_TEMPLATE(BM_RowSumBounds, RowSumBoundsChosen);
BENCHMARK_TEMPLATE(BM_RowSumBounds, RowSumBoundsPlain);

// Every block of a 640x480 plane searched against the plane moved by (3, -2),
// on a smooth picture with faint noise, where bounds skip the fewest offsets.
// A 640x480 plane searched against itself moved by (3, -2), on a smooth
// picture where both frames carry their own faint noise, as a camera pan
// does: bounds then skip the fewest offsets.
template <void (*Search)(BlockRecord *, const uint8_t *, const uint8_t *, int, int, int)>
void BM_MotionSearch(benchmark::State &state)
{
    constexpr int kWidth = 640, kHeight = 480;
    std::mt19937 rng(3);
    std::vector<uint8_t> reference(kWidth * kHeight), input(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            reference[static_cast<size_t>(y * kWidth + x)] =
                static_cast<uint8_t>(128 + 60 * ((x * 7 + y * 3) % 97) / 97 + rng() % 5);
        }
    }
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int sx = x + 3 < kWidth ? x + 3 : x, sy = y >= 2 ? y - 2 : y;
            // The next frame's own noise keeps the best SAD away from 0.
            input[static_cast<size_t>(y * kWidth + x)] =
                static_cast<uint8_t>(reference[static_cast<size_t>(sy * kWidth + sx)] + rng() % 5);
        }
    }
    std::vector<BlockRecord> records((kWidth / 8) * (kHeight / 8));
    const int32_t threads = QuarvMakeSetMaxCPUs(1);
    for (auto _ : state) {
        Search(records.data(), input.data(), reference.data(), kWidth, kHeight, kMotionRange);
        benchmark::DoNotOptimize(records.data());
    }
    QuarvMakeSetMaxCPUs(threads);
}
BENCHMARK_TEMPLATE(BM_MotionSearch, SearchMotion)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_MotionSearch, SearchMotionWithBounds)->Unit(benchmark::kMillisecond);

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
