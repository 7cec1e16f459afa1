// The encoder instance's life: creation, the file layout it writes, refusals
// and failures, and how close publishes or discards the output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encoder/driver/encoder_instance.h"
#include "encoder/platform/platform.h"
#include "quarvmake.h"
#include "support/temp_dir.h"

namespace {
// Holds one call of the message callback. statusTemp copies the status's tempName, so a test can
// see which temporary file a message was about after the encoder has gone.
struct Message {
    int code;
    bool hasStatus;
    std::string text;
    std::string statusTemp;
};
std::vector<Message> gMessages;

// This is the callback handed to QuarvMake. It appends to the global gMessages, which SetUp
// clears, and returns 0. A null status pointer is recorded as hasStatus false with an empty
// temporary name.
int QUARV_CALL Record(int code, void *status, const char *text) {
    std::string temp = status ? static_cast<EncoderStatus *>(status)->tempName : "";
    gMessages.push_back(Message{code, status != nullptr, text, temp});
    return 0;
}

// Defaults give a valid 16 by 16 clip of 3 frames at 30/1 fps with look-ahead 4 and no audio, so
// each test changes only the field it is about.
struct Params {
    uint32_t width = 16, height = 16, total = 3, format = 0, num = 30, den = 1;
    int32_t keyInterval = 0, lookAhead = 4;
    std::vector<AudioTrackDesc> tracks;
};

// The encoder writes to out + ".tmp" and renames it onto out when it closes, so tests check both
// names. SetUp and TearDown both reset the fault plan, so faults armed by one test never reach the
// next, even when an assertion stops that test early.
struct QuarvMakeTest : ::testing::Test {
    TempDir dir;
    std::string out = dir.File("clip.qvx");
    std::string temp = out + ".tmp";
    void SetUp() override {
        gMessages.clear();
        OsSetFaultPlan(OsFaultPlan{});
    }
    void TearDown() override { OsSetFaultPlan(OsFaultPlan{}); }
    // The stride passed is width * 4 bytes, one 32-bit pixel per column. An empty track list is
    // passed as a null pointer rather than as the data of an empty vector.
    EncoderInstance *Make(const Params &p, const std::string &name) {
        return QuarvMake(name.c_str(), static_cast<int32_t>(p.width * 4), p.width, p.height, p.total, p.keyInterval,
                         p.format, p.num, p.den, static_cast<uint32_t>(p.tracks.size()),
                         p.tracks.empty() ? nullptr : p.tracks.data(), p.lookAhead, Record);
    }
    EncoderInstance *Make(const Params &p) { return Make(p, out); }
};

// The cases show the depth clamped to the range 2 to 64: -5, 0 and 1 become 2, 3 is kept as it is,
// and 65 and 1000 become 64.
TEST_F(QuarvMakeTest, LookAheadIsClampedToTwoThroughSixtyFour) {
    struct Case {
        int32_t given;
        uint32_t depth;
    } cases[] = {{-5, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 3}, {64, 64}, {65, 64}, {1000, 64}};
    for (Case c : cases) {
        Params p;
        p.lookAhead = c.given;
        EncoderInstance *e = Make(p);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->lookAhead, c.depth) << c.given;
        // A second argument of 1 discards the output, so no file is left behind between cases.
        QuarvMakeClose(e, 1);
    }
}

