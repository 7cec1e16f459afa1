// Analysis worker threads that cannot be started: the calling thread does
// their share, and the file is the very file of an undisturbed run.
#include <gtest/gtest.h>

#include "encoder/platform/platform.h"
#include "reliability_support.h"

namespace {
TEST(ThreadFaults, EveryFailingThreadStartStillEncodesTheSameFile) {
    TempDir dir;
    std::string output = dir.File("clip.qvx");
    int32_t threadsBefore = QuarvMakeSetMaxCPUs(3);
    OsSetFaultPlan(OsFaultPlan{});
    EncodeJob job;
    ASSERT_GT(RunEncodeJob(output, job), 0u);
    std::vector<uint8_t> reference = ReadWholeFile(output);
    // Every analysis step of a plane starts two workers: forty starts reach
    // into the third frame.
    for (uint32_t n = 1; n <= 40; ++n) {
        SCOPED_TRACE(testing::Message() << "thread start " << n);
        std::remove(output.c_str());
        OsSetFaultPlan(OsFaultPlan{0, 0, 0, n});
        uint64_t size = RunEncodeJob(output, job);
        OsSetFaultPlan(OsFaultPlan{});
        ASSERT_GT(size, 0u);
        EXPECT_EQ(ReadWholeFile(output), reference);
    }
    EXPECT_TRUE(SentMessages().empty());
    QuarvMakeSetMaxCPUs(threadsBefore);
}
}  // namespace
