// Run blocks: the smoothing, the cut into fill and literal runs, and what a
// block appends and reconstructs.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "encoder/video/bitstream/run_block.h"
#include "encoder/video/bitstream/run_segmentation.h"
#include "format/video/run_patterns.h"

namespace {

// A source block whose sequence along pattern is sequence.
std::vector<uint8_t> BlockAlong(int pattern, const std::vector<int> &sequence) {
    // Scatters the sequence through the pattern's position table, so the k-th sample read along
    // that pattern is sequence[k]; the sequence needs at least 64 entries.
    std::vector<uint8_t> block(64);
    for (int k = 0; k < 64; ++k) {
        block[kRunPatterns[pattern][k]] = static_cast<uint8_t>(sequence[static_cast<size_t>(k)]);
    }
    return block;
}

// The expected coding of one sequence. A run value is the run length minus one, and a fill flag of
// 1 marks a run of one repeated colour.
struct RunCase {
    const char *name;
    std::vector<int> sequence;
    std::vector<int> runValues;
    std::vector<int> fillFlags;
    int colorCount;
};

// The samples 0, 3, ..., 189 all fit a byte and no two are equal, so no fill run can form.
std::vector<int> Distinct() {
    std::vector<int> s(64);
    for (int k = 0; k < 64; ++k) {
        s[static_cast<size_t>(k)] = 3 * k;
    }
    return s;
}

std::vector<RunCase> Cases() {
    std::vector<RunCase> cases;
    cases.push_back({"one colour", std::vector<int>(64, 90), {15, 15, 15, 15}, {1, 1, 1, 1}, 4});
    cases.push_back({"all different", Distinct(), {15, 15, 15, 15}, {0, 0, 0, 0}, 64});
    std::vector<int> lastTwo = Distinct();
    lastTwo[63] = lastTwo[62];
    // The 62 distinct samples make literal runs of 16, 16, 16 and 14, and the equal pair makes a
    // fill run of 2 (value 1), for 62 + 1 = 63 colours.
    cases.push_back({"last two equal", lastTwo, {15, 15, 15, 13, 1}, {0, 0, 0, 0, 1}, 63});
    std::vector<int> lastDiffers(64, 7);
    lastDiffers[63] = 8;
    // The 63 equal samples fill runs of 16, 16, 16 and 15, and the lone last sample adds a fifth
    // colour with no run entry of its own.
    cases.push_back({"63 equal and a lone last", lastDiffers, {15, 15, 15, 14}, {1, 1, 1, 1}, 5});
    return cases;
}

TEST(RunBlock, RunsOfThePinnedSequences) {
    for (const RunCase &c : Cases()) {
        for (int pattern : {0, 7, 15}) {
            const std::vector<uint8_t> source = BlockAlong(pattern, c.sequence);
            uint8_t reconstruction[64];
            RunBlockCode code;
            // The pattern index goes in from bit 8 of the parameter. The pinned sequences are
            // coded exactly, so the reconstruction must equal the source.
            CodeRunBlock(static_cast<uint32_t>(pattern) << 8, source.data(), reconstruction, &code);
            EXPECT_EQ(std::vector<int>(code.runValues, code.runValues + code.runCount), c.runValues) << c.name;
            EXPECT_EQ(std::vector<int>(code.fillFlags, code.fillFlags + code.runCount), c.fillFlags) << c.name;
            EXPECT_EQ(code.colorCount, c.colorCount) << c.name;
            EXPECT_EQ(std::vector<uint8_t>(reconstruction, reconstruction + 64), source) << c.name;
            EXPECT_EQ(code.pattern, pattern);
        }
    }
}

TEST(RunBlock, InlineBitsArePatternThenFlags) {
    const std::vector<uint8_t> source = BlockAlong(9, std::vector<int>(64, 1));
    uint8_t reconstruction[64];
    RunBlockCode code;
    // Pattern 9 sits in bits 8 to 11, and 0xf0000 lies above them. 64 equal samples give four fill
    // runs, so the 8 bits are pattern 9 in the low nibble and flags 1111 in the high one, making
    // 0xF9.
    CodeRunBlock(0x900u | 0xf0000u, source.data(), reconstruction, &code);  // high bits ignored
    uint8_t buffer[16] = {};
    BitWriter writer;
    BitWriterInit(&writer, buffer, sizeof buffer);
    WriteRunBlockBits(code, &writer);
    EXPECT_EQ(BitWriterPosition(&writer), 8u);
    BitWriterFinish(&writer);
    EXPECT_EQ(buffer[0], 0x9 | 0xf << 4);
}

TEST(RunSegmentation, PiecesWithinTheThresholdBecomeTheirMedian) {
    std::vector<uint8_t> sequence(64, 50);
    const uint8_t start[] = {10, 12, 11, 40, 41, 100};
    std::copy(start, start + 6, sequence.begin());
    uint8_t smoothed[64];
    // Threshold 2: {10,12,11} -> 11; {40,41} -> 40 (mean of 40 and 41 rounded
    // down); {100}; then the 50s in pieces of 16. Breaking ranges: 30 (40
    // after 10..12), 60 (100 after 40..41), 50 (50 after 100).
    EXPECT_EQ(SegmentRunSequence(sequence.data(), 2, smoothed, nullptr), 30);
    // Only the first seven samples are pinned; every sample after the 100 is 50 in the source.
    const uint8_t expected[] = {11, 11, 11, 40, 40, 100, 50};
    EXPECT_EQ(std::vector<uint8_t>(smoothed, smoothed + 7), std::vector<uint8_t>(expected, expected + 7));
    // A flat sequence never breaks on range, only on the length of 16.
    std::vector<uint8_t> flat(64, 3);
    EXPECT_EQ(SegmentRunSequence(flat.data(), 0, smoothed, nullptr), kNoNextThreshold);
}

TEST(RunSegmentation, CachedMediansGiveTheSameSmoothing) {
    std::mt19937 rng(3);
    for (int trial = 0; trial < 50; ++trial) {
        uint8_t sequence[64];
        for (uint8_t &v : sequence) {
            // Values from 100 to 163 keep every difference under 64.
            v = static_cast<uint8_t>(rng() % 64 + 100);
        }
        RunMedianCache cache;
        ClearRunMedianCache(&cache);
        // Each call returns the next threshold at which the smoothing changes. The cached call
        // must agree on it and on the output, and the growth checked below is what lets the walk
        // reach kNoNextThreshold.
        for (int threshold = 0; threshold < kNoNextThreshold;) {
            uint8_t plain[64], cached[64];
            const int next = SegmentRunSequence(sequence, threshold, plain, nullptr);
            EXPECT_EQ(SegmentRunSequence(sequence, threshold, cached, &cache), next);
            EXPECT_EQ(std::vector<uint8_t>(plain, plain + 64), std::vector<uint8_t>(cached, cached + 64));
            EXPECT_GT(next, threshold);
            threshold = next;
        }
    }
}

}  // namespace
