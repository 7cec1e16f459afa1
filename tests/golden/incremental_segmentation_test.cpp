// The incremental segmentation the run analysis walks its thresholds with
// must give exactly what a segmentation from scratch gives at each of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "encoder/video/analysis/run_segmentation.h"

namespace {

// Sequences of one kind: 0 random, 1 smooth ramps with small noise, 2 a few
// flat levels, 3 extremes 0 and 255.
void MakeSequence(std::mt19937 &rng, int kind, uint8_t sequence[kRunSequenceLength])
{
    int level = static_cast<int>(rng() & 0xFF);
    for (int k = 0; k < kRunSequenceLength; ++k) {
        const int r = static_cast<int>(rng() & 0xFF);
        int value = r;
        if (kind == 1) {
            level += (r & 7) - 3;
            value = level;
        } else if (kind == 2) {
            if ((r & 15) == 0) level = static_cast<int>(rng() & 0xFF);
            value = level;
        } else if (kind == 3) {
            value = (r & 1) * 255;
        }
        sequence[k] = static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
    }
}

TEST(IncrementalSegmentation, EveryThresholdOfTheSeriesMatchesAFreshSegmentation)
{
    std::mt19937 rng(5150);
    for (int trial = 0; trial < 3000; ++trial) {
        uint8_t sequence[kRunSequenceLength];
        MakeSequence(rng, trial % 4, sequence);
        RunMedianCache cache;
        ClearRunMedianCache(&cache);
        RunPieces pieces;
        ClearRunPieces(&pieces);
        uint8_t series[kRunSequenceLength];
        int steps = 0;
        for (int threshold = 0; threshold < kNoNextThreshold; ++steps) {
            uint8_t fresh[kRunSequenceLength];
            const int expectedNext = SegmentRunSequence(sequence, threshold, fresh, nullptr);
            const int next = ResegmentRunSequence(sequence, threshold, series, &cache, &pieces);
            ASSERT_EQ(next, expectedNext) << "trial " << trial << " threshold " << threshold;
            ASSERT_EQ(memcmp(series, fresh, sizeof fresh), 0) << "trial " << trial << " threshold " << threshold;
            ASSERT_GT(next, threshold);
            threshold = next;
        }
        ASSERT_GE(steps, 1);
    }
}

}  // namespace