// Each case gives a format code and a frame rate and lists the header words they should produce:
// the rate is stored reduced, so 60/2 becomes 30/1, 50/25 becomes 2/1 and 7/7 becomes 1/1, while
// 30000/1001 and 15/2 stay as given. The flags word carries the scaling mode in its top four bits
// and the flags the format code implies, as listed per case.
TEST_F(QuarvMakeTest, FormatCodeAndFrameRateReachTheHeader) {
    struct Case {
        uint32_t format, num, den;
        uint32_t flagsWord, rateNum, rateDen;
    } cases[] = {
        {1102, 60, 2, 2u << 28 | FLAG_GRAYSCALE | FLAG_ALPHA, 30, 1},
        {99, 15, 2, 3u << 28, 15, 2},  // mode 99: only its low 4 bits fit
        {300, 30000, 1001, FLAG_GRAYSCALE, 30000, 1001},
        {0, 50, 25, 0, 2, 1},
        {1000, 7, 0 + 7, FLAG_ALPHA, 1, 1},
    };
    for (const Case &c : cases) {
        Params p;
        p.format = c.format;
        p.num = c.num;
        p.den = c.den;
        EncoderInstance *e = Make(p);
        ASSERT_NE(e, nullptr);
        // The instance keeps the two-digit mode itself, such as 99 for format 99; only the header
        // narrows it, to 99 & 15 = 3.
        EXPECT_EQ(e->scalingMode, c.format % 100);
        EXPECT_GT(QuarvMakeClose(e, 0), 0u);
        auto file = ReadWholeFile(out);
        ASSERT_GE(file.size(), 44u);
        EXPECT_EQ(WordAt(file, 28), c.rateNum) << c.format;
        EXPECT_EQ(WordAt(file, 32), c.rateDen) << c.format;
        EXPECT_EQ(WordAt(file, 36), c.flagsWord) << c.format;
    }
}

