// One instance encodes 10000 small frames with an audio track. Its memory
// stays flat, the growing file is whole at every checkpoint, and at the end
// the header, track table and index describe exactly the records written.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>

#include "system/reliability/reliability_support.h"

namespace {
constexpr uint32_t kFrames = 10000;
constexpr uint32_t kCheckpointEvery = 1000;
constexpr int32_t kKeyInterval = 250;
// Heap bytes in use may wander by what a few frames and the decoder's
// freed blocks leave in the allocator's bins, never by what 9000 frames add.
constexpr size_t kAllowedGrowth = 64 * 1024;

struct Soak {
    std::string temp;
    uint32_t checkpoints = 0;
    size_t heapAtFirst = 0, heapMost = 0;
};

size_t HeapInUse() { return mallinfo2().uordblks; }

// The growing file as another process would read it right after a checkpoint.
void CheckGrowingFile(void *context, uint32_t covered) {
    auto *soak = static_cast<Soak *>(context);
    if (covered == 0) return;
    ++soak->checkpoints;
    int status = 0;
    QvxDecoder *d = QvxOpenFile(soak->temp.c_str(), &status);
    ASSERT_NE(d, nullptr) << QvxStatusText(status);
    QvxInfo info;
    QvxGetInfo(d, &info);
    EXPECT_EQ(info.frameCount, covered);
    EXPECT_EQ(info.framesPresent, covered);
    EXPECT_EQ(info.capacity, kFrames);
    // The last key frame and everything after it decode.
    EXPECT_EQ(QvxSeekFrame(d, covered - 1), QVXD_OK);
    QvxPicture picture;
    EXPECT_EQ(QvxDecodeNextFrame(d, &picture), QVXD_OK);
    EXPECT_EQ(picture.frame, covered - 1);
    QvxAudio audio;
    EXPECT_EQ(QvxDecodeAudio(d, covered - 1, 0, &audio), QVXD_OK);
    QvxClose(d);
    size_t heap = HeapInUse();
    if (soak->checkpoints == 1) soak->heapAtFirst = heap;
    soak->heapMost = std::max(soak->heapMost, heap);
}

void ExpectFinalFileDescribed(const std::string &name) {
    std::vector<uint8_t> file = ReadWholeFile(name);
    int status = 0;
    QvxDecoder *d = QvxOpenMemory(file.data(), file.size(), &status);
    ASSERT_NE(d, nullptr) << QvxStatusText(status);
    QvxInfo info;
    QvxGetInfo(d, &info);
    EXPECT_EQ(info.frameCount, kFrames);
    EXPECT_EQ(info.framesPresent, kFrames);
    EXPECT_EQ(info.declaredSize, file.size());
    QvxTrack track;
    ASSERT_EQ(QvxGetTrack(d, 0, &track), QVXD_OK);
    uint32_t largest = 0, largestPcm = 0;
    uint64_t end = info.frameDataOffset;
    for (uint32_t f = 0; f < kFrames; ++f) {
        QvxFrame frame;
        ASSERT_EQ(QvxGetFrame(d, f, &frame), QVXD_OK);
        ASSERT_EQ(frame.offset, end) << f;  // records follow each other without gaps
        end += frame.bytes;
        largest = std::max(largest, frame.bytes);
        EXPECT_EQ(frame.key != 0, f % kKeyInterval == 0) << f;
        QvxAudioPacket packet;
        ASSERT_EQ(QvxGetAudioPacket(d, f, 0, &packet), QVXD_OK);
        largestPcm = std::max(largestPcm, packet.pcmBytes);
    }
    EXPECT_EQ(end, file.size());
    EXPECT_EQ(info.largestFrame, largest);
    EXPECT_EQ(track.maxPacketPcmBytes, largestPcm);
    QvxClose(d);
}

TEST(Soak, TenThousandFramesInOneInstance) {
    TempDir dir;
    std::string output = dir.File("soak.qvx");
    Soak soak;
    soak.temp = output + ".tmp";
    EncodeJob job;
    job.clip = ClipSpec{16, 16, kFrames, 5000, false};
    job.keyInterval = kKeyInterval;
    job.flushEvery = kCheckpointEvery;
    job.target = 120;
    job.maximum = 1200;
    job.observer = CheckGrowingFile;
    job.observerContext = &soak;
    SentMessages().clear();
    // Worker threads would only add thread starts to every frame of a 16x16 clip.
    int32_t threadsBefore = QuarvMakeSetMaxCPUs(1);
    uint64_t size = RunEncodeJob(output, job);
    QuarvMakeSetMaxCPUs(threadsBefore);
    ASSERT_GT(size, 0u);
    EXPECT_TRUE(SentMessages().empty());
    EXPECT_EQ(soak.checkpoints, kFrames / kCheckpointEvery);
    EXPECT_LE(soak.heapMost, soak.heapAtFirst + kAllowedGrowth)
        << "heap in use " << soak.heapAtFirst << " after the first checkpoint";
    RecordProperty("heap_at_first_checkpoint", static_cast<int>(soak.heapAtFirst));
    RecordProperty("heap_most", static_cast<int>(soak.heapMost));
    ExpectFinalFileDescribed(output);
}
}  // namespace
