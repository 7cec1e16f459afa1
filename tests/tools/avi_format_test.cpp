// quarv's AVI reader: the stream headers and formats it accepts or refuses,
// the pixel rows, and whole files in the layouts writers produce.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "avi_test_file.h"
#include "support/temp_dir.h"
#include "tools/common/avi_format.h"

namespace {
// Lays each 32-bit word out little-endian, four bytes per word, so Bytes({0x0102}) gives 02 01 00
// 00; the format structures below are built as runs of such words.
std::vector<uint8_t> Bytes(std::initializer_list<uint32_t> words) {
    std::vector<uint8_t> out;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(w >> (8 * i)));
    return out;
}

// A BITMAPINFOHEADER from its fields.
std::vector<uint8_t> Bitmap(int32_t width, int32_t height, uint32_t bits, uint32_t compression) {
    // Ten words make the 40-byte header: size 40, width, height (a negative height goes in as its
    // two's complement), planes 1 in the low half and the bit count in the high half of one word,
    // the compression, then five zero words for the rest.
    return Bytes(
        {40, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1 | bits << 16, compression, 0, 0, 0, 0, 0});
}

// A WAVEFORMATEX (with cbSize and, for the extensible form, its sub-format).
std::vector<uint8_t> Wave(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits, uint32_t subFormat = 0) {
    // Block align is one sample across all channels, e.g. 2 channels of 16 bits give 4, and the
    // byte rate is the rate times that; the plain form is these 16 bytes alone, with no size field
    // after them.
    uint32_t block = channels * bits / 8;
    std::vector<uint8_t> w = Bytes({tag | channels << 16, rate, rate * block, block | bits << 16});
    // Only the extensible tag gets the 22-byte extension: cbSize 22 with the valid bits beside it,
    // channel mask 3, then the sub-format, whose first word is the only part the cases vary.
    if (tag == 0xFFFE) {
        std::vector<uint8_t> more = Bytes({22 | bits << 16, 3, subFormat, 0x00100000, 0xAA000080, 0x719B3800});
        w.insert(w.end(), more.begin(), more.end());
    }
    return w;
}

// A negative height is accepted as a top-down picture of the same size; INT32_MIN, which has no
// positive counterpart, is refused just like a zero width or height.
TEST(AviFormat, VideoFormats) {
    struct Case {
        std::vector<uint8_t> strf;
        bool accepted;
        AviVideoFormat expect;
        const char *says;
    } cases[] = {
        {Bitmap(320, 240, 24, 0), true, {320, 240, 24, false}, ""},
        {Bitmap(7, -5, 32, 0), true, {7, 5, 32, true}, ""},
        {Bitmap(320, 240, 24, 0x47504A4D), false, {}, "compressed as 'MJPG'"},
        {Bitmap(320, 240, 16, 0), false, {}, "16 bits per pixel"},
        {Bitmap(320, 240, 32, 3), false, {}, "compression 3"},
        {Bitmap(0, 240, 24, 0), false, {}, "impossible"},
        {Bitmap(320, 0, 24, 0), false, {}, "impossible"},
        {Bitmap(320, INT32_MIN, 24, 0), false, {}, "impossible"},
        {Bytes({40, 320, 240}), false, {}, "too short"},
    };
    for (const Case &c : cases) {
        AviVideoFormat f{};
        std::string error;
        ASSERT_EQ(ParseAviVideoFormat(c.strf.data(), c.strf.size(), &f, &error), c.accepted) << error;
        if (c.accepted) {
            EXPECT_EQ(f.width, c.expect.width);
            EXPECT_EQ(f.height, c.expect.height);
            EXPECT_EQ(f.bitsPerPixel, c.expect.bitsPerPixel);
            EXPECT_EQ(f.topDown, c.expect.topDown);
        } else {
            // Only a fragment of the message is required, so a refusal may carry more detail
            // without breaking its case.
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        }
    }
}

