// A process that encodes is killed (SIGKILL) at random moments. Whatever it
// left must be usable: the temporary file is read by our decoder and holds
// at least every frame of the last checkpoint the encoder finished, each
// record exactly as an undisturbed run writes it; the final name still holds
// the old file (or nothing, when the kill fell between the close's removal of
// the old file and its rename).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "encoder/platform/platform.h"
#include "reliability_support.h"

namespace {
int gReportPipe = -1;

// The child tells the parent each checkpoint as soon as it is on disk.
void ReportCheckpoint(void *, uint32_t framesCovered) {
    ssize_t put = write(gReportPipe, &framesCovered, sizeof framesCovered);
    (void)put;
}

EncodeJob CrashJob() {
    EncodeJob job;
    job.clip = ClipSpec{32, 24, 60, 25, false};
    job.flushEvery = 2;
    job.observer = ReportCheckpoint;
    return job;
}

struct ChildRun {
    bool finished;         // the encode ran to its end before the kill
    bool created;          // QuarvMake had returned
    uint32_t lastCovered;  // frames of the last finished checkpoint
};

// Runs the encode in a child, killed after delayUs (never when negative).
ChildRun RunChild(const std::string &output, long delayUs) {
    int fds[2];
    if (pipe(fds) != 0) ADD_FAILURE() << "pipe";
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        gReportPipe = fds[1];
        QuarvMakeSetMaxCPUs(1);
        uint64_t size = RunEncodeJob(output, CrashJob());
        _exit(size ? 0 : 1);
    }
    close(fds[1]);
    if (delayUs >= 0) {
        timespec pause{delayUs / 1000000, (delayUs % 1000000) * 1000};
        nanosleep(&pause, nullptr);
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ChildRun run{WIFEXITED(status) && WEXITSTATUS(status) == 0, false, 0};
    uint32_t covered;
    while (read(fds[0], &covered, sizeof covered) == sizeof covered) {
        run.created = true;
        run.lastCovered = covered;
    }
    close(fds[0]);
    return run;
}

std::vector<uint8_t> RecordBytes(QvxDecoder *d, const std::vector<uint8_t> &file, uint32_t frame) {
    QvxFrame f;
    if (QvxGetFrame(d, frame, &f) != QVXD_OK || f.offset + f.bytes > file.size()) return {};
    return std::vector<uint8_t>(file.begin() + static_cast<long>(f.offset),
                                file.begin() + static_cast<long>(f.offset + f.bytes));
}

// The temporary file left by a killed child against the undisturbed file.
void ExpectUsableRemains(const std::string &temp, const std::string &reference, const ChildRun &run) {
    std::vector<uint8_t> left = ReadWholeFile(temp), whole = ReadWholeFile(reference);
    int status = QVXD_OK;
    QvxDecoder *d = QvxOpenMemory(left.data(), left.size(), &status);
    ASSERT_NE(d, nullptr) << QvxStatusText(status) << " (" << left.size() << " bytes left)";
    QvxDecoder *r = QvxOpenMemory(whole.data(), whole.size(), &status);
    ASSERT_NE(r, nullptr);
    QvxInfo info;
    QvxGetInfo(d, &info);
    EXPECT_GE(info.frameCount, run.lastCovered);
    EXPECT_EQ(info.framesPresent, info.frameCount);
    for (uint32_t f = 0; f < info.frameCount; ++f)
        ASSERT_EQ(RecordBytes(d, left, f), RecordBytes(r, whole, f)) << "frame " << f;
    QvxClose(r);
    QvxClose(d);
    uint32_t frames = 0;
    EXPECT_EQ(DecodeEverything(temp, &frames), QVXD_OK);
    EXPECT_EQ(frames, info.frameCount);
}

TEST(CrashConsistency, KilledEncoderLeavesAReadableCheckpointAndTheOldFile) {
    TempDir dir;
    std::string output = dir.File("clip.qvx"), temp = output + ".tmp", reference = dir.File("reference.qvx");
    int32_t threadsBefore = QuarvMakeSetMaxCPUs(1);
    ASSERT_GT(RunEncodeJob(reference, CrashJob()), 0u);
    QuarvMakeSetMaxCPUs(threadsBefore);

    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunChild(output, -1).finished);
    long wholeUs = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count());
    ASSERT_EQ(ReadWholeFile(output), ReadWholeFile(reference));

    std::mt19937 random(20240613);
    int survived = 0;
    for (int kill = 0; kill < 16; ++kill) {
        // Every other kill falls into the first twentieth of the run, where
        // the file is created and the first checkpoints are made.
        uint32_t span = static_cast<uint32_t>(kill % 2 ? wholeUs / 20 : wholeUs);
        long delayUs = static_cast<long>(random() % span);
        SCOPED_TRACE(testing::Message() << "kill " << kill << " after " << delayUs << " of " << wholeUs << " us");
        WriteWholeFile(output, OldOutputBytes());
        std::remove(temp.c_str());
        ChildRun run = RunChild(output, delayUs);
        if (run.finished || (ReadWholeFile(output) == ReadWholeFile(reference) && !FileExists(temp))) continue;
        ++survived;
        std::vector<uint8_t> atFinalName = ReadWholeFile(output);
        EXPECT_TRUE(!FileExists(output) || atFinalName == OldOutputBytes());
        if (run.created) ExpectUsableRemains(temp, reference, run);
    }
    EXPECT_GE(survived, 8);
    RecordProperty("crashes_survived", survived);
}
}  // namespace