// Promising 0 frames makes the instance ignore any frame handed in. The file is then the 44-byte
// header plus an index of total + 1 = 1 word, which makes 48 bytes.
TEST_F(QuarvMakeTest, EmptyFileLayoutWithoutTracks) {
    Params p;
    p.width = 13;
    p.height = 7;
    p.total = 0;
    EncoderInstance *e = Make(p);
    ASSERT_NE(e, nullptr);
    std::vector<uint32_t> pixels(13 * 7, 0x00FF0000);
    QuarvMakePutVideo(e, 1000, 2000, 0, pixels.data());  // ignored: no frame was promised
    EXPECT_EQ(QuarvMakeClose(e, 0), 48u);
    EXPECT_FALSE(FileExists(temp));
    auto file = ReadWholeFile(out);
    ASSERT_EQ(file.size(), 48u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "QVXi");
    // The words from offset 4 onward: size after the first 8 bytes (48 - 8 = 40), three zeroes,
    // the width 13, the height 7, the rate 30/1, the flags 0, and the track count 0.
    const uint32_t expected[] = {40, 0, 0, 0, 13, 7, 30, 1, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(WordAt(file, 4 + 4 * i), expected[i]) << "word " << i;
    EXPECT_EQ(WordAt(file, 44), 0u);  // the index's single entry
}

TEST_F(QuarvMakeTest, TrackTableAndIndexOfAFileWithTracks) {
    Params p;
    p.total = 100;
    p.tracks = {AudioTrackDesc{7, 22050, 16, 2, 40, nullptr, nullptr},
                AudioTrackDesc{0xABCDEF01, 22050, 16, 2, 140, nullptr, nullptr},
                AudioTrackDesc{9, 8000, 8, 1, 5, nullptr, nullptr}};
    EncoderInstance *e = Make(p);
    ASSERT_NE(e, nullptr);
    // The expected size is the 44-byte header, 12 bytes per track for 3 tracks, and 4 bytes for
    // each of the 100 + 1 index entries: 44 + 36 + 404 = 484.
    const uint32_t frameData = 44 + 12 * 3 + 4 * 101;
    EXPECT_EQ(QuarvMakeClose(e, 0), frameData);
    auto file = ReadWholeFile(out);
    ASSERT_EQ(file.size(), frameData);
    EXPECT_EQ(WordAt(file, 16), 100u);  // capacity
    EXPECT_EQ(WordAt(file, 40), 3u);
    // The table is stored field by field across the tracks: three zero words, then each track's
    // rate-and-flags word, then each track's identifier. So the index begins at 44 + 36 = 80.
    const uint32_t table[9] = {0, 0, 0, 0x70005622, 0xE0005622, 0x10000000 + 8000, 7, 0xABCDEF01, 9};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(WordAt(file, 44 + 4 * i), table[i]) << "table word " << i;
    for (uint32_t i = 0; i <= 100; ++i) EXPECT_EQ(WordAt(file, 80 + 4 * i), 0u);
}

// Each refused argument must return null, give exactly one MSG_ERROR whose text starts as listed,
// and leave no temporary file. The accepted widest case afterwards pins the width limit at exactly
// 4032.
TEST_F(QuarvMakeTest, RefusesArgumentsThatCannotBeEncoded) {
    struct Case {
        const char *what;
        Params params;
        std::string name;
        const char *messageStart;
    };
    // The path length, plus 1 for the slash, plus 251 - path length characters makes a name of 252
    // characters in all, whatever the temporary folder's own length.
    std::string longName = dir.path + "/" + std::string(251 - dir.path.size() - 1 + 1, 'n');
    Params zeroRate, wide, badTrack, zeroWidth, zeroHeight;
    zeroRate.num = zeroRate.den = 0;
    wide.width = 4033;
    zeroWidth.width = 0;
    zeroHeight.height = 0;
    badTrack.tracks = {AudioTrackDesc{1, 44100, 16, 3, 0, nullptr, nullptr}};
    const Case cases[] = {
        {"name of 252 characters", Params{}, longName, "Quarv can't use this output file name"},
        {"frame rate 0/0", zeroRate, out, "Quarv can't encode this frame rate"},
        {"width 4033", wide, out, "Quarv can't encode frames wider than 4032"},
        {"width 0", zeroWidth, out, "Quarv can't encode frames of width or height 0."},
        {"height 0", zeroHeight, out, "Quarv can't encode frames of width or height 0."},
        {"three channels", badTrack, out, "Quarv can't encode this audio track"},
    };
    for (const Case &c : cases) {
        gMessages.clear();
        EXPECT_EQ(Make(c.params, c.name), nullptr) << c.what;
        ASSERT_EQ(gMessages.size(), 1u) << c.what;
        EXPECT_EQ(gMessages[0].code, MSG_ERROR);
        EXPECT_EQ(gMessages[0].text.rfind(c.messageStart, 0), 0u) << gMessages[0].text;
        EXPECT_FALSE(FileExists(c.name + ".tmp")) << c.what;
    }
    Params widest;
    widest.width = 4032;
    widest.height = 8;
    EncoderInstance *e = Make(widest);
    ASSERT_NE(e, nullptr);
    QuarvMakeClose(e, 1);
}

// A height of 0xFFFFFFF0 or a frame total of 0xFFFFFFFF makes the size arithmetic overflow. This
// is reported as "Out of memory!" with no status pointer, and before any temporary file exists.
TEST_F(QuarvMakeTest, SizesThatWouldOverflowAreRefusedAsOutOfMemory) {
    Params tall, endless;
    tall.height = 0xFFFFFFF0u;
    endless.total = 0xFFFFFFFFu;
    for (const Params &p : {tall, endless}) {
        gMessages.clear();
        EXPECT_EQ(Make(p), nullptr);
        ASSERT_EQ(gMessages.size(), 1u);
        EXPECT_EQ(gMessages[0].text, "Out of memory!");
        EXPECT_FALSE(gMessages[0].hasStatus);
        EXPECT_FALSE(FileExists(temp));
    }
}

// The folder does not exist, so creating the temporary file fails. Unlike the argument refusals,
// this message carries a status whose tempName is the name + ".tmp" that could not be made.
TEST_F(QuarvMakeTest, TemporaryFileThatCannotBeCreated) {
    std::string name = dir.File("no/such/folder/clip.qvx");
    EXPECT_EQ(Make(Params{}, name), nullptr);
    ASSERT_EQ(gMessages.size(), 1u);
    EXPECT_EQ(gMessages[0].text.rfind("Couldn't create temporary file.\n\nSome possible reasons", 0), 0u);
    EXPECT_TRUE(gMessages[0].hasStatus);
    EXPECT_EQ(gMessages[0].statusTemp, name + ".tmp");
}

// Two compressions to one output name at once: the second is refused at
// once, naming the file, and the first finishes as if alone.
TEST_F(QuarvMakeTest, ASecondCompressionToTheSameNameIsRefusedWhileTheFirstRuns) {
    // The first instance still holds out + ".tmp" while the second Make runs, so the second must
    // be refused. Afterwards the first fills its 3 promised frames and closes normally.
    EncoderInstance *first = Make(Params{});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Make(Params{}), nullptr);
    ASSERT_EQ(gMessages.size(), 1u);
    EXPECT_EQ(gMessages[0].text,
              "Couldn't create temporary file: another run is writing '" + temp + "' (the same output name).");
    std::vector<uint32_t> pixels(16 * 16, 0xFF808080u);
    for (int f = 0; f < 3; ++f) QuarvMakePutVideo(first, 200, 800, 0, pixels.data());
    EXPECT_GT(QuarvMakeClose(first, 0), 0u);
    EXPECT_TRUE(FileExists(out));
    EXPECT_FALSE(FileExists(temp));
}

