// The output must not depend on how many threads the analysis uses.
#include <gtest/gtest.h>

#include "support/encode_clip.h"
#include "support/temp_dir.h"

namespace {
TEST(ThreadLimits, IdenticalBytesWithOneTwoAndFourThreads) {
    ClipSpec clip{96, 64, 10, 6, true};
    EncodeOptions o;
    o.formatCode = 1000;
    std::vector<uint8_t> first;
    // Zero reads the current limit without changing it, so it can be restored after the loop.
    int32_t original = QuarvMakeSetMaxCPUs(0);
    for (int32_t threads : {1, 2, 4}) {
        QuarvMakeSetMaxCPUs(threads);
        TempDir dir;
        std::string name = dir.File("threads.qvx");
        ASSERT_GT(EncodeClip(name, clip, o).size, 0u);
        auto bytes = ReadWholeFile(name);
        // The one-thread file becomes the reference; the two- and four-thread files must equal it
        // byte for byte.
        if (first.empty())
            first = bytes;
        else
            EXPECT_EQ(bytes, first) << threads << " threads";
    }
    QuarvMakeSetMaxCPUs(original);
}
}  // namespace
