// Writes PNG, JPEG, TIFF and GIF pictures through the converter's GDI+
// backend, keeps them in the folder named on the command line, and reads
// each back through GDI+: PNG, TIFF and GIF must give the same pixels (an
// indexed picture its palette too), JPEG at quality 90 a PSNR of at least
// 35 dB on a smooth picture. One line a case; exit status 1 on any failure.
#include <windows.h>
#include <gdiplus.h>
#include <objidl.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/picture_files.h"
#include "tools/common/picture_samples.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {
// Minimum PSNR a JPEG case must reach.
constexpr double kJpegFloorDb = 35.0;

// paletteSize 0 means true colour. Only true-colour cases set alpha.
struct Case {
    PictureFileKind kind;
    bool alpha;
    uint32_t paletteSize;  // 0: true colour
};

// Eleven cases. The JPEG case with a 200-colour palette also goes through the indexed path.
constexpr Case kCases[] = {
    {PictureFileKind::PNG, false, 0},   {PictureFileKind::PNG, true, 0},     {PictureFileKind::PNG, false, 6},
    {PictureFileKind::PNG, false, 256}, {PictureFileKind::TIFF, false, 0},   {PictureFileKind::TIFF, true, 0},
    {PictureFileKind::TIFF, false, 6},  {PictureFileKind::GIF, false, 6},    {PictureFileKind::GIF, false, 256},
    {PictureFileKind::JPEG, false, 0},  {PictureFileKind::JPEG, false, 200},
};
constexpr uint32_t kWidth = 37, kHeight = 21;

// Red runs from 40 at x = 0 to 40 + 160 * 36 / 36 = 200 at x = 36, and green from 30 to 210 down
// the rows. Blue is their mean. Alpha is 30 to 229 when requested, otherwise 255. Pixels are
// packed as ARGB, row by row.
Picture Smooth(bool alpha) {
    Picture p{kWidth, kHeight, {}};
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            uint32_t r = 40 + 160 * x / (kWidth - 1), g = 30 + 180 * y / (kHeight - 1), b = (r + g) / 2;
            uint32_t a = alpha ? 30 + (x * 37 + y * 11) % 200 : 255;
            p.pixels.push_back(a << 24 | r << 16 | g << 8 | b);
        }
    return p;
}

// A ramp over the palette (smooth enough for JPEG), colours spread out.
IndexedPicture Ramp(uint32_t paletteSize) {
    // Entry i has red i * 255 / n, green 255 minus that, and blue 90, fully opaque. For n = 6 and
    // i = 3 that is red 127, green 128. The index is x * n / 37, plus 1 on odd rows, modulo n, so
    // n = 1 gives all zeros.
    IndexedPicture p{kWidth, kHeight, {}, {}};
    for (uint32_t i = 0; i < paletteSize; ++i)
        p.palette.push_back(0xFF000000u | (i * 255 / paletteSize) << 16 | (255 - i * 255 / paletteSize) << 8 | 90);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
            p.indices.push_back(static_cast<uint8_t>((x * paletteSize / kWidth + (y & 1)) % paletteSize));
    return p;
}

// The extension followed by "_alpha" and/or "_paletteN". This is the file's base name and the
// case's printed label.
std::string Name(const Case &c) {
    return std::string(PictureFileExtension(c.kind)) + (c.alpha ? "_alpha" : "") +
           (c.paletteSize ? "_palette" + std::to_string(c.paletteSize) : "");
}

// False when the file cannot be opened or the write is short. Check ignores the result, so a
// failed copy does not fail a case.
bool WriteFile(const std::string &path, const std::vector<uint8_t> &bytes) {
    FILE *f = fopen(path.c_str(), "wb");
    bool ok = f && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f) fclose(f);
    return ok;
}

// The bytes are copied into movable global memory. TRUE makes releasing the stream free that
// memory. GDI+ may keep reading the stream while the bitmap lives, so the caller releases the
// stream only after disposing of the bitmap.
GpBitmap *Load(const std::vector<uint8_t> &bytes, IStream **stream) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory) return nullptr;
    memcpy(GlobalLock(memory), bytes.data(), bytes.size());
    GlobalUnlock(memory);
    if (CreateStreamOnHGlobal(memory, TRUE, stream) != S_OK) return nullptr;
    GpBitmap *bitmap = nullptr;
    return GdipCreateBitmapFromStream(*stream, &bitmap) == Ok ? bitmap : nullptr;
}

