// BMP, TGA and PCX as the converter writes them, read back by our readers
// and by ImageMagick: the same pixels, alpha kept where the format has it,
// indexed pictures as 8-bit files with their palette.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tools/common/bmp_format.h"
#include "tools/common/pcx_format.h"
#include "tools/common/picture_files.h"
#include "tools/common/picture_samples.h"
#include "tools/common/tga_format.h"
#include "tools/picture_files/test_pictures.h"

namespace {
// One write-and-read case: a non-zero paletteSize makes it an indexed picture of that many
// colours, and alpha is then not used.
struct OwnCase {
    PictureFileKind kind;
    uint32_t width, height;
    bool alpha;
    uint32_t paletteSize;  // 0: true colour
};

// PCX is the one kind here written without alpha; BMP and TGA keep it.
bool KeepsAlpha(PictureFileKind kind) { return kind != PictureFileKind::PCX; }

// Trace label made of the extension, the size such as 5x3, and " alpha" or " palette 7" when they
// apply; it also becomes the scratch file name.
std::string CaseName(const OwnCase &c) {
    return std::string(PictureFileExtension(c.kind)) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) +
           (c.alpha ? " alpha" : "") + (c.paletteSize ? " palette " + std::to_string(c.paletteSize) : "");
}

// What our reader for the kind sees: the pixels, and whether the file is
// an 8-bit one holding indices.
bool ReadOwn(PictureFileKind kind, const std::vector<uint8_t> &bytes, Picture *pixels, IndexedPicture *indexed,
             std::string *error) {
    if (kind == PictureFileKind::BMP) {
        BmpPicture p;
        if (!ParseBmp(bytes.data(), bytes.size(), &p, error)) return false;
        *pixels = Picture{p.width, p.height, p.pixels};
        // A BMP reading gives no indices here, which is why the index check in
        // OurReadersSeeWhatWasWritten leaves BMP out.
        indexed->indices.clear();
        return true;
    }
    if (kind == PictureFileKind::TGA) {
        TgaPicture p;
        if (!ParseTga(bytes.data(), bytes.size(), &p, error)) return false;
        *pixels = p.picture;
        *indexed = p.colourMapped ? p.indexed : IndexedPicture{};
        return true;
    }
    PcxPicture p;
    if (!ParsePcx(bytes.data(), bytes.size(), &p, error)) return false;
    *pixels = p.picture;
    *indexed = p.indexedFile ? p.indexed : IndexedPicture{};
    return true;
}

// Reads the depth from a fixed header byte: BMP's bits per pixel at offset 28, TGA's pixel depth
// at 16, and for PCX the plane count at 65 times 8, so 3 planes give 24.
uint32_t BitsOfFile(PictureFileKind kind, const std::vector<uint8_t> &bytes) {
    if (kind == PictureFileKind::BMP) return bytes[28];
    if (kind == PictureFileKind::TGA) return bytes[16];
    return 8u * bytes[65];
}

// Sizes run from 1x1 to 33x9 and a 130-wide PCX, with odd widths, one alpha case per kind and
// palettes of 1, 7 and 256 entries.
const OwnCase kOwnCases[] = {
    {PictureFileKind::BMP, 1, 1, false, 0},    {PictureFileKind::BMP, 5, 3, false, 0},
    {PictureFileKind::BMP, 7, 2, true, 0},     {PictureFileKind::BMP, 5, 3, false, 7},
    {PictureFileKind::BMP, 1, 1, false, 1},    {PictureFileKind::BMP, 33, 9, false, 256},
    {PictureFileKind::TGA, 1, 1, false, 0},    {PictureFileKind::TGA, 5, 3, false, 0},
    {PictureFileKind::TGA, 7, 2, true, 0},     {PictureFileKind::TGA, 5, 3, false, 7},
    {PictureFileKind::TGA, 33, 9, false, 256}, {PictureFileKind::PCX, 1, 1, false, 0},
    {PictureFileKind::PCX, 5, 3, false, 0},    {PictureFileKind::PCX, 7, 2, true, 0},
    {PictureFileKind::PCX, 5, 3, false, 7},    {PictureFileKind::PCX, 130, 4, false, 256},
};

struct Written {
    std::vector<uint8_t> bytes;
    Picture expected;  // what a reader must see
};

// Writes one case at quality 90. The expected picture is the palette expanded for indexed cases,
// else the source itself only when alpha is asked and kept, and otherwise the source with alpha
// forced to 255.
Written WriteCase(const OwnCase &c) {
    Written w;
    std::string error;
    if (c.paletteSize) {
        IndexedPicture source = PatternPicture(c.width, c.height, c.paletteSize);
        EXPECT_TRUE(EncodePictureFile(c.kind, nullptr, false, &source, 90, &w.bytes, &error)) << error;
        w.expected = ExpandIndexed(source);
    } else {
        Picture source = SmoothPicture(c.width, c.height, c.alpha);
        EXPECT_TRUE(EncodePictureFile(c.kind, &source, c.alpha, nullptr, 90, &w.bytes, &error)) << error;
        w.expected = c.alpha && KeepsAlpha(c.kind) ? source : Opaque(source);
    }
    return w;
}
}  // namespace