// For n = 1 to 4 the fault plan's third field is set to n before Make and cleared right after it,
// so only creation meets the injected failure. Either creation succeeds and the file closes
// normally, or it fails with an error as its last message and leaves no temporary file.
TEST_F(QuarvMakeTest, EveryAllocationFailureIsReportedAndCleanedUp) {
    Params p;
    p.tracks = {AudioTrackDesc{1, 44100, 16, 2, 10, nullptr, nullptr}};
    for (uint32_t n = 1; n <= 4; ++n) {
        gMessages.clear();
        OsSetFaultPlan(OsFaultPlan{0, 0, n, 0});
        EncoderInstance *e = Make(p);
        OsSetFaultPlan(OsFaultPlan{});
        if (e) {
            EXPECT_GT(QuarvMakeClose(e, 0), 0u) << n;  // a lost stream buffer only means unbuffered writes
            continue;
        }
        ASSERT_FALSE(gMessages.empty()) << n;
        EXPECT_EQ(gMessages.back().code, MSG_ERROR);
        EXPECT_FALSE(FileExists(temp)) << n;
    }
}

// Making out a non-empty folder means the close cannot delete the old output. The close still
// reports a size, keeps the finished data under the temporary name, and sends exactly one message
// naming both paths.
TEST_F(QuarvMakeTest, OldOutputThatCannotBeDeletedKeepsTheTemporaryName) {
    // A folder under the output name cannot be deleted as a file.
    ASSERT_EQ(mkdir(out.c_str(), 0755), 0);
    WriteWholeFile(out + "/inside", {1, 2, 3});
    EncoderInstance *e = Make(Params{});
    ASSERT_NE(e, nullptr);
    EXPECT_GT(QuarvMakeClose(e, 0), 0u);
    EXPECT_TRUE(FileExists(temp));
    ASSERT_EQ(gMessages.size(), 1u);
    EXPECT_EQ(gMessages[0].text,
              "Quarv couldn't overwrite, '" + out + "', so the new Quarv file is called: '" + temp + "'.");
}

// When the close's write falls short, it returns 0, reports an error, and deletes the temporary
// file, and the old five bytes are left untouched. The second run, with no fault armed, shows that
// the replacement does happen once a close succeeds.
TEST_F(QuarvMakeTest, ExistingOutputIsReplacedOnlyWhenTheNewOneIsComplete) {
    std::vector<uint8_t> old = {9, 9, 9, 9, 9};
    WriteWholeFile(out, old);
    EncoderInstance *e = Make(Params{});
    ASSERT_NE(e, nullptr);
    // The close writes the final header and index; the first of those writes falls short.
    OsSetFaultPlan(OsFaultPlan{1, 2, 0, 0});
    EXPECT_EQ(QuarvMakeClose(e, 0), 0u);
    OsSetFaultPlan(OsFaultPlan{});
    EXPECT_EQ(ReadWholeFile(out), old);
    EXPECT_FALSE(FileExists(temp));
    ASSERT_EQ(gMessages.size(), 1u);
    EXPECT_EQ(gMessages[0].code, MSG_ERROR);
    EXPECT_NE(gMessages[0].text.find("couldn't write the whole output file"), std::string::npos);

    e = Make(Params{});
    ASSERT_NE(e, nullptr);
    EXPECT_GT(QuarvMakeClose(e, 0), 0u);
    EXPECT_NE(ReadWholeFile(out), old);
}

