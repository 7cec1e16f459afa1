/*
 * Tests the buffered FileStream against an OS layer whose write calls can be counted and made to
 * fail through OsSetFaultPlan. Each test creates or opens a stream on a file in a fresh temporary
 * directory, then writes, seeks or reads through it, closes it and compares what ReadWholeFile
 * finds on disk. The fixture clears the fault plan before and after every test, so a plan set by
 * one test never reaches the next.
 */
#include "encoder/container/file_stream.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/temp_dir.h"

namespace {
// This is 131072 bytes, so the 300 KiB blocks below (307200 bytes) are larger than the buffer.
constexpr uint32_t kBuffer = 0x20000;

std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + seed);
    return v;
}

struct FileStreamTest : ::testing::Test {
    TempDir dir;
    std::string name = dir.File("stream.bin");
    void SetUp() override { OsSetFaultPlan(OsFaultPlan{}); }
    void TearDown() override { OsSetFaultPlan(OsFaultPlan{}); }
};

TEST_F(FileStreamTest, LargeBlockOnFreshStreamIsOneDirectWrite) {
    FileStream *s = CreateFileStream(kBuffer, name.c_str(), true);
    ASSERT_NE(s, nullptr);
    auto block = Pattern(300 * 1024, 1);
    // The plan is set again just before the write being measured, and OsWriteCalls is then
    // expected to count that write alone.
    OsSetFaultPlan(OsFaultPlan{});
    EXPECT_EQ(StreamWrite(s, block.data(), 300 * 1024), 300u * 1024);
    EXPECT_EQ(OsWriteCalls(), 1u);
    EXPECT_TRUE(CloseFileStream(s));
    EXPECT_EQ(ReadWholeFile(name), block);
}

TEST_F(FileStreamTest, SmallWriteThenLargeBlockFillsBufferThenGoesDirect) {
    FileStream *s = CreateFileStream(kBuffer, name.c_str(), true);
    auto head = Pattern(4, 9);
    auto block = Pattern(300 * 1024, 2);
    StreamWrite(s, head.data(), 4);
    OsSetFaultPlan(OsFaultPlan{});
    StreamWrite(s, block.data(), 300 * 1024);
    // The buffer (4 + 131068 bytes) goes out, then the remaining 176132 bytes directly.
    EXPECT_EQ(OsWriteCalls(), 2u);
    EXPECT_EQ(StreamPosition(s), 4u + 300 * 1024);
    // The buffer is empty after the call, so the tail went straight to the system instead of
    // staying buffered.
    EXPECT_EQ(s->cursor, 0u);
    EXPECT_EQ(300u * 1024 - 131068, 176132u);
    CloseFileStream(s);
    head.insert(head.end(), block.begin(), block.end());
    EXPECT_EQ(ReadWholeFile(name), head);
}

TEST_F(FileStreamTest, SizeCountsBufferedBytesAndSurvivesPatching) {
    FileStream *s = CreateFileStream(kBuffer, name.c_str(), true);
    auto bytes = Pattern(10, 3);
    StreamWrite(s, bytes.data(), 10);
    EXPECT_EQ(StreamSize(s), 10u);
    EXPECT_TRUE(ReadWholeFile(name).empty());  // nothing has reached the file yet

    auto more = Pattern(100, 4);
    StreamWrite(s, more.data(), 100);
    uint64_t end = StreamPosition(s);
    // StreamSeek returns the position it leaves, here end = 110. The 12-byte patch overwrites
    // offsets 4 to 15 and must not grow the size.
    EXPECT_EQ(StreamSeek(s, 4), end);
    auto patch = Pattern(12, 5);
    StreamWrite(s, patch.data(), 12);
    StreamSeek(s, end);
    EXPECT_EQ(StreamSize(s), 110u);
    CloseFileStream(s);
    auto file = ReadWholeFile(name);
    ASSERT_EQ(file.size(), 110u);
    EXPECT_TRUE(std::equal(patch.begin(), patch.end(), file.begin() + 4));
}

TEST_F(FileStreamTest, ReadsBackWhatWasWrittenAndStopsAtTheEnd) {
    // The 64-byte buffer is far smaller than the 1000 bytes written, so the reads below cover many
    // buffer-sized pieces.
    FileStream *s = CreateFileStream(64, name.c_str(), true);
    auto bytes = Pattern(1000, 6);
    StreamWrite(s, bytes.data(), 1000);
    StreamSeek(s, 100);
    std::vector<uint8_t> got(50);
    EXPECT_EQ(StreamRead(s, got.data(), 50), 50u);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin() + 100));
    // Seeking inside what is buffered, then reading past the end.
    StreamSeek(s, 120);
    std::vector<uint8_t> rest(2000);
    // Only 1000 - 120 = 880 bytes remain, so a request for 2000 returns 880.
    EXPECT_EQ(StreamRead(s, rest.data(), 2000), 880u);
    EXPECT_TRUE(std::equal(bytes.begin() + 120, bytes.end(), rest.begin()));
    // Writing after reading switches back at the logical position.
    StreamSeek(s, 10);
    // The word lands at bytes 10 to 13. Byte 14 and the 1000-byte size stay unchanged.
    StreamWriteWord(s, 0x04030201);
    CloseFileStream(s);
    auto file = ReadWholeFile(name);
    ASSERT_EQ(file.size(), 1000u);
    EXPECT_EQ(WordAt(file, 10), 0x04030201u);
    EXPECT_EQ(file[14], bytes[14]);
}

