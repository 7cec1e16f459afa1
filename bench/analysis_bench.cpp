// Speed of the block candidate analysis of one 640x480 plane (motion search
// and option lists), by thread limit, on a frame of a pan over a textured
// image with a flat and a noisy patch; and of the steps within it that are
// not kernels of the table (quarv_dsp_check --bench times those).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "dsp/byte_row64.h"
#include "dsp/byte_sort.h"
#include "dsp/run_piece_row.h"
#include "dsp/x86/byte_row64_sse2.h"
#include "dsp/x86/run_piece_row_sse2.h"
#include "encoder/video/analysis/analyze_plane.h"
#include "encoder/video/analysis/candidate.h"
#include "encoder/video/analysis/candidate_reduction.h"
#include "encoder/video/analysis/error_measure.h"
#include "encoder/video/analysis/motion_search.h"
#include "encoder/video/analysis/run_candidates.h"
#include "encoder/video/bitstream/plane_cost_model.h"
#include "quarvmake.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

using Plane = std::vector<uint8_t>;

Plane Textured(std::mt19937 &rng) {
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
Plane Next(std::mt19937 &rng, const Plane &previous) {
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

PlaneCostModel Model() {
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
void BM_AnalyzePlane640x480(benchmark::State &state) {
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
void BM_RunCandidates640x480(benchmark::State &state) {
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

// Option lists shaped like a block's before its hull: a skip, a staircase of
// runs, intra steps of falling cost, residue steps of rising cost and
// falling error, inter steps, motion and raw (about 120 entries).
std::vector<std::vector<Candidate>> BlockLikeLists(std::mt19937 &rng, int count) {
    std::vector<std::vector<Candidate>> lists(static_cast<size_t>(count));
    auto below = [&rng](int limit) { return static_cast<int32_t>(rng() % static_cast<unsigned>(limit)); };
    for (std::vector<Candidate> &list : lists) {
        list.push_back(Candidate{0, 2000 + below(3000), 0, 0});
        for (int k = 0; k < 12; ++k) {
            list.push_back(Candidate{20000 - k * 1200 + below(500), 300 + k * 150 + below(100), 0, 0});
        }
        for (int q = 0; q < 16; ++q) {
            list.push_back(Candidate{30000 - q * 1500 + below(800), 40 + q * 60 + below(50), 0, 0});
        }
        int32_t cost = 3000, error = 1800;
        for (int k = 0; k < 90 && error > 0; ++k) {
            cost += 256 * (1 + below(6));
            error -= below(40);
            list.push_back(Candidate{cost, error < 0 ? 0 : error, 0, 0});
        }
        for (int q = 0; q < 16; ++q) {
            list.push_back(Candidate{26000 - q * 1400 + below(800), 60 + q * 70 + below(50), 0, 0});
        }
        list.push_back(Candidate{1800, 900 + below(900), 0, 0});
        list.push_back(Candidate{64 * 1500, 0, 0, 0});
    }
    return lists;
}

// SelectHull (form 0) against the step-by-step scan (form 1) on block-like
// option lists.
void BM_SelectHull(benchmark::State &state) {
    std::mt19937 rng(11);
    const std::vector<std::vector<Candidate>> lists = BlockLikeLists(rng, 256);
    std::vector<Candidate> list(kCandidateCapacity);
    for (auto _ : state) {
        for (const std::vector<Candidate> &source : lists) {
            std::copy(source.begin(), source.end(), list.begin());
            const int n = static_cast<int>(source.size());
            benchmark::DoNotOptimize(state.range(0) == 0 ? SelectHull(list.data(), n)
                                                         : SelectHullByScan(list.data(), n));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lists.size()));
}
BENCHMARK(BM_SelectHull)->Arg(0)->Arg(1);

// The piece rows of every start of every block of the textured plane, read
// along the rows: prefix spreads and a full sorted row per start, in SSE2
// where built (form 0) against the plain forms (form 1).
void BM_RunPieceRows640x480(benchmark::State &state) {
    std::mt19937 rng(7);
    Plane plane = Textured(rng);
    // Room for a full row from the last start of the last block.
    plane.resize(plane.size() + kPieceRowLength);
    for (auto _ : state) {
        for (size_t block = 0; block + 64 <= static_cast<size_t>(kWidth * kHeight); block += 64) {
            for (size_t start = block; start < block + 64; ++start) {
                alignas(16) uint8_t spreads[kPieceRowLength];
                alignas(16) uint8_t sorted[kPieceRowLength];
                alignas(16) uint8_t broadcast[kPieceRowLength][kPieceRowLength];
                std::fill(sorted, sorted + kPieceRowLength, uint8_t{255});
#if defined(QUARV_X86_KERNELS)
                if (state.range(0) == 0) {
                    PrefixSpreadsSse2(&plane[start], spreads);
                    BroadcastEachSse2(&plane[start], broadcast);
                    InsertIntoSortedRowSse2(sorted, broadcast, PrefixesWithinSse2(spreads, 40));
                    benchmark::DoNotOptimize(sorted);
                    continue;
                }
#endif
                PrefixSpreadsPlain(&plane[start], spreads);
                BroadcastEachPlain(&plane[start], broadcast);
                InsertIntoSortedRowPlain(sorted, broadcast, PrefixesWithinPlain(spreads, 40));
                benchmark::DoNotOptimize(sorted);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_RunPieceRows640x480)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The equal-neighbour bits of every 64-byte block of the textured plane (the
// first step of the run walk) in SSE2 where built (form 0) against the plain
// form (form 1), each priced as a run code from its bits.
void BM_EqualNeighbourRuns640x480(benchmark::State &state) {
    std::mt19937 rng(7);
    const Plane plane = Textured(rng);
    PlaneCostModel model{};
    model.colorCost = 1500;
    model.runCost = 896;
    for (auto _ : state) {
        int64_t cost = 0;
        for (size_t block = 0; block + 64 <= plane.size(); block += 64) {
            uint64_t repeats = 0;
#if defined(QUARV_X86_KERNELS)
            if (state.range(0) == 0) {
                repeats = EqualNextBytesSse2(&plane[block]);
            } else
#endif
            {
                repeats = EqualNextBytesPlain(&plane[block]);
            }
            cost += RunCostOfRepeats(repeats, model);
        }
        benchmark::DoNotOptimize(cost);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_EqualNeighbourRuns640x480)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A 640x480 plane searched against itself moved by (3, -2), on a smooth
// picture where both frames carry their own faint noise, as a camera pan
// does: bounds then skip the fewest offsets.
template <void (*Search)(BlockRecord *, const uint8_t *, const uint8_t *, int, int, int)>
void BM_MotionSearch(benchmark::State &state) {
    std::mt19937 rng(3);
    Plane reference(kWidth * kHeight), input(kWidth * kHeight);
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

void BM_SortBytes(benchmark::State &state) {
    std::mt19937 rng(11);
    Plane samples(1024);
    for (uint8_t &s : samples) {
        s = static_cast<uint8_t>(96 + rng() % 64);
    }
    uint8_t sorted[64];
    size_t x = 0;
    for (auto _ : state) {
        x = (x + 64) & 511;
        SortBytes(&samples[x], 64, sorted);
        benchmark::DoNotOptimize(sorted);
    }
}
BENCHMARK(BM_SortBytes);

}  // namespace
