// The container reader and frame record splitting over files built byte by
// byte, and over what the encoder library writes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "decoder/file/quarvdec_internal.h"
#include "format/container/container_format.h"
#include "format/container/frame_record.h"
#include "quarvdec.h"
#include "quarvmake.h"
#include "support/temp_dir.h"
#include "synthetic_qvx.h"

namespace {
QvxDecoder *OpenBytes(const std::vector<uint8_t> &bytes, int *status) {
    return QvxOpenMemory(bytes.data(), bytes.size(), status);
}

TEST(QvxReader, HeaderTracksAndIndexAsWritten) {
    // The top bits of the flags carry the scaling mode, read back as 3. A capacity of 9 leaves
    // four unused index slots past the five frames.
    SyntheticClip clip = SmallClip(QVXD_FLAG_ALPHA | (3u << 28));
    clip.capacity = 9;
    std::vector<uint8_t> bytes = BuildQvx(clip);
    int status = -100;
    QvxDecoder *d = OpenBytes(bytes, &status);
    ASSERT_NE(d, nullptr) << QvxStatusText(status);
    QvxInfo info;
    ASSERT_EQ(QvxGetInfo(d, &info), QVXD_OK);
    EXPECT_EQ(info.revision, 'i');
    EXPECT_EQ(info.width, 21u);
    EXPECT_EQ(info.height, 11u);
    EXPECT_EQ(info.frameCount, 5u);
    EXPECT_EQ(info.framesPresent, 5u);
    EXPECT_EQ(info.capacity, 9u);
    EXPECT_EQ(info.scalingMode, 3u);
    EXPECT_EQ(info.trackCount, 2u);
    EXPECT_EQ(info.fileSize, bytes.size());
    EXPECT_EQ(info.declaredSize, bytes.size());
    // 44 and 24 bytes come before the index, then ten 4-byte index words for a capacity of 9: 68 +
    // 40 = 108.
    EXPECT_EQ(info.frameDataOffset, 44u + 24 + 4 * 10);
    QvxTrack track;
    ASSERT_EQ(QvxGetTrack(d, 1, &track), QVXD_OK);
    EXPECT_EQ(track.trackId, 9u);
    EXPECT_EQ(track.sampleRate, 22050u);
    EXPECT_EQ(track.maxPacketPcmBytes, 8192u);
    // With two tracks, index 2 is past the end.
    EXPECT_EQ(QvxGetTrack(d, 2, &track), QVXD_ERR_ARGUMENT);
    // Frames 0 and 3 are keys.
    const bool keys[5] = {true, false, false, true, false};
    // Records lie end to end from the frame data offset, and the last one ends exactly at the end
    // of the file.
    uint64_t expectedOffset = info.frameDataOffset;
    for (uint32_t f = 0; f < 5; ++f) {
        QvxFrame frame;
        ASSERT_EQ(QvxGetFrame(d, f, &frame), QVXD_OK);
        EXPECT_EQ(frame.key != 0, keys[f]) << f;
        EXPECT_EQ(frame.offset, expectedOffset);
        EXPECT_TRUE(frame.present);
        expectedOffset += frame.bytes;
        QvxFrameParts parts;
        ASSERT_EQ(QvxGetFrameParts(d, f, &parts), QVXD_OK);
        // The four parts of a record account for every byte of it.
        EXPECT_EQ(parts.audioBytes + parts.alphaBytes + parts.lumaBytes + parts.chromaBytes, frame.bytes);
        EXPECT_EQ(parts.audioBytes, 8 + 4 * clip.frames[f].audioWords.size());
    }
    EXPECT_EQ(expectedOffset, bytes.size());
    QvxFrame frame;
    EXPECT_EQ(QvxGetFrame(d, 5, &frame), QVXD_ERR_ARGUMENT);
    QvxClose(d);
}

TEST(QvxReader, RevisionsFToIAreRead) {
    struct Case {
        const char magic[5];
        int status;
    } cases[] = {{"QVXf", QVXD_OK},
                 {"QVXg", QVXD_OK},
                 {"QVXh", QVXD_OK},
                 {"QVXi", QVXD_OK},
                 {"QVXe", QVXD_ERR_REVISION},
                 {"QVXj", QVXD_ERR_REVISION},
                 {"DRL4", QVXD_ERR_NOT_QUARV},
                 {"qvxi", QVXD_ERR_NOT_QUARV}};
    for (const Case &c : cases) {
        std::vector<uint8_t> bytes = BuildQvx(SmallClip(0));
        memcpy(bytes.data(), c.magic, 4);
        int status = -100;
        QvxDecoder *d = OpenBytes(bytes, &status);
        EXPECT_EQ(status, c.status) << c.magic;
        EXPECT_EQ(d != nullptr, c.status == QVXD_OK) << c.magic;
        // Also called with a null decoder, which must be accepted.
        QvxClose(d);
    }
}

// Writes the word little-endian over four bytes at offset.
void PatchWord(std::vector<uint8_t> &bytes, size_t offset, uint32_t word) { StoreLe32(&bytes[offset], word); }

TEST(QvxReader, ImpossibleHeadersAndIndexesAreRefused) {
    // For SmallClip(0) the index starts at 68 and holds six words, so frame data starts at 92.
    const size_t index = 44 + 24;
    struct Case {
        const char *what;
        size_t offset;
        uint32_t word;
        int status;
    } cases[] = {
        {"width 0", 20, 0, QVXD_ERR_HEADER},
        {"width 4033", 20, 4033, QVXD_ERR_HEADER},
        {"height 0", 24, 0, QVXD_ERR_HEADER},
        {"too many samples", 24, 800000, QVXD_ERR_HEADER},
        {"rate numerator 0", 28, 0, QVXD_ERR_HEADER},
        {"rate denominator 0", 32, 0, QVXD_ERR_HEADER},
        {"more frames than capacity", 8, 6, QVXD_ERR_HEADER},
        {"huge capacity", 16, 0xFFFFFFFF, QVXD_ERR_HEADER},
        {"capacity beyond the file", 16, 100000, QVXD_ERR_TRUNCATED},
        {"huge track count", 40, 0x40000000, QVXD_ERR_HEADER},
        {"track table beyond the file", 40, 100000, QVXD_ERR_TRUNCATED},
        {"first record not at the data", index, 44 + 24 + 24 + 4, QVXD_ERR_INDEX},
        {"record offsets out of order", index + 8, 44 + 24 + 24, QVXD_ERR_INDEX},
        {"record offset not word aligned", index + 4, 44 + 24 + 24 + 30, QVXD_ERR_INDEX},
        {"record inside the index", index + 4, 44, QVXD_ERR_INDEX},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> bytes = BuildQvx(SmallClip(0));
        PatchWord(bytes, c.offset, c.word);
        int status = -100;
        QvxDecoder *d = OpenBytes(bytes, &status);
        EXPECT_EQ(status, c.status) << c.what;
        // Every refusal must also return no decoder.
        EXPECT_EQ(d, nullptr) << c.what;
        QvxClose(d);
    }
}

// While a frame is being compressed a flush from another thread can write the
// index with that frame's start and key bit in the end entry.
TEST(QvxReader, KeyBitOnTheEndEntryOfAGrowingFileIsAccepted) {
    std::vector<uint8_t> bytes = BuildQvx(SmallClip(0));
    // The sixth word, after five frame entries, is the end entry. Offsets are word-aligned, so its
    // low bit is free to carry a key bit.
    size_t endEntry = 44 + 24 + 4 * 5;
    PatchWord(bytes, endEntry, WordAt(bytes, endEntry) | 1);
    int status = -100;
    QvxDecoder *d = OpenBytes(bytes, &status);
    ASSERT_NE(d, nullptr) << QvxStatusText(status);
    QvxInfo info;
    QvxGetInfo(d, &info);
    // The end entry's key bit does not turn it into a sixth frame.
    EXPECT_EQ(info.framesPresent, 5u);
    QvxClose(d);
}

TEST(QvxReader, RecordSplitting) {
    // Packs the words little-endian into a byte record.
    auto words = [](std::initializer_list<uint32_t> list) {
        std::vector<uint8_t> out;
        for (uint32_t w : list) {
            uint8_t b[4];
            StoreLe32(b, w);
            out.insert(out.end(), b, b + 4);
        }
        return out;
    };
    struct Case {
        const char *what;
        std::vector<uint8_t> record;
        uint32_t tracks, flags;
        int status;
        // Offsets and sizes within the record. They are checked only for cases that split.
        RecordSpan luma, chroma;
    } cases[] = {
        {"no audio, colour", words({8, 1, 2, 3}), 0, 0, QVXD_OK, {4, 4}, {8, 8}},
        {"silent track", words({0, 8, 1, 2}), 1, 0, QVXD_OK, {8, 4}, {12, 4}},
        {"audio block", words({8, 44, 9, 4}), 1, 0, QVXD_OK, {16, 0}, {16, 0}},
        {"greyscale, exact", words({0, 8, 5}), 1, QVXD_FLAG_GRAYSCALE, QVXD_OK, {8, 4}, {0, 0}},
        {"greyscale, bytes left over", words({0, 8, 5, 6}), 1, QVXD_FLAG_GRAYSCALE, QVXD_ERR_FRAME, {}, {}},
        {"audio runs past the record", words({12, 1, 2}), 1, 0, QVXD_ERR_FRAME, {}, {}},
        {"audio not whole words", words({2, 8, 1}), 1, 0, QVXD_ERR_FRAME, {}, {}},
        {"audio length wraps", words({0xFFFFFFFC, 8, 1}), 1, 0, QVXD_ERR_FRAME, {}, {}},
        {"luma word below 4", words({3, 1}), 0, 0, QVXD_ERR_FRAME, {}, {}},
        {"luma runs past", words({12, 1}), 0, 0, QVXD_ERR_FRAME, {}, {}},
        {"luma word wraps", words({0xFFFFFFFC, 1}), 0, 0, QVXD_ERR_FRAME, {}, {}},
        {"no room for luma word", words({0}), 1, 0, QVXD_ERR_FRAME, {}, {}},
        {"alpha then luma", words({8, 7, 8, 6, 1}), 0, QVXD_FLAG_ALPHA, QVXD_OK, {12, 4}, {16, 4}},
        {"alpha missing", words({}), 0, QVXD_FLAG_ALPHA, QVXD_ERR_FRAME, {}, {}},
    };
    for (const Case &c : cases) {
        FrameRecordLayout layout;
        // SplitFrameRecord only succeeds or fails, so failures are all mapped to QVXD_ERR_FRAME
        // for comparison.
        int status =
            SplitFrameRecord(c.record.data(), static_cast<uint32_t>(c.record.size()), c.tracks, c.flags, &layout)
                ? QVXD_OK
                : QVXD_ERR_FRAME;
        EXPECT_EQ(status, c.status) << c.what;
        if (status != QVXD_OK) continue;
        EXPECT_EQ(layout.luma.offset, c.luma.offset) << c.what;
        EXPECT_EQ(layout.luma.size, c.luma.size) << c.what;
        EXPECT_EQ(layout.chroma.offset, c.chroma.offset) << c.what;
        EXPECT_EQ(layout.chroma.size, c.chroma.size) << c.what;
    }
}

TEST(QvxReader, FileAndMemoryAgree) {
    TempDir dir;
    // QVXD_FLAG_ALPHA keeps all four plane kinds present, so each comparison below has a plane on
    // both sides.
    std::vector<uint8_t> bytes = BuildQvx(SmallClip(QVXD_FLAG_ALPHA));
    WriteWholeFile(dir.File("clip.qvx"), bytes);
    int status = -100;
    QvxDecoder *fromFile = QvxOpenFile(dir.File("clip.qvx").c_str(), &status);
    ASSERT_NE(fromFile, nullptr) << QvxStatusText(status);
    QvxDecoder *fromMemory = OpenBytes(bytes, &status);
    ASSERT_NE(fromMemory, nullptr);
    QvxSetPlaneDecoder(fromFile, FakePlaneDecode);
    QvxSetPlaneDecoder(fromMemory, FakePlaneDecode);
    QvxPicture a, b;
    for (int f = 0; f < 5; ++f) {
        ASSERT_EQ(QvxDecodeNextFrame(fromFile, &a), QVXD_OK);
        ASSERT_EQ(QvxDecodeNextFrame(fromMemory, &b), QVXD_OK);
        for (int kind = 0; kind < 4; ++kind)
            EXPECT_EQ(memcmp(a.planes[kind], b.planes[kind], size_t{a.stride[kind]} * 8), 0);
    }
    EXPECT_EQ(QvxDecodeNextFrame(fromFile, &a), QVXD_END);
    QvxClose(fromFile);
    QvxClose(fromMemory);
    // A name that does not exist fails with the open error.
    EXPECT_EQ(QvxOpenFile(dir.File("missing.qvx").c_str(), &status), nullptr);
    EXPECT_EQ(status, QVXD_ERR_OPEN);
}

// What the library writes must open, and every record it holds must split
// cleanly and decode.
TEST(QvxReader, ReadsWhatTheEncoderWrites) {
    TempDir dir;
    std::string name = dir.File("made.qvx");
    const uint32_t w = 40, h = 24, frames = 6;
    EncoderInstance *e =
        QuarvMake(name.c_str(), static_cast<int32_t>(w * 4), w, h, frames, 3, 1000, 25, 1, 0, nullptr, 2, nullptr);
    ASSERT_NE(e, nullptr);
    std::vector<uint32_t> pixels(w * h);
    for (uint32_t f = 0; f < frames; ++f) {
        // The top bit is always set, and each frame's pixels shift with f.
        for (uint32_t i = 0; i < w * h; ++i) pixels[i] = 0x80000000u | (i * 7 + f * 13) * 0x010203u;
        QuarvMakePutVideo(e, 2000, 6000, 0, pixels.data());
    }
    // Closing must return a nonzero result for a file that was written.
    ASSERT_GT(QuarvMakeClose(e, 0), 0u);
    int status = -100;
    QvxDecoder *d = QvxOpenFile(name.c_str(), &status);
    ASSERT_NE(d, nullptr) << QvxStatusText(status);
    QvxInfo info;
    QvxGetInfo(d, &info);
    EXPECT_EQ(info.width, w);
    EXPECT_EQ(info.height, h);
    // The capacity is the frame count given to QuarvMake.
    EXPECT_EQ(info.capacity, frames);
    EXPECT_EQ(info.videoFlags & QVXD_FLAG_ALPHA, QVXD_FLAG_ALPHA);
    // Every indexed frame's record is present in the file.
    EXPECT_EQ(info.framesPresent, info.frameCount);
    for (uint32_t f = 0; f < info.frameCount; ++f) {
        QvxFrameParts parts;
        EXPECT_EQ(QvxGetFrameParts(d, f, &parts), QVXD_OK) << f;
        QvxPicture p;
        EXPECT_EQ(QvxDecodeNextFrame(d, &p), QVXD_OK) << f;
        EXPECT_EQ(p.key != 0, f % 3 == 0) << f;  // the first frame, then every third (interval 3)
    }
    QvxClose(d);
}
}  // namespace
