// Speed of the block candidate analysis of one 640x480 plane (motion search
// and option lists), by thread limit, on a frame of a pan over a textured
// image with a flat and a noisy patch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "encoder/video/analysis/analyze_plane.h"
#include "encoder/video/analysis/candidate.h"
#include "encoder/video/analysis/error_measure.h"
#include "encoder/video/analysis/plane_cost_model.h"
#include "encoder/video/analysis/run_candidates.h"
#include "quarvmake.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

using Plane = std::vector<uint8_t>;

Plane Textured(std::mt19937 &rng)
{
    Plane plane(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            int v = (x * 3 + y * 2) % 256;
            v = ((x / 40 + y / 24) % 3 == 0) ? 255 - v : v;
            v += static_cast<int>(rng() % 9) - 4;
            plane[static_cast<size_t>(y * kWidth + x)] = static_cast<uint8_t>(std::clamp(v, 0, 255));
        }
    }
    return plane;
}

// The previous plane moved right by 3 and up by 2, with a flat and a noisy patch.
Plane Next(std::mt19937 &rng, const Plane &previous)
{
    Plane plane(previous.size());
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int sx = std::clamp(x - 3, 0, kWidth - 1);
            const int sy = std::clamp(y + 2, 0, kHeight - 1);
            plane[static_cast<size_t>(y * kWidth + x)] = previous[static_cast<size_t>(sy * kWidth + sx)];
        }
    }
    for (int y = 100; y < 200; ++y) {
        for (int x = 0; x < 160; ++x) {
            plane[static_cast<size_t>(y * kWidth + x)] = 77;
            plane[static_cast<size_t>(y * kWidth + x + 320)] = static_cast<uint8_t>(rng());
        }
    }
    return plane;
}

PlaneCostModel Model()
{
    PlaneCostModel model{};
    InitPlaneCostModel(&model);
    model.blockTypeCost = 435;
    model.colorCost = 1500;
    model.patternCost = 13056;
    model.motionCost = 2048;
    model.dcIntraCost = 2406;
    model.dcInterCost = 1536;
    model.runCost = 896;
    return model;
}

// Arguments: thread limit, key frame (1) or not (0).
void BM_AnalyzePlane640x480(benchmark::State &state)
{
    std::mt19937 rng(7);
    const Plane reference = Textured(rng);
    const Plane input = Next(rng, reference);
    const PlaneCostModel model = Model();
    std::vector<BlockRecord> records((kWidth / 8) * (kHeight / 8));
    const int32_t previous = QuarvMakeSetMaxCPUs(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        AnalyzePlane(records.data(), input.data(), reference.data(), kWidth, kHeight, state.range(1) != 0, model);
        benchmark::DoNotOptimize(records.data());
    }
    QuarvMakeSetMaxCPUs(previous);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}
BENCHMARK(BM_AnalyzePlane640x480)
    ->ArgNames({"threads", "key"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The run family (pattern choice, every threshold, staircase) of every
// 8x8 block of the textured plane.
void BM_RunCandidates640x480(benchmark::State &state)
{
    std::mt19937 rng(7);
    const Plane plane = Textured(rng);
    const PlaneCostModel model = Model();
    std::vector<uint8_t> blocks(plane.size());
    for (int b = 0; b < (kWidth / 8) * (kHeight / 8); ++b) {
        const int x = b % (kWidth / 8) * 8, y = b / (kWidth / 8) * 8;
        for (int k = 0; k < 64; ++k) {
            blocks[static_cast<size_t>(b * 64 + k)] = plane[static_cast<size_t>((y + k / 8) * kWidth + x + k % 8)];
        }
    }
    std::vector<Candidate> list(kCandidateCapacity);
    for (auto _ : state) {
        for (size_t offset = 0; offset < blocks.size(); offset += 64) {
            const uint8_t *block = blocks.data() + offset;
            benchmark::DoNotOptimize(AppendRunCandidates(block, model, BlockErrorMeasure(block), list.data()));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(blocks.size() / 64));
}
BENCHMARK(BM_RunCandidates640x480)->Unit(benchmark::kMillisecond);

}  // namespace
