// QuarvMakeFlush from a second thread while the first hands in frames; run
// under ThreadSanitizer by the test command.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "quarvmake.h"
#include "support/temp_dir.h"

namespace {
// The encoder is made with no message callback and a look-ahead of 4, and a second thread calls
// QuarvMakeFlush in a loop while this thread hands in all 20 promised frames, so a thread
// sanitizer run sees flush and put racing on the same instance.
TEST(FlushThread, FlushWhileFramesAreHandedIn) {
    TempDir dir;
    std::string out = dir.File("threads.qvx");
    const uint32_t w = 64, h = 48, frames = 20;
    EncoderInstance *e = QuarvMake(out.c_str(), w * 4, w, h, frames, 0, 0, 25, 1, 0, nullptr, 4, nullptr);
    ASSERT_NE(e, nullptr);
    std::atomic<bool> done{false};
    std::atomic<int> flushes{0};
    std::thread flusher([&] {
        while (!done.load()) flushes += QuarvMakeFlush(e);
    });
    std::vector<uint32_t> pixels(w * h);
    for (uint32_t f = 0; f < frames; ++f) {
        // Adding f * 3 to each index changes every frame's pixels, so no two frames handed in are
        // identical.
        for (uint32_t i = 0; i < w * h; ++i) pixels[i] = (i + f * 3) * 0x010203u;
        QuarvMakePutVideo(e, 2000, 8000, 0, pixels.data());
    }
    // The loop waits up to about five seconds for at least one flush that returned non-zero before
    // stopping the flusher, so that the EXPECT_GT on the count below does not depend on thread
    // timing.
    for (int wait = 0; wait < 5000 && flushes.load() == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    done = true;
    flusher.join();
    EXPECT_GT(flushes.load(), 0);
    EXPECT_GT(QuarvMakeClose(e, 0), 0u);
    auto file = ReadWholeFile(out);
    ASSERT_GE(file.size(), 44u);
    // Word 4 holds the size of everything after the first 8 bytes; for example, the empty 48-byte
    // file in the API tests stores 40 there.
    EXPECT_EQ(WordAt(file, 4), file.size() - 8);
}
}  // namespace