// Uses the blue, green and red bytes only, ignoring alpha, with the mean taken over 3 samples per
// pixel. Identical pictures give 99.
double Psnr(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
    double error = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8) {
            double d = double((a[i] >> shift) & 0xFF) - double((b[i] >> shift) & 0xFF);
            error += d * d;
        }
    return error == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * 3.0 * a.size() / error);
}

// The loaded picture's palette holds ours at its start.
std::string PaletteProblem(GpBitmap *bitmap, const IndexedPicture &source) {
    PixelFormat format = 0;
    GdipGetImagePixelFormat(bitmap, &format);
    if (!(format & PixelFormatIndexed)) return "read back without a palette";
    INT size = 0;
    GdipGetImagePaletteSize(bitmap, &size);
    // At least sizeof(ColorPalette) bytes, so palette->Count can be read even when the reported
    // size is 0.
    std::vector<uint8_t> buffer(size > 0 ? size : sizeof(ColorPalette));
    auto *palette = reinterpret_cast<ColorPalette *>(buffer.data());
    if (GdipGetImagePalette(bitmap, palette, size) != Ok || palette->Count < source.palette.size())
        return "its palette is missing or short";
    for (size_t i = 0; i < source.palette.size(); ++i)
        if ((palette->Entries[i] | 0xFF000000u) != source.palette[i])
            return "palette entry " + std::to_string(i) + " differs";
    return "";
}

// An empty string when the case passes; otherwise what went wrong.
std::string Check(const Case &c, const std::string &folder) {
    Picture truecolour = Smooth(c.alpha);
    // A true-colour case still builds a one-colour ramp, but never passes it to the encoder.
    IndexedPicture indexed = Ramp(c.paletteSize ? c.paletteSize : 1);
    std::vector<uint8_t> bytes;
    std::string error;
    // Exactly one of the true-colour and indexed pictures is passed, chosen by paletteSize. The
    // JPEG quality is 90.
    if (!EncodePictureFile(c.kind, c.paletteSize ? nullptr : &truecolour, c.alpha, c.paletteSize ? &indexed : nullptr,
                           90, &bytes, &error))
        return "not written: " + error;
    WriteFile(folder + "\\" + Name(c) + "." + PictureFileExtension(c.kind), bytes);
    IStream *stream = nullptr;
    GpBitmap *bitmap = Load(bytes, &stream);
    if (!bitmap) return "GDI+ cannot read it back";
    std::vector<uint32_t> expected = c.paletteSize ? ExpandIndexed(indexed).pixels : truecolour.pixels, read;
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            ARGB pixel = 0;
            GdipBitmapGetPixel(bitmap, static_cast<INT>(x), static_cast<INT>(y), &pixel);
            read.push_back(pixel);
        }
    std::string problem;
    // JPEG is judged by PSNR and the other formats by exact pixels. The palette is checked only
    // once the pixels match.
    if (c.kind == PictureFileKind::JPEG) {
        double db = Psnr(expected, read);
        if (db < kJpegFloorDb) problem = "PSNR " + std::to_string(db) + " dB";
    } else if (read != expected) {
        problem = "pixels differ";
    } else if (c.paletteSize) {
        problem = PaletteProblem(bitmap, indexed);
    }
    GdipDisposeImage(bitmap);
    stream->Release();
    return problem;
}
}  // namespace

// Every case runs and prints its line even after an earlier failure. The exit status is 1 if any
// case failed.
int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: picture_files_gdiplus_check FOLDER\n");
        return 2;
    }
    bool failed = false;
    for (const Case &c : kCases) {
        std::string problem = Check(c, argv[1]);
        printf("%s %s%s%s\n", problem.empty() ? "ok  " : "FAIL", Name(c).c_str(), problem.empty() ? "" : ": ",
               problem.c_str());
        failed = failed || !problem.empty();
    }
    return failed ? 1 : 0;
}