TEST_F(FileStreamTest, OpenForReadingSeesTheFile) {
    auto bytes = Pattern(5000, 7);
    WriteWholeFile(name, bytes);
    FileStream *s = OpenFileStream(256, name.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(StreamSize(s), 5000u);
    std::vector<uint8_t> got(5000);
    EXPECT_EQ(StreamRead(s, got.data(), 3), 3u);
    EXPECT_EQ(StreamRead(s, got.data() + 3, 4997), 4997u);
    EXPECT_EQ(got, bytes);
    EXPECT_TRUE(CloseFileStream(s));
    EXPECT_EQ(OpenFileStream(256, dir.File("missing").c_str()), nullptr);
}

// Every place that hands bytes to the system flags a short write: inside
// Write, inside Flush and at Close.
TEST_F(FileStreamTest, ShortWritesAreFlaggedWherePossible) {
    struct Case {
        const char *where;
        uint32_t blockBytes;
        bool flush;
    };
    // A block larger than kBuffer goes out directly, while a 10-byte block stays buffered until an
    // explicit flush or the close.
    for (Case c : {Case{"direct write", 300 * 1024, false}, Case{"flush", 10, true}, Case{"close", 10, false}}) {
        FileStream *s = CreateFileStream(kBuffer, name.c_str(), true);
        auto bytes = Pattern(c.blockBytes, 8);
        // Under this plan the write that reaches the system comes up short. Close must return
        // false in every case, and after an explicit flush writeError is already set.
        OsSetFaultPlan(OsFaultPlan{1, 3, 0, 0});
        StreamWrite(s, bytes.data(), c.blockBytes);
        if (c.flush) {
            StreamFlush(s, true);
            EXPECT_TRUE(s->writeError) << c.where;
        }
        EXPECT_FALSE(CloseFileStream(s)) << c.where;
        // The plan is cleared inside the loop so that the next case's CreateFileStream runs
        // without it.
        OsSetFaultPlan(OsFaultPlan{});
    }
}

TEST_F(FileStreamTest, UnbufferedWhenTheBufferCannotBeHad) {
    FileStream *s = CreateFileStream(kBuffer, name.c_str(), true);
    // Under this plan the stream ends up with no buffer, as the check on s->buffer shows. Writing,
    // size, seek and reads must still work, giving 100 + 4 = 104 bytes.
    OsSetFaultPlan(OsFaultPlan{0, 0, 1, 0});
    auto bytes = Pattern(100, 9);
    EXPECT_EQ(StreamWrite(s, bytes.data(), 100), 100u);
    OsSetFaultPlan(OsFaultPlan{});
    EXPECT_EQ(s->buffer, nullptr);
    StreamWriteWord(s, 7);
    EXPECT_EQ(StreamSize(s), 104u);
    StreamSeek(s, 0);
    std::vector<uint8_t> got(104);
    EXPECT_EQ(StreamRead(s, got.data(), 104), 104u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), got.begin()));
    EXPECT_TRUE(CloseFileStream(s));
}
}  // namespace

namespace {
void WriteWholeFile(const std::string &name, const std::vector<uint8_t> &bytes) {
    FILE *f = fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// Two runs writing the same output name share one temporary name: the file
// belongs to whoever created it first, and a second writer neither gets it
// nor truncates it.
TEST_F(FileStreamTest, ASecondWriterIsRefusedAndLeavesTheFirstWritersBytes) {
    FileStream *first = CreateFileStream(kBuffer, name.c_str(), true);
    ASSERT_NE(first, nullptr);
    auto block = Pattern(300 * 1024, 3);
    ASSERT_EQ(StreamWrite(first, block.data(), 300 * 1024), 300u * 1024);
    bool heldByAnother = false;
    // The second create on the same name returns null and sets heldByAnother. The first writer's
    // 307200 bytes survive intact through its close.
    EXPECT_EQ(CreateFileStream(kBuffer, name.c_str(), true, &heldByAnother), nullptr);
    EXPECT_TRUE(heldByAnother);
    EXPECT_TRUE(CloseFileStream(first));
    EXPECT_EQ(ReadWholeFile(name), block);
}

// What a killed run leaves behind holds no lock: a new run takes it over.
TEST_F(FileStreamTest, AStaleFileWithoutAWriterIsTakenOverAndTruncated) {
    WriteWholeFile(name, Pattern(5000, 9));
    // This starts as true so the test can see CreateFileStream set it to false. The 5000 old bytes
    // are truncated away, leaving only the 3 new ones.
    bool heldByAnother = true;
    FileStream *s = CreateFileStream(kBuffer, name.c_str(), true, &heldByAnother);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(heldByAnother);
    ASSERT_EQ(StreamWrite(s, "new", 3), 3u);
    EXPECT_TRUE(CloseFileStream(s));
    EXPECT_EQ(ReadWholeFile(name), (std::vector<uint8_t>{'n', 'e', 'w'}));
}
}  // namespace
