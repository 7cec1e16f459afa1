// PNG, JPEG, TIFF and GIF as the converter writes them through Debian's
// libraries, read back through the same libraries: exact pixels for the
// lossless ones (palette files keep the palette and the indices), and for
// JPEG at quality 90 a PSNR of at least 35 dB on a smooth picture.
#include <gtest/gtest.h>

#include "tools/common/picture_files.h"
#include "tools/common/picture_samples.h"
#include "tools/picture_files/library_readers.h"
#include "tools/picture_files/test_pictures.h"

namespace {
// Lowest PSNR accepted for a JPEG read back at quality 90.
constexpr double kJpegFloorDb = 35.0;

struct LibraryCase {
    PictureFileKind kind;
    uint32_t width, height;
    bool alpha;
    uint32_t paletteSize;  // 0: true colour
};

// GIF cases all carry a palette. The JPEG case with a 200-entry palette is encoded from a smooth
// ramp, not a pattern.
const LibraryCase kLibraryCases[] = {
    {PictureFileKind::PNG, 1, 1, false, 0},    {PictureFileKind::PNG, 13, 7, false, 0},
    {PictureFileKind::PNG, 13, 7, true, 0},    {PictureFileKind::PNG, 13, 7, false, 5},
    {PictureFileKind::PNG, 40, 9, false, 256}, {PictureFileKind::TIFF, 1, 1, false, 0},
    {PictureFileKind::TIFF, 13, 7, false, 0},  {PictureFileKind::TIFF, 13, 7, true, 0},
    {PictureFileKind::TIFF, 13, 7, false, 5},  {PictureFileKind::TIFF, 40, 9, false, 256},
    {PictureFileKind::GIF, 1, 1, false, 1},    {PictureFileKind::GIF, 13, 7, false, 5},
    {PictureFileKind::GIF, 40, 9, false, 256}, {PictureFileKind::JPEG, 64, 48, false, 0},
    {PictureFileKind::JPEG, 64, 48, true, 0},  {PictureFileKind::JPEG, 31, 17, false, 200},
};

// The default branch reads JPEG, the only other kind in the cases.
bool ReadBack(PictureFileKind kind, const std::vector<uint8_t> &bytes, LibraryPicture *out, std::string *error) {
    switch (kind) {
    case PictureFileKind::PNG: return ReadPngBytes(bytes, out, error);
    case PictureFileKind::TIFF: return ReadTiffBytes(bytes, out, error);
    case PictureFileKind::GIF: return ReadGifBytes(bytes, out, error);
    default: return ReadJpegBytes(bytes, out, error);
    }
}

// A smooth indexed picture: a ramp over the palette, for JPEG.
IndexedPicture RampPicture(uint32_t width, uint32_t height, uint32_t paletteSize) {
    IndexedPicture p{width, height, {}, {}};
    for (uint32_t i = 0; i < paletteSize; ++i) p.palette.push_back(0xFF000000u | i << 16 | (255 - i) << 8 | 128);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            p.indices.push_back(static_cast<uint8_t>(x * (paletteSize - 1) / (width - 1)));
    return p;
}

std::string CaseName(const LibraryCase &c) {
    return std::string(PictureFileExtension(c.kind)) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) +
           (c.alpha ? " alpha" : "") + (c.paletteSize ? " palette " + std::to_string(c.paletteSize) : "");
}
}  // namespace

TEST(LibraryPictureFiles, ReadBackThroughTheLibraries) {
    for (const LibraryCase &c : kLibraryCases) {
        SCOPED_TRACE(CaseName(c));
        std::string why, error;
        ASSERT_TRUE(CanWritePictureFile(c.kind, &why)) << why;
        Picture source = SmoothPicture(c.width, c.height, c.alpha);
        // The indexed picture is built for every case, with at least one palette entry, but it is
        // passed to the encoder only when the case has a palette.
        IndexedPicture indexed = c.kind == PictureFileKind::JPEG
                                     ? RampPicture(c.width, c.height, c.paletteSize ? c.paletteSize : 1)
                                     : PatternPicture(c.width, c.height, c.paletteSize ? c.paletteSize : 1);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(EncodePictureFile(c.kind, c.paletteSize ? nullptr : &source, c.alpha,
                                      c.paletteSize ? &indexed : nullptr, 90, &bytes, &error))
            << error;
        // Blanks in the case name become underscores for the scratch file name.
        std::string name = CaseName(c);
        for (char &ch : name)
            if (ch == ' ') ch = '_';
        WriteScratchFile(name + "." + PictureFileExtension(c.kind), bytes);
        LibraryPicture read;
        ASSERT_TRUE(ReadBack(c.kind, bytes, &read, &error)) << error;
        ASSERT_EQ(read.pixels.width, c.width);
        ASSERT_EQ(read.pixels.height, c.height);
        // A palette case expects its expanded indices; a true colour one expects the source, made
        // opaque unless it has alpha.
        Picture expected = c.paletteSize ? ExpandIndexed(indexed) : c.alpha ? source : Opaque(source);
        // JPEG is lossy, so only the PSNR is checked and the exact checks below are skipped.
        if (c.kind == PictureFileKind::JPEG) {
            EXPECT_GE(PsnrRgb(expected, read.pixels), kJpegFloorDb);
            continue;
        }
        EXPECT_EQ(read.pixels.pixels, expected.pixels);
        EXPECT_EQ(read.hasAlpha, c.alpha);
        EXPECT_EQ(read.paletteFile, c.paletteSize != 0);
        if (!c.paletteSize) continue;
        EXPECT_EQ(read.indexed.indices, indexed.indices);
        // The palette read back may be longer than the one written, so only the written entries
        // are compared.
        ASSERT_GE(read.indexed.palette.size(), indexed.palette.size());
        for (size_t i = 0; i < indexed.palette.size(); ++i) EXPECT_EQ(read.indexed.palette[i], indexed.palette[i]);
    }
}

// Asked for a GIF from a true colour picture, the encoder fails with an error about 256 colours.
TEST(LibraryPictureFiles, GifNeedsAnIndexedPicture) {
    Picture source = SmoothPicture(4, 4, false);
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(EncodePictureFile(PictureFileKind::GIF, &source, false, nullptr, 90, &bytes, &error));
    EXPECT_NE(error.find("256 colours"), std::string::npos) << error;
}
