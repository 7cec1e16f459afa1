// The high-plane analysis spread over threads: the same area records and the
// same files whatever the thread limit.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "encoder/video/analysis/analyze_scaled_plane.h"
#include "scaled_planes.h"
#include "support/smooth_clip.h"
#include "support/temp_dir.h"

namespace {

// Each test starts with the limit at 1. TearDown hands back whatever value the setter returned in
// SetUp.
class ScaledThreadsTest : public ::testing::Test {
protected:
    void SetUp() override { previousLimit = QuarvMakeSetMaxCPUs(1); }
    void TearDown() override { QuarvMakeSetMaxCPUs(previousLimit); }
    int32_t previousLimit = 1;
};

std::vector<BlockRecord> AnalyzeAreas(const Plane &input, const Plane &reference, int width, int height,
                                      bool keyFrame) {
    // A record the analysis forgot shows up as a difference between runs.
    std::vector<BlockRecord> records(static_cast<size_t>((width / 16) * (height / 16)));
    // Only whole 16x16 areas get a record: 216 by 120 gives 13 by 7, that is 91 records. The
    // trailing 8-sample strips have none.
    memset(records.data(), 0x5a, records.size() * sizeof(BlockRecord));
    AnalyzeScaledPlane(records.data(), input.data(), reference.data(), width, height, keyFrame, TestModel());
    return records;
}

// Reads the whole file as bytes. A file that cannot be opened reads as empty.
std::vector<char> FileBytes(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(ScaledThreadsTest, AreaRecordsDoNotDependOnTheThreadLimit) {
    constexpr int kWidth = 216;
    constexpr int kHeight = 120;
    std::mt19937 rng(61);
    const Plane reference = SmoothPlane(rng, kWidth, kHeight);
    const Plane input = NextFrame(rng, reference, kWidth, kHeight, 2, -1);
    for (bool keyFrame : {false, true}) {
        // Reset on each pass, because the inner loop leaves the limit at 4.
        QuarvMakeSetMaxCPUs(1);
        const std::vector<BlockRecord> single = AnalyzeAreas(input, reference, kWidth, kHeight, keyFrame);
        for (int limit : {2, 4}) {
            QuarvMakeSetMaxCPUs(limit);
            // The reference is passed on key frames too, so only the flag differs between the two
            // passes.
            const std::vector<BlockRecord> many = AnalyzeAreas(input, reference, kWidth, kHeight, keyFrame);
            EXPECT_EQ(0, memcmp(many.data(), single.data(), single.size() * sizeof(BlockRecord)))
                << "limit " << limit << " key " << keyFrame;
        }
    }
}

TEST_F(ScaledThreadsTest, FilesWithScaledAreasDoNotDependOnTheThreadLimit) {
    TempDir dir;
    EncodeOptions o;
    o.formatCode = 1000;  // colour with alpha: every plane kind has areas
    o.target = 200;
    o.maximum = 800;
    std::vector<char> single;
    // Limit 1 runs first and its bytes become the baseline for the later limits.
    for (int limit : {1, 2, 4}) {
        QuarvMakeSetMaxCPUs(limit);
        const std::string name = dir.File("limit" + std::to_string(limit) + ".qvx");
        // A nonzero size confirms the encode produced output before its bytes are compared.
        ASSERT_GT(EncodeSmoothClip(name, 120, 56, 6, o).size, 0u);
        const std::vector<char> bytes = FileBytes(name);
        if (limit == 1) {
            single = bytes;
        } else {
            EXPECT_EQ(bytes, single) << "limit " << limit;
        }
    }
}

}  // namespace