// Extensible formats are judged by their sub-format word: 1 is accepted like tag 1, while 3 is
// refused with the same "not PCM" message as the 0x55 tag; the last case is only 8 bytes long.
TEST(AviFormat, AudioFormats) {
    struct Case {
        std::vector<uint8_t> strf;
        bool accepted;
        AviAudioFormat expect;
        const char *says;
    } cases[] = {
        {Wave(1, 2, 44100, 16), true, {44100, 2, 16}, ""},
        {Wave(1, 1, 8000, 8), true, {8000, 1, 8}, ""},
        {Wave(0xFFFE, 2, 48000, 16, 1), true, {48000, 2, 16}, ""},
        {Wave(0xFFFE, 2, 48000, 32, 3), false, {}, "not PCM"},
        {Wave(0x55, 2, 44100, 0), false, {}, "not PCM"},
        {Wave(1, 2, 44100, 24), false, {}, "24-bit"},
        {Wave(1, 6, 44100, 16), false, {}, "6 channels"},
        {Wave(1, 1, 0, 16), false, {}, "rate is 0"},
        {Bytes({1, 2}), false, {}, "too short"},
    };
    for (const Case &c : cases) {
        AviAudioFormat f{};
        std::string error;
        ASSERT_EQ(ParseAviAudioFormat(c.strf.data(), c.strf.size(), &f, &error), c.accepted) << error;
        if (c.accepted) {
            EXPECT_EQ(f.sampleRate, c.expect.sampleRate);
            EXPECT_EQ(f.channels, c.expect.channels);
            EXPECT_EQ(f.bitsPerSample, c.expect.bitsPerSample);
        } else {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        }
    }
}

TEST(AviFormat, StreamHeadersAndChunkStreams) {
    // Nine words: type, handler, flags, priority and language, initial frames, scale 1001, rate
    // 30000, start and length 100, which puts scale at bytes 20 to 23 and rate at bytes 24 to 27.
    std::vector<uint8_t> strh = Bytes({RiffTag("vids"), 0, 0, 0, 0, 1001, 30000, 0, 100});
    AviStreamHeader h{};
    ASSERT_TRUE(ParseAviStreamHeader(strh.data(), strh.size(), &h));
    EXPECT_EQ(h.type, RiffTag("vids"));
    EXPECT_EQ(h.scale, 1001u);
    EXPECT_EQ(h.rate, 30000u);
    // 27 bytes end one byte before the rate field does, and the header is refused.
    EXPECT_FALSE(ParseAviStreamHeader(strh.data(), 27, &h));

    struct Case {
        const char tag[5];
        int stream;
    } cases[] = {{"00db", 0}, {"00dc", 0}, {"01wb", 1}, {"12wb", 12}, {"ix00", -1}, {"JUNK", -1}, {"0xwb", -1}};
    // Two leading decimal digits give the stream number ("12wb" is 12) whatever the suffix; a tag
    // whose first two characters are not both digits gives -1.
    for (const Case &c : cases) EXPECT_EQ(AviChunkStream(RiffTag(c.tag)), c.stream) << c.tag;
}

TEST(AviFormat, RowsBecomePixels) {
    // 3 x 2 RGB24: rows padded from 9 to 12 bytes, bottom row first.
    AviVideoFormat rgb24{3, 2, 24, false};
    EXPECT_EQ(AviFrameBytes(rgb24), 24u);
    // The stride rounds 3 × 24 = 72 bits up to 96, so each row is 12 bytes and the frame 24; the
    // three zeros closing each row are padding and must reach no pixel.
    std::vector<uint8_t> frame = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 0, 0};
    std::vector<uint32_t> pixels(6);
    // Each pixel comes out as 0xAARRGGBB from stored blue, green, red bytes, with alpha 0xFF for
    // 24-bit input, e.g. bytes 11, 12, 13 give 0xFF0D0C0B.
    AviFrameToBgra(rgb24, frame.data(), pixels.data());
    EXPECT_EQ(pixels[0], 0xFF0D0C0Bu);  // top row is the second stored row
    // pixels[5] is the last pixel of the picture's bottom row, which is stored first, so it holds
    // bytes 7, 8 and 9.
    EXPECT_EQ(pixels[5], 0xFF090807u);
    rgb24.topDown = true;
    AviFrameToBgra(rgb24, frame.data(), pixels.data());
    // With topDown set the same bytes are read in stored order, so the first stored pixel becomes
    // the top-left one.
    EXPECT_EQ(pixels[0], 0xFF030201u);

    // RGB32: all-zero fourth bytes are the unused byte (opaque); any other
    // value is alpha.
    AviVideoFormat rgb32{2, 1, 32, true};
    std::vector<uint8_t> unused = {1, 2, 3, 0, 4, 5, 6, 0};
    std::vector<uint8_t> alpha = {1, 2, 3, 0, 4, 5, 6, 128};
    std::vector<uint32_t> two(2);
    AviFrameToBgra(rgb32, unused.data(), two.data());
    EXPECT_EQ(two[0], 0xFF030201u);
    // A single nonzero fourth byte in the frame makes every fourth byte alpha, so the first
    // pixel's 0 now means fully transparent rather than opaque.
    AviFrameToBgra(rgb32, alpha.data(), two.data());
    EXPECT_EQ(two[0], 0x00030201u);
    EXPECT_EQ(two[1], 0x80060504u);
}

