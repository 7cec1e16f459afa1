/*
 * Checks that AnalyzePlane fills the same records whatever the thread limit, and when thread
 * starts fail. The fixture pins the limit at 1 for each test. Afterwards it restores the previous
 * limit and clears any fault plan, so a failed expectation leaks neither into later tests. Each
 * run starts from records filled with a fixed byte pattern and is compared byte for byte with a
 * single-thread run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "encoder/platform/platform.h"
#include "encoder/video/analysis/analyze_plane.h"
#include "quarvmake.h"
#include "test_planes.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 120;
constexpr int kBlocks = (kWidth / 8) * (kHeight / 8);

class AnalyzeThreadsTest : public ::testing::Test {
protected:
    void SetUp() override { previousLimit = QuarvMakeSetMaxCPUs(1); }
    void TearDown() override {
        OsSetFaultPlan(OsFaultPlan{});
        QuarvMakeSetMaxCPUs(previousLimit);
    }
    int32_t previousLimit = 1;
};

std::vector<BlockRecord> Analyze(const Plane &input, const Plane &reference, bool keyFrame) {
    // Fill with a pattern first: a record the analysis forgot shows up as a
    // difference between runs.
    std::vector<BlockRecord> records(kBlocks);
    memset(records.data(), 0x5a, records.size() * sizeof(BlockRecord));
    AnalyzePlane(records.data(), input.data(), reference.data(), kWidth, kHeight, keyFrame, TestModel());
    return records;
}

bool SameRecords(const std::vector<BlockRecord> &a, const std::vector<BlockRecord> &b) {
    // Records are compared as raw bytes, so any field that differs between runs fails, including
    // one left at the fill pattern.
    return memcmp(a.data(), b.data(), a.size() * sizeof(BlockRecord)) == 0;
}

TEST_F(AnalyzeThreadsTest, RecordsDoNotDependOnTheThreadLimit) {
    std::mt19937 rng(51);
    const Plane reference = TexturedPlane(rng, kWidth, kHeight);
    const Plane input = NextFrame(rng, reference, kWidth, kHeight, -4, 6);
    // Key frames and delta frames are each compared with their own single-thread run.
    for (bool keyFrame : {false, true}) {
        QuarvMakeSetMaxCPUs(1);
        const std::vector<BlockRecord> single = Analyze(input, reference, keyFrame);
        for (int limit : {2, 4}) {
            QuarvMakeSetMaxCPUs(limit);
            EXPECT_TRUE(SameRecords(Analyze(input, reference, keyFrame), single))
                << "limit " << limit << " key " << keyFrame;
        }
    }
}

TEST_F(AnalyzeThreadsTest, ThreadsThatCannotStartLeaveTheWorkToTheOthers) {
    std::mt19937 rng(52);
    const Plane reference = TexturedPlane(rng, kWidth, kHeight);
    const Plane input = NextFrame(rng, reference, kWidth, kHeight, 2, 1);
    QuarvMakeSetMaxCPUs(1);
    const std::vector<BlockRecord> single = Analyze(input, reference, false);
    QuarvMakeSetMaxCPUs(4);
    // The n-th thread start of the plane fails: starts 1 to 3 belong to the
    // motion search, 4 to the block analysis.
    for (uint32_t failing : {1u, 2u, 3u, 4u}) {
        // The fourth field picks which thread start fails; the records must still equal the
        // single-thread ones.
        OsSetFaultPlan(OsFaultPlan{0, 0, 0, failing});
        EXPECT_TRUE(SameRecords(Analyze(input, reference, false), single)) << "start " << failing << " fails";
    }
}

}  // namespace