TEST_F(QuarvMakeTest, DiscardDeletesAndLeavesOldOutputAlone) {
    std::vector<uint8_t> old = {1, 2, 3};
    WriteWholeFile(out, old);
    EncoderInstance *e = Make(Params{});
    ASSERT_NE(e, nullptr);
    // The size returned is the one the discarded file had: header, empty
    // track table and an index of 3 + 1 entries.
    EXPECT_EQ(QuarvMakeClose(e, 1), 44u + 4 * 4);
    EXPECT_EQ(ReadWholeFile(out), old);
    EXPECT_FALSE(FileExists(temp));
    // Closing a null instance does nothing and returns 0.
    EXPECT_EQ(QuarvMakeClose(nullptr, 0), 0u);
}

// The header has four bits for the scaling mode: a format code asking for
// more keeps the low four of its two digits.
TEST_F(QuarvMakeTest, ScalingModesAboveFifteenKeepTheirLowFourBits) {
    // Each format code is paired with the header flags word it should give. Mode 16 keeps 0, 17
    // keeps 1, and 99 keeps 3. Code 1117 keeps 17's low bits, 1, and also sets the format flags
    // listed below bit 28.
    struct Case {
        uint32_t formatCode, videoFlags;
    } cases[] = {
        {15, 15u << 28}, {16, 0}, {17, 1u << 28}, {99, 3u << 28}, {1117, (1u << 28) | 0x120000u},
    };
    for (const Case &c : cases) {
        Params p;
        p.format = c.formatCode;
        EncoderInstance *e = Make(p);
        ASSERT_NE(e, nullptr) << c.formatCode;
        ASSERT_GT(QuarvMakeClose(e, 0), 0u) << c.formatCode;
        EXPECT_EQ(WordAt(ReadWholeFile(out), 36), c.videoFlags) << c.formatCode;
    }
}

TEST_F(QuarvMakeTest, FramesAreIgnoredAfterAbortOrError) {
    EncoderInstance *e = Make(Params{});
    ASSERT_NE(e, nullptr);
    std::vector<uint32_t> pixels(16 * 16, 0xFFFFFFFF);
    QuarvMakePutVideo(e, 100, 200, 0, pixels.data());
    // A white 0xFFFFFFFF pixel converts to a luma of 235. Seeing 235 still there after the black
    // frame proves that the aborted instance did not convert it.
    EXPECT_EQ(e->queue[0].planes[PLANE_Y][0], 235);  // converted into the next queue slot
    QuarvMakeAbort(e);
    EXPECT_EQ(e->cancelState, CANCEL_ABORT);
    std::vector<uint32_t> black(16 * 16, 0);
    QuarvMakePutVideo(e, 100, 200, 0, black.data());
    EXPECT_EQ(e->queue[0].planes[PLANE_Y][0], 235);
    // Every entry point given a null instance returns without effect, and QuarvMakeFlush returns
    // 0.
    QuarvMakePutVideo(nullptr, 100, 200, 0, black.data());
    QuarvMakeAbort(nullptr);
    EXPECT_EQ(QuarvMakeFlush(nullptr), 0);
    QuarvMakeClose(e, 1);
}

TEST_F(QuarvMakeTest, FlushRewritesTheHeaderOfTheGrowingFile) {
    EncoderInstance *e = Make(Params{});
    ASSERT_NE(e, nullptr);
    // Setting largestFrame gives the flush something to report without encoding any frame. The
    // returned 1 shows that it rewrote the header of the temporary file while that file was still
    // open.
    e->status.framesWritten = 0;
    e->largestFrame = 1234;  // as if a frame had been written
    EXPECT_EQ(QuarvMakeFlush(e), 1);
    auto file = ReadWholeFile(temp);
    // The temporary file holds the header plus an index of 3 + 1 words, which is 60 bytes, so its
    // size word is 60 - 8 = 52. Word 12 carries the largest frame size.
    ASSERT_EQ(file.size(), 44u + 16);
    EXPECT_EQ(WordAt(file, 4), 44u + 16 - 8);
    EXPECT_EQ(WordAt(file, 12), 1234u);
    QuarvMakeClose(e, 1);
}
}  // namespace
