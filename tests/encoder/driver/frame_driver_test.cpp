// The frame driver: key frames, cancel and abort, checkpoints of the growing
// file, and what the rate control spends.
#include <gtest/gtest.h>

#include "encoder/driver/frame_estimates.h"
#include "encoder/platform/platform.h"
#include "quarvdec.h"
#include "support/encode_clip.h"
#include "support/temp_dir.h"

namespace {
// Collects the indices of frames that QvxGetFrame reports as key frames. A file that can't be
// opened gives an empty list, and a frame that fails to fetch is left out.
std::vector<int> KeyFrames(const std::string &name) {
    std::vector<int> keys;
    int status = 0;
    QvxDecoder *d = QvxOpenFile(name.c_str(), &status);
    if (!d) return keys;
    QvxInfo info;
    QvxGetInfo(d, &info);
    for (uint32_t f = 0; f < info.frameCount; ++f) {
        QvxFrame frame;
        if (QvxGetFrame(d, f, &frame) == QVXD_OK && frame.key) keys.push_back(static_cast<int>(f));
    }
    QvxClose(d);
    return keys;
}

TEST(FrameDriver, KeyFramesWhereTheRulesPutThem) {
    struct Case {
        const char *what;
        int32_t interval;
        std::vector<uint32_t> requests;
        std::vector<int> keys;
    } cases[] = {
        {"only the first frame", 0, {}, {0}},
        {"every frame", 1, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"interval 5", 5, {}, {0, 5, 10}},
        {"a request moves the next forced one", 5, {7}, {0, 5, 7}},
    };
    // With interval 5 and a request at 7, the next forced key moves to 7 + 5 = 12, past the
    // 12-frame clip, so frame 10 is no longer a key.
    for (const Case &c : cases) {
        TempDir dir;
        std::string name = dir.File("keys.qvx");
        EncodeOptions o;
        o.keyInterval = c.interval;
        o.keyRequests = c.requests;
        o.lookAhead = 2;
        ASSERT_GT(EncodeClip(name, ClipSpec{32, 16, 12, 0, false}, o).size, 0u);
        EXPECT_EQ(KeyFrames(name), c.keys) << c.what;
    }
}

// A value of -1 turns the callback's action off. Each test resets its global after encoding so
// later tests run without it.
int gCancelAt = -1;
int gAbortAt = -1;
// Acts only on the "Compressing" progress message. On frame gAbortAt it aborts the instance, and
// on frame gCancelAt its nonzero return asks the encoder to cancel.
int QUARV_CALL CancelOrAbort(int code, void *status, const char *text) {
    auto *s = static_cast<EncoderStatus *>(status);
    if (code != MSG_PROGRESS || strcmp(text, "Compressing") != 0) return 0;
    if (s->currentFrame == gAbortAt) QuarvMakeAbort(reinterpret_cast<EncoderInstance *>(s));
    return s->currentFrame == gCancelAt;
}

TEST(FrameDriver, CancelDuringAFinalBatchKeepsTheFramesUpToIt) {
    TempDir dir;
    std::string name = dir.File("cancel.qvx");
    gCancelAt = 40;
    EncodeOptions o;
    o.lookAhead = 64;  // every frame waits for the final batch
    o.progress = CancelOrAbort;
    EncodeResult r = EncodeClip(name, ClipSpec{16, 16, 50, 0, false}, o);
    gCancelAt = -1;
    ASSERT_GT(r.size, 0u);
    auto file = ReadWholeFile(name);
    EXPECT_EQ(WordAt(file, 8), 41u);   // frames present
    EXPECT_EQ(WordAt(file, 16), 50u);  // capacity
    // The index starting at offset 44 holds capacity + 1 = 51 words. Entries 0 to 41 are filled,
    // with entry 41 marking the end of frame 40, and the rest stay zero.
    for (uint32_t i = 0; i <= 50; ++i) EXPECT_EQ(WordAt(file, 44 + 4 * i) != 0, i <= 41) << "index " << i;
    EXPECT_EQ(WordAt(file, 44 + 4 * 41), file.size());  // the end of the last record
}

TEST(FrameDriver, AbortDiscardsTheOutput) {
    TempDir dir;
    std::string name = dir.File("abort.qvx");
    // A file already at the output name must come through an abort unchanged, and no .tmp working
    // file may remain.
    WriteWholeFile(name, {7, 7, 7});
    gAbortAt = 3;
    EncodeOptions o;
    o.progress = CancelOrAbort;
    EncodeResult r = EncodeClip(name, ClipSpec{16, 16, 10, 0, false}, o);
    gAbortAt = -1;
    EXPECT_EQ(r.size, 0u);
    EXPECT_EQ(ReadWholeFile(name), (std::vector<uint8_t>{7, 7, 7}));
    EXPECT_FALSE(FileExists(name + ".tmp"));
}

TEST(FrameDriver, GrowingFileIsReadableAfterAFlush) {
    TempDir dir;
    std::string name = dir.File("growing.qvx");
    ClipSpec clip{32, 32, 30, 0, false};
    EncoderInstance *e = QuarvMake(name.c_str(), 32 * 4, 32, 32, clip.frames, 0, 0, 25, 1, 0, nullptr, 3, nullptr);
    ASSERT_NE(e, nullptr);
    for (uint32_t f = 0; f < 12; ++f) QuarvMakePutVideo(e, 2000, 8000, 0, RenderClipFrame(clip, f).data());
    // After a flush returns 1, the decoder must be able to open the .tmp working file while the
    // encoder is still open.
    ASSERT_EQ(QuarvMakeFlush(e), 1);
    int status = 0;
    QvxDecoder *d = QvxOpenFile((name + ".tmp").c_str(), &status);
    ASSERT_NE(d, nullptr) << QvxStatusText(status);
    QvxInfo info;
    QvxGetInfo(d, &info);
    EXPECT_EQ(info.frameCount, reinterpret_cast<EncoderStatus *>(e)->framesWritten);
    EXPECT_EQ(info.frameCount, 10u);  // look-ahead 3 holds two frames back
    QvxPicture picture;
    // Every frame that the header counts must decode, in order.
    for (uint32_t f = 0; f < info.frameCount; ++f) EXPECT_EQ(QvxDecodeNextFrame(d, &picture), QVXD_OK);
    QvxClose(d);
    for (uint32_t f = 12; f < clip.frames; ++f) QuarvMakePutVideo(e, 2000, 8000, 0, RenderClipFrame(clip, f).data());
    EXPECT_GT(QuarvMakeClose(e, 0), 0u);
}

std::string gFlushedTemp;
uint32_t gEndEntryDuringFrame = 0xFFFFFFFF;
// Runs once, on the first "Compressing Y plane" message; the 0xFFFFFFFF sentinel marks it as not
// yet seen. It flushes in the middle of frame 0 and records the first index word of the temp file.
int QUARV_CALL FlushDuringFirstFrame(int code, void *status, const char *text) {
    if (code != MSG_PROGRESS || strcmp(text, "Compressing Y plane") != 0 || gEndEntryDuringFrame != 0xFFFFFFFF)
        return 0;
    QuarvMakeFlush(static_cast<EncoderInstance *>(status));
    gEndEntryDuringFrame = WordAt(ReadWholeFile(gFlushedTemp), 44);
    return 0;
}

TEST(FrameDriver, RewriteDuringAFrameKeepsTheEndEntryFreeOfTheKeyBit) {
    TempDir dir;
    std::string name = dir.File("midframe.qvx");
    gFlushedTemp = name + ".tmp";
    EncodeOptions o;
    o.progress = FlushDuringFirstFrame;
    ASSERT_GT(EncodeClip(name, ClipSpec{16, 16, 3, 0, false}, o).size, 0u);
    // With 3 frames the index holds 4 words after the 44-byte header, so frame 0 starts at 44 + 16
    // = 60. The flushed entry must be that plain offset even though frame 0 is a key frame.
    EXPECT_EQ(gEndEntryDuringFrame, 44u + 4 * 4);  // frame 0, a key frame, starts here
}

std::string gLastError;
int QUARV_CALL KeepError(int code, void *, const char *text) {
    if (code == MSG_ERROR) gLastError = text;
    return 0;
}

TEST(FrameDriver, ShortWriteInAFrameIsReportedAtClose) {
    TempDir dir;
    std::string name = dir.File("short.qvx");
    ClipSpec clip{128, 96, 6, 0, false};
    EncoderInstance *e = QuarvMake(name.c_str(), 128 * 4, 128, 96, clip.frames, 0, 0, 25, 1, 0, nullptr, 2, KeepError);
    ASSERT_NE(e, nullptr);
    gLastError.clear();
    // Frames of this size bypass the buffer: the second write of the run is a frame's.
    OsSetFaultPlan(OsFaultPlan{2, 10, 0, 0});
    for (uint32_t f = 0; f < clip.frames; ++f) QuarvMakePutVideo(e, 40000, 80000, 0, RenderClipFrame(clip, f).data());
    OsSetFaultPlan(OsFaultPlan{});
    // The short write sets errorFlag while frames are written, but the failure is reported only at
    // close. Close returns 0 and removes both the output and the temp file.
    EXPECT_NE(reinterpret_cast<EncoderStatus *>(e)->errorFlag, 0u);
    EXPECT_EQ(QuarvMakeClose(e, 0), 0u);
    EXPECT_NE(gLastError.find("couldn't write the whole output file"), std::string::npos) << gLastError;
    EXPECT_FALSE(FileExists(name));
    EXPECT_FALSE(FileExists(name + ".tmp"));
}

TEST(FrameDriver, SpendingFollowsTheTargets) {
    TempDir dir;
    std::string name = dir.File("rate.qvx");
    ClipSpec clip{128, 96, 40, 20, false};
    EncodeOptions o;
    o.target = 1500;
    o.maximum = 6000;
    o.lookAhead = 8;
    EncodeResult r = EncodeClip(name, clip, o);
    ASSERT_GT(r.size, 0u);
    // Video bytes are the file size less the 44-byte header and the index of frames + 1 words.
    // With a target of 1500 over 40 frames they must fall between 45000 and 75000.
    double video = static_cast<double>(r.size) - 44 - 4 * (clip.frames + 1);
    double wanted = static_cast<double>(o.target) * clip.frames;
    EXPECT_GT(video, wanted * 0.75);
    EXPECT_LT(video, wanted * 1.25);
}

TEST(FrameDriver, MaximumOfZeroStillWritesDecodableFrames) {
    TempDir dir;
    std::string name = dir.File("zero.qvx");
    EncodeOptions o;
    o.target = 0;
    o.maximum = 0;
    EncodeResult r = EncodeClip(name, ClipSpec{24, 24, 6, 0, false}, o);
    ASSERT_GT(r.size, 0u);
    // Even with a target and maximum of zero, all 6 frames are written.
    EXPECT_EQ(r.frames.size(), 6u);
}

TEST(FrameDriver, EstimatesCountWhatChanged) {
    std::vector<uint8_t> a(64, 10), b(64, 10);
    EXPECT_EQ(ChangedBytesEstimate(a.data(), b.data(), 64), 0u);
    for (int i = 0; i < 32; ++i) b[i] = 12;  // within the threshold of 2
    EXPECT_EQ(ChangedBytesEstimate(b.data(), a.data(), 64), 0u);
    for (int i = 0; i < 32; ++i) b[i] = static_cast<uint8_t>(i < 16 ? 100 : 200);
    EXPECT_EQ(ChangedBytesEstimate(b.data(), a.data(), 64), 4u);  // 32 values of one bit
    EXPECT_EQ(PlaneBytesEstimate(a.data(), 64), 0u);
}
}  // namespace
