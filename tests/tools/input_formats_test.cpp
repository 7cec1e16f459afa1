// Sequence patterns, Y4M and BMP reading, picture halving.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "format/container/container_format.h"
#include "format/video/ycbcr_to_bgra.h"
#include "support/temp_dir.h"
#include "tools/common/bmp_format.h"
#include "tools/common/frame_source.h"
#include "tools/common/picture_halving.h"
#include "tools/common/picture_writers.h"
#include "tools/common/sequence_pattern.h"
#include "tools/common/y4m_format.h"

namespace {
TEST(SequencePattern, FillingRule) {
    struct Case {
        const char *name;
        uint64_t number;
        const char *file;
    } cases[] = {
        {"frame00??.bmp", 1, "frame0001.bmp"},
        {"frame00??.bmp", 12, "frame0012.bmp"},
        {"f?.bmp", 12, "f12.bmp"},
        {"f?.bmp", 7, "f7.bmp"},
        {"img_1??.tga", 18, "img_118.tga"},
        {"a???b", 12345, "a12345b"},
        {"plain.bmp", 3, "plain.bmp"},
        {"??", 0, "00"},
    };
    for (const Case &c : cases) EXPECT_EQ(SequenceFileName(c.name, c.number), c.file) << c.name << " " << c.number;
}

// Text is NAME*FIRST-LAST; the refused cases are a backwards range, a name with no run or two runs
// of question marks, a missing or non-numeric bound, and text without the star.
TEST(SequencePattern, Parsing) {
    struct Case {
        const char *text;
        bool ok;
        const char *name;
        uint32_t first, last;
    } cases[] = {
        {"frame00??.bmp*1-12", true, "frame00??.bmp", 1, 12},
        {"dir/f?.bmp*9-12", true, "dir/f?.bmp", 9, 12},
        {"f?.bmp*12-9", false, "", 0, 0},
        {"f.bmp*1-3", false, "", 0, 0},
        {"f??x??.bmp*1-3", false, "", 0, 0},
        {"f??.bmp*1", false, "", 0, 0},
        {"f??.bmp*a-3", false, "", 0, 0},
        {"f??.bmp", false, "", 0, 0},
    };
    for (const Case &c : cases) {
        SequencePattern p;
        ASSERT_EQ(ParseSequencePattern(c.text, &p), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(p.name, c.name);
        EXPECT_EQ(p.first, c.first);
        EXPECT_EQ(p.last, c.last);
    }
}

// Parameters may come in any order, and a header without F leaves the rate at 0:0. C420jpeg and
// C420paldv read as C420, while 4:2:2, 10-bit and monochrome are refused, as are a missing height,
// a zero or non-numeric width, a rate without denominator and a wrong magic word.
TEST(Y4m, Headers) {
    struct Case {
        const char *line;
        bool ok;
        uint32_t w, h, num, den;
        Y4mChroma chroma;
    } cases[] = {
        {"YUV4MPEG2 W640 H480 F30000:1001 Ip A1:1 C420jpeg XYSCSS=420JPEG", true, 640, 480, 30000, 1001,
         Y4mChroma::C420},
        {"YUV4MPEG2 W3 H5 F25:1", true, 3, 5, 25, 1, Y4mChroma::C420},
        {"YUV4MPEG2 H2 W2 C444", true, 2, 2, 0, 0, Y4mChroma::C444},
        {"YUV4MPEG2 W2 H2 C420paldv", true, 2, 2, 0, 0, Y4mChroma::C420},
        {"YUV4MPEG2 W2 H2 C422", false, 0, 0, 0, 0, Y4mChroma::C420},
        {"YUV4MPEG2 W2 H2 C420p10", false, 0, 0, 0, 0, Y4mChroma::C420},
        {"YUV4MPEG2 W2 H2 Cmono", false, 0, 0, 0, 0, Y4mChroma::C420},
        {"YUV4MPEG2 W2", false, 0, 0, 0, 0, Y4mChroma::C420},
        {"YUV4MPEG2 W0 H2", false, 0, 0, 0, 0, Y4mChroma::C420},
        {"YUV4MPEG2 Wx H2", false, 0, 0, 0, 0, Y4mChroma::C420},
        {"YUV4MPEG2 W2 H2 F30", false, 0, 0, 0, 0, Y4mChroma::C420},
        {"YUV4MPEG W2 H2", false, 0, 0, 0, 0, Y4mChroma::C420},
    };
    for (const Case &c : cases) {
        Y4mFormat f;
        std::string error;
        ASSERT_EQ(ParseY4mHeader(c.line, &f, &error), c.ok) << c.line;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(f.width, c.w);
        EXPECT_EQ(f.height, c.h);
        EXPECT_EQ(f.rateNum, c.num);
        EXPECT_EQ(f.rateDen, c.den);
        EXPECT_EQ(f.chroma, c.chroma);
    }
    // Left at its default chroma, the 3 x 5 frame's chroma planes round up to 2 x 3: 15 luma bytes
    // plus 2 * 6 chroma bytes make 27. As 4:4:4 the three planes are 15 bytes each, 45 in all.
    Y4mFormat odd;
    odd.width = 3, odd.height = 5;
    EXPECT_EQ(Y4mFrameBytes(odd), 15u + 2 * 2 * 3);
    odd.chroma = Y4mChroma::C444;
    EXPECT_EQ(Y4mFrameBytes(odd), 45u);
}

// The colour range extension: FULL and LIMITED are read, others refused.
TEST(Y4m, ColourRangeInTheHeader) {
    // A header without the parameter, as the XYSCSS-only one, is studio range; a refused value
    // must be named in the error.
    struct Case {
        const char *line;
        bool ok, fullRange;
    } cases[] = {
        {"YUV4MPEG2 W2 H2 XCOLORRANGE=FULL", true, true},
        {"YUV4MPEG2 W2 H2 C444 XYSCSS=444 XCOLORRANGE=FULL", true, true},
        {"YUV4MPEG2 W2 H2 XCOLORRANGE=LIMITED", true, false},
        {"YUV4MPEG2 W2 H2 XYSCSS=420JPEG", true, false},
        {"YUV4MPEG2 W2 H2 XCOLORRANGE=WIDE", false, false},
    };
    for (const Case &c : cases) {
        Y4mFormat f;
        std::string error;
        ASSERT_EQ(ParseY4mHeader(c.line, &f, &error), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(f.fullRange, c.fullRange) << c.line;
        } else {
            EXPECT_NE(error.find("Y4M colour range XCOLORRANGE=WIDE is not supported"), std::string::npos) << error;
        }
    }
}

// Full-range samples are the brightness itself: Y 16 is dark grey, not
// black, and 128 is mid grey; studio range stretches 16..235 over 0..255.
TEST(Y4m, FullRangeSamplesAreReadAsFullRange) {
    Y4mFormat f;
    f.width = 3, f.height = 1;
    f.chroma = Y4mChroma::C444;
    // Y: 16 128 76; Cb: 128 128 85; Cr: 128 128 255 (the last pure red in full range)
    const uint8_t frame[] = {16, 128, 76, 128, 128, 85, 128, 128, 255};
    // In 4:4:4 each pixel has its own Y, Cb and Cr; the bytes are the three planes one after
    // another.
    uint32_t pixels[3];
    f.fullRange = true;
    Y4mFrameToBgra(f, frame, pixels);
    EXPECT_EQ(pixels[0], 0xFF101010u);
    EXPECT_EQ(pixels[1], 0xFF808080u);
    EXPECT_GE((pixels[2] >> 16) & 0xFF, 253u);
    EXPECT_LE((pixels[2] >> 8) & 0xFF, 2u);
    EXPECT_LE(pixels[2] & 0xFF, 2u);
    // Studio range maps Y 16 to black and 128 to 0x82, since (128 - 16) * 255 / 219 is about
    // 130.4.
    f.fullRange = false;
    Y4mFrameToBgra(f, frame, pixels);
    EXPECT_EQ(pixels[0], 0xFF000000u);
    EXPECT_EQ(pixels[1], 0xFF828282u);
}

// The conversion looks its products and clamps up in tables; here every Y,
// Cb and Cr of both ranges is held to the products worked out in full.
uint32_t PlainPixel(bool fullRange, int32_t y, int32_t cr, int32_t cb) {
    // Studio range is held to YCbCrToBgra itself; full range is worked out here in fixed point
    // with 16 fraction bits, chroma offset by 128, arguments in the order Y, Cr, Cb.
    if (!fullRange) return YCbCrToBgra(y, cr, cb, 0xFF);
    auto clamp = [](int32_t scaled) {
        // Adding 32768 before the shift rounds to nearest: Y 128 with neutral chroma gives (128 *
        // 65536 + 32768) >> 16 = 128.
        int32_t v = (scaled + 32768) >> 16;
        return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    };
    // The largest sum, 65536 * 255 + 116130 * 127 = 31460190, stays well inside int32_t.
    int32_t l = 65536 * y, red = 91881 * (cr - 128), blue = 116130 * (cb - 128);
    int32_t green = -46802 * (cr - 128) - 22554 * (cb - 128);
    return 0xFF000000u | clamp(l + red) << 16 | clamp(l + green) << 8 | clamp(l + blue);
}

TEST(Y4m, EverySampleTripleConvertsAsThePlainProducts) {
    for (bool fullRange : {false, true}) {
        Y4mFormat f;
        f.width = 256, f.height = 256;  // Cb across, Cr down
        f.chroma = Y4mChroma::C444;
        f.fullRange = fullRange;
        // The chroma planes are set once; only the Y plane is refilled for each luma value, so 256
        // conversions cover all 16777216 triples.
        std::vector<uint8_t> frame(3 * 256 * 256);
        for (int i = 0; i < 256 * 256; ++i) {
            frame[256 * 256 + i] = static_cast<uint8_t>(i & 255);
            frame[2 * 256 * 256 + i] = static_cast<uint8_t>(i >> 8);
        }
        std::vector<uint32_t> pixels(256 * 256);
        // Comparing stops after five mismatches in a range, so a broken table does not flood the
        // output.
        int mismatches = 0;
        for (int y = 0; y < 256; ++y) {
            std::fill(frame.begin(), frame.begin() + 256 * 256, static_cast<uint8_t>(y));
            Y4mFrameToBgra(f, frame.data(), pixels.data());
            for (int i = 0; i < 256 * 256 && mismatches < 5; ++i) {
                uint32_t want = PlainPixel(fullRange, y, i >> 8, i & 255);
                if (pixels[i] == want) continue;
                ++mismatches;
                ADD_FAILURE() << (fullRange ? "full" : "studio") << " range Y " << y << " Cr " << (i >> 8) << " Cb "
                              << (i & 255) << ": " << std::hex << pixels[i] << " instead of " << want;
            }
        }
    }
}

TEST(Y4m, ChromaServesItsBlock) {
    // Left at its default chroma, the 3 x 2 picture has 2 x 1 chroma planes: columns 0 and 1 share
    // the first Cb/Cr pair and the lone third column uses the second.
    Y4mFormat f;
    f.width = 3, f.height = 2;
    // Y: 235 235 16 / 82 82 82; Cb: 128 91; Cr: 128 240
    const uint8_t frame[] = {235, 235, 16, 82, 82, 82, 128, 91, 128, 240};
    uint32_t pixels[6];
    Y4mFrameToBgra(f, frame, pixels);
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[1], 0xFFFFFFFFu);
    // (82 - 16) * 255 / 219 is about 76.8, rounded to 0x4D.
    EXPECT_EQ(pixels[3] & 0xFFFFFF, 0x4D4D4Du);  // Y 82 with neutral chroma
    // Pixel 5, bottom of the third column, takes Cb 91 and Cr 240 from the second pair, nearly
    // pure red.
    uint32_t red = pixels[5];
    EXPECT_GE((red >> 16) & 0xFF, 253u);
    EXPECT_LE((red >> 8) & 0xFF, 2u);
    EXPECT_LE(red & 0xFF, 2u);
}

void WriteText(const std::string &name, const std::string &text) {
    WriteWholeFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

TEST(FrameSource, Y4mFramesAreCountedAndReadByNumber) {
    TempDir dir;
    // Each 2 x 2 4:4:4 frame is 12 bytes: 4 luma bytes of 16, 116 or 216 and 8 neutral chroma
    // bytes. The middle frame line carries a parameter the reader must skip.
    std::string clip = "YUV4MPEG2 W2 H2 F25:1 C444\n";
    for (int f = 0; f < 3; ++f)
        clip += std::string(f == 1 ? "FRAME Ixyz\n" : "FRAME\n") + std::string(4, char(16 + 100 * f)) +
                std::string(8, char(128));
    // Five of twelve bytes: not counted in frameCount but flagged as partialLastFrame.
    clip += "FRAME\n12345";  // a last frame cut short
    WriteText(dir.File("c.y4m"), clip);
    FrameSource s;
    std::string error;
    ASSERT_TRUE(OpenFrameSource(dir.File("c.y4m"), &s, &error)) << error;
    EXPECT_EQ(s.frameCount, 3u);
    EXPECT_TRUE(s.partialLastFrame);
    EXPECT_EQ(s.rateNum, 25u);
    std::vector<uint32_t> pixels;
    // Read out of order, so each frame is found by its number. Studio range turns Y 16, 116 and
    // 216 into 0, 0x74 and 0xE9, since 100 * 255 / 219 is about 116.4 and 200 * 255 / 219 about
    // 232.9.
    for (uint32_t f : {2u, 0u, 1u}) {
        ASSERT_TRUE(ReadSourceFrame(&s, f, &pixels, &error)) << error;
        uint32_t grey = f == 0 ? 0 : f == 1 ? 0x74 : 0xE9;
        EXPECT_EQ(pixels[3] & 0xFF, grey) << f;
    }
    EXPECT_FALSE(ReadSourceFrame(&s, 3, &pixels, &error));
    CloseFrameSource(&s);
    // A misspelt frame marker is refused already at opening.
    WriteText(dir.File("bad.y4m"), "YUV4MPEG2 W2 H2\nFRAMX\n");
    EXPECT_FALSE(OpenFrameSource(dir.File("bad.y4m"), &s, &error));
    CloseFrameSource(&s);
    // A name that is neither a Y4M file nor a sequence pattern is refused with an error saying
    // "neither".
    WriteText(dir.File("other.txt"), "hello");
    EXPECT_FALSE(OpenFrameSource(dir.File("other.txt"), &s, &error));
    EXPECT_NE(error.find("neither"), std::string::npos);
}

// alphaMask 0 clears the top byte of each pixel; 0xFF000000 keeps it.
std::vector<uint32_t> Gradient(uint32_t w, uint32_t h, uint32_t alphaMask) {
    std::vector<uint32_t> pixels(w * h);
    for (uint32_t i = 0; i < w * h; ++i) pixels[i] = (i * 0x01020305u) & (0x00FFFFFFu | alphaMask);
    return pixels;
}

TEST(Bmp, WrittenPicturesReadBack) {
    // Widths 1, 3 and 6 give rows of different lengths; each picture is encoded and parsed back.
    for (bool alpha : {false, true})
        for (uint32_t w : {1u, 3u, 6u}) {
            std::vector<uint32_t> pixels = Gradient(w, 5, alpha ? 0xFF000000u : 0);
            // Gradient gives pixel 0 alpha 0; with this no pixel has alpha 0.
            if (alpha) pixels[0] |= 0x01000000u;
            std::vector<uint8_t> bytes = EncodeBmp(pixels.data(), w, 5, alpha);
            BmpPicture p;
            std::string error;
            ASSERT_TRUE(ParseBmp(bytes.data(), bytes.size(), &p, &error)) << error;
            EXPECT_EQ(p.width, w);
            EXPECT_EQ(p.height, 5u);
            EXPECT_EQ(p.hasAlpha, alpha);
            // Without alpha every pixel reads back opaque.
            for (uint32_t i = 0; i < w * 5; ++i)
                ASSERT_EQ(p.pixels[i], alpha ? pixels[i] : pixels[i] | 0xFF000000u) << i;
        }
}

TEST(Bmp, TopDownPaletteAndZeroAlpha) {
    std::vector<uint32_t> pixels = {0x00112233, 0x00445566};
    std::vector<uint8_t> bytes = EncodeBmp(pixels.data(), 1, 2, true);
    BmpPicture p;
    std::string error;
    ASSERT_TRUE(ParseBmp(bytes.data(), bytes.size(), &p, &error));
    EXPECT_FALSE(p.hasAlpha);  // all alpha bytes 0: the usual unused byte
    EXPECT_EQ(p.pixels[0], 0xFF112233u);
    // Top-down: a negative height keeps the stored row order.
    StoreLe32(&bytes[22], static_cast<uint32_t>(-2));
    // Offset 22 is the height field. Read bottom-up, pixel 0 came from the second stored row; a
    // negative height makes the first stored row, the picture's lower row 0x445566, pixel 0.
    ASSERT_TRUE(ParseBmp(bytes.data(), bytes.size(), &p, &error));
    EXPECT_EQ(p.pixels[0], 0xFF445566u);
    // 8-bit with a two-entry palette, 2 x 1 pixels.
    std::vector<uint8_t> pal(14 + 40 + 8 + 4, 0);
    pal[0] = 'B', pal[1] = 'M';
    StoreLe32(&pal[10], 14 + 40 + 8);
    StoreLe32(&pal[14], 40);
    StoreLe32(&pal[18], 2);
    StoreLe32(&pal[22], 1);
    pal[26] = 1, pal[28] = 8;
    StoreLe32(&pal[46], 2);
    // Entries are stored blue, green, red, unused: the first is pure blue, the second pure green.
    StoreLe32(&pal[54], 0x000000FF), StoreLe32(&pal[58], 0x0000FF00);
    // Indexes 1 then 0 make pixel 0 green and pixel 1 blue.
    pal[62] = 1, pal[63] = 0;
    ASSERT_TRUE(ParseBmp(pal.data(), pal.size(), &p, &error)) << error;
    EXPECT_EQ(p.pixels[0], 0xFF00FF00u);
    EXPECT_EQ(p.pixels[1], 0xFF0000FFu);
}

TEST(Bmp, DamagedAndUnsupportedAreRefused) {
    std::vector<uint32_t> pixels = Gradient(4, 3, 0);
    std::vector<uint8_t> whole = EncodeBmp(pixels.data(), 4, 3, false);
    // Every prefix shorter than the whole file, the empty one too, must be refused with a message.
    for (size_t size = 0; size < whole.size(); ++size) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(size));
        BmpPicture p;
        std::string error;
        EXPECT_FALSE(ParseBmp(cut.data(), cut.size(), &p, &error)) << size;
        EXPECT_FALSE(error.empty());
    }
    struct Case {
        size_t offset;
        uint32_t word;
        const char *says;
    } cases[] = {
        {30, 1, "not supported"},        // RLE8
        {28, 16, "not supported"},       // 16 bits per pixel
        {18, 0, "damaged"},              // width 0
        {10, 0xFFFFFF00u, "cut short"},  // pixel data beyond the file
        {18, 0x7FFFFFFF, "cut short"},   // width that no file holds
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> bytes = whole;
        // Bits per pixel is a two-byte field; a four-byte store would also overwrite the
        // compression field at 30.
        if (c.offset == 28)
            bytes[28] = static_cast<uint8_t>(c.word), bytes[29] = 0;
        else
            StoreLe32(&bytes[c.offset], c.word);
        BmpPicture p;
        std::string error;
        EXPECT_FALSE(ParseBmp(bytes.data(), bytes.size(), &p, &error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(FrameSource, BmpSequenceByPattern) {
    TempDir dir;
    // Files f009.bmp, f010.bmp and f011.bmp, 3 x 2 each, grey 9, 10 and 11.
    for (int n = 9; n <= 11; ++n) {
        std::vector<uint32_t> pixels(6, 0x00010101u * static_cast<uint32_t>(n));
        WriteWholeFile(dir.File("f0" + std::to_string(n / 10) + std::to_string(n % 10) + ".bmp"),
                       EncodeBmp(pixels.data(), 3, 2, false));
    }
    FrameSource s;
    std::string error;
    ASSERT_TRUE(OpenFrameSource(dir.File("f0??.bmp*9-11"), &s, &error)) << error;
    EXPECT_EQ(s.frameCount, 3u);
    EXPECT_EQ(s.width, 3u);
    std::vector<uint32_t> pixels;
    // Frame index 2 is number 9 + 2 = 11, so the grey is 0x0B, read opaque.
    ASSERT_TRUE(ReadSourceFrame(&s, 2, &pixels, &error)) << error;
    EXPECT_EQ(pixels[0], 0xFF0B0B0Bu);
    // A range past the last file still opens; only reading frame 3, number 12, fails, naming that
    // file.
    ASSERT_TRUE(OpenFrameSource(dir.File("f0??.bmp*9-12"), &s, &error));
    EXPECT_FALSE(ReadSourceFrame(&s, 3, &pixels, &error));
    EXPECT_NE(error.find("f012.bmp"), std::string::npos) << error;
    std::vector<uint32_t> other(4, 0);
    // Frame 1 becomes a 2 x 2 picture, refused on reading because its size differs from the first
    // frame's.
    WriteWholeFile(dir.File("f010.bmp"), EncodeBmp(other.data(), 2, 2, false));
    ASSERT_TRUE(OpenFrameSource(dir.File("f0??.bmp*9-11"), &s, &error));
    EXPECT_FALSE(ReadSourceFrame(&s, 1, &pixels, &error));
    EXPECT_NE(error.find("unlike the first"), std::string::npos) << error;
    // With no file of the range present, opening itself fails.
    EXPECT_FALSE(OpenFrameSource(dir.File("g0??.bmp*1-3"), &s, &error));
}

TEST(PictureHalving, Modes) {
    // 3 x 3 picture, grey levels 0..8 in raster order.
    std::vector<uint32_t> in(9);
    for (uint32_t i = 0; i < 9; ++i) in[i] = 0x010101u * (i * 10);
    // SCALE_HEIGHT averages rows 0 and 1 ((0 + 30) / 2 = 15) and keeps the odd last row; the
    // interlaced mode keeps rows 0 and 2. SCALE_WIDTH averages column pairs ((0 + 10) / 2 = 5) and
    // keeps the third column. SCALE_BOTH averages 2 x 2 blocks ((0 + 10 + 30 + 40) / 4 = 20), the
    // odd edges over what exists (35, 65, 80); BOTH_INTERLACED halves rows 0 and 2 across only.
    struct Case {
        uint32_t mode, w, h;
        std::vector<uint32_t> grey;
    } cases[] = {
        {SCALE_NONE, 3, 3, {0, 10, 20, 30, 40, 50, 60, 70, 80}},
        {SCALE_HEIGHT, 3, 2, {15, 25, 35, 60, 70, 80}},
        {SCALE_HEIGHT_INTERLACED, 3, 2, {0, 10, 20, 60, 70, 80}},
        {SCALE_WIDTH, 2, 3, {5, 20, 35, 50, 65, 80}},
        {SCALE_BOTH, 2, 2, {20, 35, 65, 80}},
        {SCALE_BOTH_INTERLACED, 2, 2, {5, 20, 65, 80}},
    };
    for (const Case &c : cases) {
        uint32_t w, h;
        HalvedSize(c.mode, 3, 3, &w, &h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        std::vector<uint32_t> out;
        HalvePicture(c.mode, in, 3, 3, &out);
        ASSERT_EQ(out.size(), c.grey.size());
        for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], 0x010101u * c.grey[i]) << c.mode << " " << i;
    }
}
}  // namespace
