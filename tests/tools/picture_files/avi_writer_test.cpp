// AVI files written and read back by our AVI reader: 32-bit frames keep
// their alpha, 24-bit ones are opaque, 8-bit ones keep their palette and its
// changes, the sound comes back byte for byte, and past a (here small) RIFF
// limit the file goes on in "AVIX" parts that the reader follows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "tools/common/avi_format.h"
#include "tools/common/avi_writer.h"
#include "tools/common/frame_source.h"
#include "tools/common/picture_samples.h"
#include "tools/picture_files/test_pictures.h"

namespace {
// Frames written per case; the palette switches halfway, at frame 6.
constexpr uint32_t kFrames = 12;

// One AVI to write; riffLimit caps each RIFF part, and the default size of 13x7 has odd sides.
struct AviCase {
    const char *name;
    uint32_t bits;
    bool sound;
    uint32_t channels, bitsPerSample;
    uint64_t riffLimit;
    uint32_t width = 13, height = 7;
};

// The two cases with a 3000-byte limit are the ones that must spill into AVIX parts. The last case
// is a single pixel.
const AviCase kCases[] = {
    {"24-bit", 24, false, 0, 0, uint64_t{1} << 30},
    {"32-bit with alpha", 32, false, 0, 0, uint64_t{1} << 30},
    {"8-bit, palette changing", 8, false, 0, 0, uint64_t{1} << 30},
    {"24-bit, 16-bit stereo", 24, true, 2, 16, uint64_t{1} << 30},
    {"8-bit, 8-bit mono", 8, true, 1, 8, uint64_t{1} << 30},
    {"24-bit in AVIX parts", 24, true, 2, 16, 3000},
    {"8-bit in AVIX parts", 8, true, 1, 16, 3000},
    {"1x1", 24, true, 1, 8, uint64_t{1} << 30, 1, 1},
};

// Frame f: true colour pictures vary with f; 8-bit ones take a new palette
// from frame kFrames / 2 on.
Picture TruecolourFrame(const AviCase &c, uint32_t f) {
    // XORing every pixel with f × 0x030507 makes each frame differ from the one before.
    Picture p = SmoothPicture(c.width, c.height, c.bits == 32);
    for (uint32_t &pixel : p.pixels) pixel ^= f * 0x030507;
    return p;
}

IndexedPicture IndexedFrame(const AviCase &c, uint32_t f) {
    IndexedPicture p = PatternPicture(c.width, c.height, 20, f);
    // The palette comes from a 1x1 pattern with seed 0 for frames 0 to 5 and seed 11 from frame 6
    // on, so an 8-bit file holds exactly one palette change.
    p.palette = PatternPicture(1, 1, 20, f < kFrames / 2 ? 0 : 11).palette;
    return p;
}

Picture ExpectedFrame(const AviCase &c, uint32_t f) {
    // A 24-bit file stores no alpha, so the expected picture is the opaque form of the source;
    // 32-bit frames keep their alpha.
    if (c.bits == 8) return ExpandIndexed(IndexedFrame(c, f));
    Picture p = TruecolourFrame(c, f);
    return c.bits == 32 ? p : Opaque(p);
}

std::vector<uint8_t> FrameSound(const AviCase &c, uint32_t f) {
    // Frame f carries 100 + 7f sample frames. For f = 2 in 16-bit stereo that is 114 × 2 × 2 = 456
    // bytes, and without sound it is none. The bytes follow i × 31 + f.
    std::vector<uint8_t> pcm(c.sound ? (100 + 7 * f) * c.channels * c.bitsPerSample / 8 : 0);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<uint8_t>(i * 31 + f);
    return pcm;
}

// Writes the case to one scratch path at 30000/1001 frames per second, overwriting the file left
// by the previous case.
std::string WriteAvi(const AviCase &c) {
    std::string path = std::string(PICTURE_FILES_SCRATCH) + "/written.avi";
    FILE *file = fopen(path.c_str(), "wb+");
    EXPECT_NE(file, nullptr);
    AviWriterSettings s;
    s.width = c.width;
    s.height = c.height;
    s.rateNum = 30000;
    s.rateDen = 1001;
    s.bitsPerPixel = c.bits;
    s.sound = c.sound;
    s.sampleRate = 22050;
    s.channels = c.channels;
    s.bitsPerSample = c.bitsPerSample;
    s.riffLimit = c.riffLimit;
    AviWriter w;
    std::string error;
    EXPECT_TRUE(StartAvi(&w, file, s, &error)) << error;
    for (uint32_t f = 0; f < kFrames; ++f) {
        Picture truecolour = TruecolourFrame(c, f);
        IndexedPicture indexed = IndexedFrame(c, f);
        std::vector<uint8_t> pcm = FrameSound(c, f);
        // An 8-bit file is given only the indexed frame, any other only the true colour one; the
        // sound for the frame goes in the same call.
        EXPECT_TRUE(AddAviFrame(&w, c.bits == 8 ? nullptr : &truecolour, c.bits == 8 ? &indexed : nullptr, pcm.data(),
                                pcm.size(), &error))
            << error;
    }
    EXPECT_TRUE(FinishAvi(&w, &error)) << error;
    fclose(file);
    return path;
}

// Counts matches at every byte offset, not only at chunk starts.
size_t CountTag(const std::vector<uint8_t> &bytes, const char *tag) {
    size_t n = 0;
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) n += memcmp(&bytes[i], tag, 4) == 0;
    return n;
}
}  // namespace