// Samples step by 797 modulo 60000 and are shifted into -30000..29999, which fits int16_t; for
// 8-bit streams the low byte is cleared, so each value survives one-byte storage exactly and the
// whole-file test can compare for equality.
AviTestSound Sound(uint32_t rate, uint32_t channels, uint32_t bits, size_t frames) {
    AviTestSound a;
    a.rate = rate;
    a.channels = channels;
    a.bits = bits;
    for (size_t i = 0; i < frames * channels; ++i) a.samples.push_back(static_cast<int16_t>((i * 797 % 60000) - 30000));
    if (bits == 8)
        for (int16_t &v : a.samples) v = static_cast<int16_t>(v & ~0xFF);
    return a;
}

// The destructor body closes the file before any member is destroyed, and dir, declared first, is
// destroyed last, so the directory goes away only after the file is closed.
struct OpenedAvi {
    TempDir dir;
    FILE *file = nullptr;
    AviFile avi;
    bool ok = false;
    std::string error;
    ~OpenedAvi() {
        if (file) fclose(file);
    }
};

// The file is written, reopened for reading and parsed with the byte count as its size; a failed
// fopen returns from here with ok still false.
void Open(const std::vector<uint8_t> &bytes, OpenedAvi *o) {
    WriteWholeFile(o->dir.File("t.avi"), bytes);
    o->file = fopen(o->dir.File("t.avi").c_str(), "rb");
    ASSERT_NE(o->file, nullptr);
    o->ok = ReadAviFile(o->file, bytes.size(), &o->avi, &o->error);
}