TEST(PictureFileKinds, ExtensionsNameKinds) {
    const struct {
        const char *extension;
        bool known;
        PictureFileKind kind;
    } cases[] = {
        {"bmp", true, PictureFileKind::BMP},   {"GIF", true, PictureFileKind::GIF},
        {"jpg", true, PictureFileKind::JPEG},  {"Jpeg", true, PictureFileKind::JPEG},
        {".tga", true, PictureFileKind::TGA},  {"tif", true, PictureFileKind::TIFF},
        {"TIFF", true, PictureFileKind::TIFF}, {"pcx", true, PictureFileKind::PCX},
        {"png", true, PictureFileKind::PNG},   {"avi", false, PictureFileKind::BMP},
        {"", false, PictureFileKind::BMP},     {"pngx", false, PictureFileKind::BMP},
    };
    for (const auto &c : cases) {
        // kind starts at BMP and is compared only for known extensions, so the kind listed for
        // unknown ones is never checked.
        PictureFileKind kind = PictureFileKind::BMP;
        EXPECT_EQ(PictureFileKindOf(c.extension, &kind), c.known) << c.extension;
        if (c.known) {
            EXPECT_EQ(kind, c.kind) << c.extension;
        }
    }
}

TEST(OwnPictureFiles, RefusesPicturesThatDoNotFit) {
    IndexedPicture noPalette = PatternPicture(4, 4, 4);
    noPalette.palette.clear();
    Picture wrongSize = SmoothPicture(4, 4, false);
    wrongSize.width = 5;
    std::vector<uint8_t> bytes;
    std::string error;
    // Each call breaks a different rule: an empty palette, a width that does not match the pixel
    // count, and no picture at all; only the last call's error text is checked.
    EXPECT_FALSE(EncodePictureFile(PictureFileKind::BMP, nullptr, false, &noPalette, 90, &bytes, &error));
    EXPECT_FALSE(EncodePictureFile(PictureFileKind::TGA, &wrongSize, false, nullptr, 90, &bytes, &error));
    EXPECT_FALSE(EncodePictureFile(PictureFileKind::PCX, nullptr, false, nullptr, 90, &bytes, &error));
    EXPECT_NE(error.find("exactly one"), std::string::npos) << error;
}

TEST(OwnPictureFiles, OurReadersSeeWhatWasWritten) {
    for (const OwnCase &c : kOwnCases) {
        SCOPED_TRACE(CaseName(c));
        Written w = WriteCase(c);
        Picture read;
        IndexedPicture indexed;
        std::string error;
        ASSERT_TRUE(ReadOwn(c.kind, w.bytes, &read, &indexed, &error)) << error;
        EXPECT_EQ(read.width, c.width);
        EXPECT_EQ(read.height, c.height);
        EXPECT_EQ(read.pixels, w.expected.pixels);
        // Expected depth: 8 for palette cases, 32 when alpha is asked and kept, else 24.
        uint32_t bits = c.paletteSize ? 8 : c.alpha && KeepsAlpha(c.kind) ? 32 : 24;
        EXPECT_EQ(BitsOfFile(c.kind, w.bytes), bits);
        // BMP is left out because ReadOwn clears its indices.
        if (c.paletteSize && c.kind != PictureFileKind::BMP) {
            EXPECT_EQ(indexed.indices, PatternPicture(c.width, c.height, c.paletteSize).indices);
        }
    }
}

// ImageMagick's reading, as RGBA bytes; alpha left out of the comparison
// (ImageMagick 6 guesses whether a 32-bit BMP's fourth byte is alpha).
TEST(OwnPictureFiles, ImageMagickSeesWhatWasWritten) {
    // IMAGEMAGICK_CONVERT holds the path of convert; when it contains NOTFOUND the test fails here
    // instead of running commands.
    ASSERT_TRUE(std::string(IMAGEMAGICK_CONVERT).find("NOTFOUND") == std::string::npos)
        << "ImageMagick's convert is needed (Debian package imagemagick).";
    for (const OwnCase &c : kOwnCases) {
        SCOPED_TRACE(CaseName(c));
        Written w = WriteCase(c);
        std::string name = CaseName(c);
        // Spaces become underscores so the file name needs nothing more than the single quotes in
        // the shell command.
        for (char &ch : name)
            if (ch == ' ') ch = '_';
        std::string file = WriteScratchFile(name + "." + PictureFileExtension(c.kind), w.bytes);
        std::string raw = file + ".rgba";
        // Asks convert for raw 8-bit RGBA, four bytes a pixel in row order, written beside the
        // scratch file with ".rgba" added.
        std::string command = std::string(IMAGEMAGICK_CONVERT) + " '" + file + "' -depth 8 'rgba:" + raw + "'";
        ASSERT_EQ(system(command.c_str()), 0) << command;
        std::vector<uint8_t> rgba = ReadWholeFile(raw);
        ASSERT_EQ(rgba.size(), w.expected.pixels.size() * 4);
        for (size_t i = 0; i < w.expected.pixels.size(); ++i) {
            uint32_t pixel = w.expected.pixels[i];
            // Rebuilds 0xRRGGBB from the red, green and blue bytes and compares it with the low 24
            // bits of the expected pixel, leaving alpha out.
            uint32_t seen = uint32_t{rgba[4 * i]} << 16 | uint32_t{rgba[4 * i + 1]} << 8 | rgba[4 * i + 2];
            ASSERT_EQ(seen, pixel & 0xFFFFFF) << "pixel " << i;
        }
    }
}