// Each frame is read from the offset and size the reader found and decoded with the palette in
// force at that frame. The sound is checked as one stream: all frames' PCM joined in order.
TEST(AviWriter, OurReaderReadsEveryFrameAndTheSound) {
    for (const AviCase &c : kCases) {
        SCOPED_TRACE(c.name);
        std::string path = WriteAvi(c);
        FILE *file = fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        std::vector<uint8_t> whole = ReadWholeFile(path);
        AviFile avi;
        std::string error;
        ASSERT_TRUE(ReadAviFile(file, whole.size(), &avi, &error)) << error;
        EXPECT_TRUE(avi.notes.empty());
        EXPECT_EQ(avi.rateNum, 30000u);
        EXPECT_EQ(avi.rateDen, 1001u);
        EXPECT_EQ(avi.video.bitsPerPixel, c.bits);
        ASSERT_EQ(avi.frames.size(), kFrames);
        std::vector<uint8_t> frame;
        for (uint32_t f = 0; f < kFrames; ++f) {
            std::vector<uint32_t> palette;
            ASSERT_TRUE(AviPaletteAt(file, avi, f, &palette));
            frame.resize(avi.frames[f].size);
            ASSERT_TRUE(fseek(file, static_cast<long>(avi.frames[f].offset), SEEK_SET) == 0 &&
                        fread(frame.data(), 1, frame.size(), file) == frame.size());
            std::vector<uint32_t> pixels(size_t{c.width} * c.height);
            AviFrameToBgra(avi.video, frame.data(), pixels.data(), c.bits == 8 ? palette.data() : nullptr);
            EXPECT_EQ(pixels, ExpectedFrame(c, f).pixels) << "frame " << f;
        }
        ASSERT_EQ(avi.audio.size(), c.sound ? 1u : 0u);
        if (c.sound) {
            std::vector<uint8_t> expected, read;
            for (uint32_t f = 0; f < kFrames; ++f) {
                std::vector<uint8_t> pcm = FrameSound(c, f);
                expected.insert(expected.end(), pcm.begin(), pcm.end());
            }
            ASSERT_TRUE(ReadAviAudio(file, avi.audio[0], &read));
            EXPECT_EQ(read, expected);
            EXPECT_EQ(avi.audio[0].format.channels, c.channels);
            EXPECT_EQ(avi.audio[0].format.bitsPerSample, c.bitsPerSample);
        }
        fclose(file);
        // Only the 3000-byte limits are small enough to need AVIX parts.
        bool parts = c.riffLimit < 100000;
        EXPECT_EQ(CountTag(whole, "AVIX") > 0, parts);
        // Each RIFF part carries one ix00 index: one for the first part plus one for each AVIX.
        EXPECT_EQ(CountTag(whole, "ix00"), 1 + CountTag(whole, "AVIX"));
        EXPECT_EQ(avi.paletteChanges.size(), c.bits == 8 ? 1u : 0u);
        // Only one legacy idx1 index is written, whatever the number of parts.
        EXPECT_EQ(CountTag(whole, "idx1"), 1u);
    }
}

// The converter's input side: an 8-bit AVI, its palette changing mid-way
// and spread over AVIX parts, read frame by frame (and out of order).
TEST(AviWriter, TheFrameSourceShowsEightBitFramesInTheirColours) {
    // The 8-bit case with AVIX parts.
    const AviCase c = kCases[6];
    FrameSource source;
    std::string error;
    ASSERT_TRUE(OpenFrameSource(WriteAvi(c), &source, &error)) << error;
    ASSERT_EQ(source.frameCount, kFrames);
    // Read out of order, including frames 5 and 6 on each side of the palette change.
    const uint32_t order[] = {kFrames - 1, 0, kFrames / 2, kFrames / 2 - 1, 3};
    for (uint32_t f : order) {
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(ReadSourceFrame(&source, f, &pixels, &error)) << error;
        EXPECT_EQ(pixels, ExpectedFrame(c, f).pixels) << "frame " << f;
    }
    CloseFrameSource(&source);
}

// Walks the file from RIFF to RIFF. Each length is little-endian at offset 4, and a part spans 8
// header bytes plus its length plus a pad byte when the length is odd. The first part also holds
// the headers, hence the 20000-byte allowance. More than two parts means the 3000-byte limit split
// the data at least twice.
TEST(AviWriter, EveryRiffKeepsToTheLimit) {
    // The 24-bit case with AVIX parts.
    const AviCase c = kCases[5];
    std::vector<uint8_t> whole = ReadWholeFile(WriteAvi(c));
    size_t riffs = 0;
    for (size_t at = 0; at + 8 <= whole.size(); ++riffs) {
        ASSERT_EQ(memcmp(&whole[at], "RIFF", 4), 0) << "part " << riffs;
        uint32_t length = whole[at + 4] | whole[at + 5] << 8 | whole[at + 6] << 16 | uint32_t{whole[at + 7]} << 24;
        EXPECT_LE(length + 8, c.riffLimit + 20000) << "part " << riffs;  // the first holds the headers too
        at += 8 + length + (length & 1);
    }
    EXPECT_GT(riffs, 2u);
}

// A writer started at 8 bits rejects a true colour frame, and its error mentions "indexed".
TEST(AviWriter, RefusesAFrameOfTheWrongKind) {
    std::string path = std::string(PICTURE_FILES_SCRATCH) + "/refused.avi";
    FILE *file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    AviWriterSettings s;
    s.width = 4;
    s.height = 4;
    s.bitsPerPixel = 8;
    AviWriter w;
    std::string error;
    ASSERT_TRUE(StartAvi(&w, file, s, &error)) << error;
    Picture truecolour = SmoothPicture(4, 4, false);
    EXPECT_FALSE(AddAviFrame(&w, &truecolour, nullptr, nullptr, 0, &error));
    EXPECT_NE(error.find("indexed"), std::string::npos) << error;
    fclose(file);
}