// Each case starts from a 30000/1001 spec with a 22050 Hz stereo 16-bit sound and changes one
// thing; the continuation case keeps frames 0 and 1 in the first RIFF and 2 to 4 in the AVIX one,
// and width 5 at 24 bits pads each 15-byte row to 16.
TEST(AviFormat, WholeFilesInEveryLayout) {
    struct Case {
        const char *name;
        std::function<void(AviTestSpec *)> shape;
    } cases[] = {
        {"plain", [](AviTestSpec *) {}},
        {"rec lists", [](AviTestSpec *s) { s->recLists = true; }},
        {"top-down RGB32",
         [](AviTestSpec *s) {
             s->bits = 32;
             s->topDown = true;
         }},
        {"AVIX continuation",
         [](AviTestSpec *s) {
             s->continuation = true;
             s->frames = 5;
         }},
        {"odd width",
         [](AviTestSpec *s) {
             s->width = 5;
             s->height = 3;
         }},
        {"two sounds", [](AviTestSpec *s) { s->sounds.push_back(Sound(8000, 1, 8, 1001)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AviTestSpec avi;
        avi.rate = 30000;
        avi.scale = 1001;
        avi.sounds.push_back(Sound(22050, 2, 16, 2939));
        c.shape(&avi);
        OpenedAvi o;
        Open(MakeAviFile(avi), &o);
        ASSERT_TRUE(o.ok) << o.error;
        EXPECT_EQ(o.avi.rateNum, 30000u);
        EXPECT_EQ(o.avi.rateDen, 1001u);
        EXPECT_EQ(o.avi.video.width, avi.width);
        ASSERT_EQ(o.avi.frames.size(), avi.frames);
        std::vector<uint8_t> frame(static_cast<size_t>(AviFrameBytes(o.avi.video)));
        std::vector<uint32_t> pixels(size_t{avi.width} * avi.height);
        for (uint32_t f = 0; f < avi.frames; ++f) {
            ASSERT_EQ(o.avi.frames[f].size, frame.size());
            ASSERT_EQ(fseek(o.file, static_cast<long>(o.avi.frames[f].offset), SEEK_SET), 0);
            ASSERT_EQ(fread(frame.data(), 1, frame.size(), o.file), frame.size());
            AviFrameToBgra(o.avi.video, frame.data(), pixels.data());
            for (uint32_t y = 0; y < avi.height; ++y)
                for (uint32_t x = 0; x < avi.width; ++x)
                    ASSERT_EQ(pixels[y * avi.width + x], AviTestPixel(x, y, f) | 0xFF000000u)
                        << x << "," << y << " " << f;
        }
        ASSERT_EQ(o.avi.audio.size(), avi.sounds.size());
        for (size_t k = 0; k < avi.sounds.size(); ++k) {
            const AviTestSound &a = avi.sounds[k];
            EXPECT_EQ(o.avi.audio[k].format.sampleRate, a.rate);
            // Byte counts follow samples × bits / 8, e.g. 2939 frames × 2 channels × 16 / 8 =
            // 11756 for the base sound.
            EXPECT_EQ(o.avi.audio[k].bytes, a.samples.size() * a.bits / 8);
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(ReadAviAudio(o.file, o.avi.audio[k], &bytes));
            ASSERT_EQ(bytes.size(), a.samples.size() * a.bits / 8);
            // The middle sample is decoded back, 8-bit bytes as (byte − 128) × 256 and 16-bit ones
            // as little-endian pairs, and must equal what was written.
            size_t at = a.samples.size() / 2;
            int16_t v = a.bits == 8 ? static_cast<int16_t>((bytes[at] - 128) * 256)
                                    : static_cast<int16_t>(bytes[2 * at] | bytes[2 * at + 1] << 8);
            EXPECT_EQ(v, a.samples[at]);
        }
    }
}

TEST(AviFormat, DroppedFramesRepeatAndCutFramesAreLeftOut) {
    AviTestSpec avi;
    avi.droppedFrame = 2;
    OpenedAvi o;
    Open(MakeAviFile(avi), &o);
    ASSERT_TRUE(o.ok) << o.error;
    ASSERT_EQ(o.avi.frames.size(), 4u);
    // The empty chunk of frame 2 still counts as a frame and takes frame 1's offset, so frame 1 is
    // shown again.
    EXPECT_EQ(o.avi.frames[2].offset, o.avi.frames[1].offset);

    // Cut inside the last frame's chunk: three whole frames remain.
    AviTestSpec plain;
    std::vector<uint8_t> bytes = MakeAviFile(plain);
    OpenedAvi whole;
    Open(bytes, &whole);
    ASSERT_TRUE(whole.ok);
    // Ten bytes past the start of the fourth frame's chunk leave that chunk incomplete; the file
    // is still read, the cut frame is left out and one note is recorded.
    bytes.resize(static_cast<size_t>(whole.avi.frames[3].offset + 10));
    OpenedAvi cut;
    Open(bytes, &cut);
    ASSERT_TRUE(cut.ok) << cut.error;
    EXPECT_EQ(cut.avi.frames.size(), 3u);
    ASSERT_EQ(cut.avi.notes.size(), 1u);
}

std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const std::vector<uint8_t> &p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A chunk of odd length whose pad byte the writer left out.
std::vector<uint8_t> Unpadded(const char *tag, const std::vector<uint8_t> &oddData) {
    return Joined({RiffChunkHeader(tag, static_cast<uint32_t>(oddData.size())), oddData});
}

// The header lists are walked in memory: whatever the last chunk of a stream
// list or of the header list says its length is, the walk stays inside the
// list and the streams before it are read as usual.
TEST(AviFormat, HeaderListsEndingInAnyChunkLength) {
    const std::vector<uint8_t> name = {'V', 'i', 'd', 'e', 'o', ' ', 0};
    const std::vector<uint8_t> none;
    // "odd stream list without pad" declares 15 bytes: the 4-byte type, an 8-byte strn header and
    // 3 data bytes; the cut-short cases supply 5 and 7 bytes, fewer than a chunk header's 8.
    struct Case {
        const char *name;
        std::vector<uint8_t> streamTail, headerTail;
    } cases[] = {
        {"odd stream name without pad", Unpadded("strn", name), none},
        {"odd header chunk without pad", none, Unpadded("JUNK", {1, 2, 3})},
        {"both without pad", Unpadded("strn", name), Unpadded("JUNK", {1})},
        {"odd stream list without pad", none,
         Joined({RiffChunkHeader("LIST", 15), Bytes({RiffTag("strl")}), Unpadded("strn", {7, 7, 7})})},
        {"zero lengths", RiffChunkHeader("strn", 0), RiffChunkHeader("JUNK", 0)},
        {"lengths past the end", Joined({RiffChunkHeader("strn", 100), {1, 2}}), RiffChunkHeader("JUNK", 1001)},
        {"largest lengths", RiffChunkHeader("strn", UINT32_MAX), RiffChunkHeader("JUNK", UINT32_MAX)},
        {"largest stream list", none, Joined({RiffChunkHeader("LIST", UINT32_MAX), Bytes({RiffTag("strl")})})},
        {"chunk headers cut short", {'s', 't', 'r', 'n', 9}, {'J', 'U', 'N', 'K', 9, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AviTestSpec avi;
        avi.sounds.push_back(Sound(8000, 1, 16, 400));
        avi.streamListTail = c.streamTail;
        avi.headerListTail = c.headerTail;
        OpenedAvi o;
        Open(MakeAviFile(avi), &o);
        ASSERT_TRUE(o.ok) << o.error;
        EXPECT_EQ(o.avi.video.width, avi.width);
        EXPECT_EQ(o.avi.rateNum, avi.rate);
        EXPECT_EQ(o.avi.frames.size(), avi.frames);
        ASSERT_EQ(o.avi.audio.size(), 1u);
        EXPECT_EQ(o.avi.audio[0].format.sampleRate, 8000u);
        // 800 bytes are 400 mono 16-bit frames: the sound's own stream list, which ends in the
        // same tail, was still read in full.
        EXPECT_EQ(o.avi.audio[0].bytes, 800u);
    }
}

TEST(AviFormat, RefusalsAndNotes) {
    AviTestSpec avi;
    // A stream with format tag 0x55 is left out with a note, and the rest of the file is still
    // read.
    AviTestSound mp3 = Sound(44100, 2, 16, 100);
    mp3.formatTag = 0x55;
    avi.sounds.push_back(mp3);
    OpenedAvi noted;
    Open(MakeAviFile(avi), &noted);
    ASSERT_TRUE(noted.ok) << noted.error;
    EXPECT_TRUE(noted.avi.audio.empty());
    ASSERT_EQ(noted.avi.notes.size(), 1u);
    EXPECT_NE(noted.avi.notes[0].find("not PCM"), std::string::npos) << noted.avi.notes[0];

    // A well-formed RIFF file of another form type is refused outright.
    std::vector<uint8_t> wav = RiffListBytes("WAVE", RiffChunkBytes("fmt ", Wave(1, 1, 8000, 8)), "RIFF");
    OpenedAvi notAvi;
    Open(wav, &notAvi);
    EXPECT_FALSE(notAvi.ok);
    EXPECT_NE(notAvi.error.find("not an AVI"), std::string::npos);

    // An AVI whose only stream is a 28-byte audio header is refused because no video stream
    // exists.
    std::vector<uint8_t> soundOnly = RiffListBytes(
        "AVI ",
        RiffListBytes("hdrl",
                      RiffListBytes("strl", RiffChunkBytes("strh", Bytes({RiffTag("auds"), 0, 0, 0, 0, 1, 8000})))),
        "RIFF");
    OpenedAvi noVideo;
    Open(soundOnly, &noVideo);
    EXPECT_FALSE(noVideo.ok);
    EXPECT_NE(noVideo.error.find("no video stream"), std::string::npos) << noVideo.error;
}
}  // namespace
