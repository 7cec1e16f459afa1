/*
 * Decodes PNG, JPEG, TIFF and GIF bytes held in memory through libpng, libjpeg, libtiff and giflib
 * into a LibraryPicture, so tests can check files against the libraries' own reading. Each public
 * reader feeds its library from the byte vector through a small cursor struct (PngSource, shared
 * by PNG and GIF, or TiffSource) and read callbacks that copy from it. Every pixel is packed by
 * Bgra with alpha in the top byte and blue in the lowest; palette readings also fill the indices
 * and an opaque palette. libpng and libjpeg report errors by jumping back to a setjmp taken before
 * decoding, which becomes a false result and an error text.
 */
#include "tools/picture_files/library_readers.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace {
// Packs the four channel values from high byte to low as alpha, red, green, blue; e.g. Bgra(1, 2,
// 3, 255) is 0xFF010203, so byte 0 is blue and byte 3 alpha. Values above 255 would spill into the
// next channel.
uint32_t Bgra(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return a << 24 | r << 16 | g << 8 | b; }

// libpng's own read of the rows: palette files keep their indices.
bool ReadPngRows(png_structp png, png_infop info, LibraryPicture *out) {
    // setjmp must come before any libpng call that can fail: png_error, raised here or in
    // ReadFromMemory, jumps back to this point with a non-zero value and the function then returns
    // false.
    if (setjmp(png_jmpbuf(png))) return false;
    // PNG_TRANSFORM_IDENTITY leaves the rows as stored, so a palette row holds one index byte a
    // pixel and an RGB or RGBA row three or four bytes a pixel; the loop below reads one byte per
    // sample.
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    uint32_t width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    int type = png_get_color_type(png, info);
    png_bytepp rows = png_get_rows(png, info);
    out->pixels = Picture{width, height, {}};
    // Only the palette type and RGB with alpha are told apart; any other colour type takes the
    // three-byte branch below with alpha 255.
    out->paletteFile = type == PNG_COLOR_TYPE_PALETTE;
    out->hasAlpha = type == PNG_COLOR_TYPE_RGB_ALPHA;
    if (out->paletteFile) {
        png_colorp entries = nullptr;
        int count = 0;
        // The entries become opaque words in file order, so an index i in the rows maps to
        // palette[i].
        png_get_PLTE(png, info, &entries, &count);
        out->indexed = IndexedPicture{width, height, {}, {}};
        for (int i = 0; i < count; ++i)
            out->indexed.palette.push_back(Bgra(entries[i].red, entries[i].green, entries[i].blue, 255));
    }
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const png_byte *p = rows[y];
            if (out->paletteFile) {
                out->indexed.indices.push_back(p[x]);
                // at() throws std::out_of_range when an index is past the palette's count instead
                // of reading beyond it.
                out->pixels.pixels.push_back(out->indexed.palette.at(p[x]));
            } else if (out->hasAlpha) {
                // RGBA rows run red, green, blue, alpha, so pixel x starts at byte 4x; e.g. x 2
                // reads bytes 8 to 11.
                out->pixels.pixels.push_back(Bgra(p[4 * x], p[4 * x + 1], p[4 * x + 2], p[4 * x + 3]));
            } else {
                out->pixels.pixels.push_back(Bgra(p[3 * x], p[3 * x + 1], p[3 * x + 2], 255));
            }
        }
    return true;
}

// Read cursor over a byte vector owned by the caller, which must outlive the decoder; at counts
// the bytes already handed out.
struct PngSource {
    const std::vector<uint8_t> *bytes;
    size_t at;
};

// libpng's read callback: copies exactly length bytes, or raises png_error when fewer remain,
// which jumps to the setjmp in ReadPngRows so the decode fails instead of reading past the end.
void ReadFromMemory(png_structp png, png_bytep data, png_size_t length) {
    auto *s = static_cast<PngSource *>(png_get_io_ptr(png));
    if (s->at + length > s->bytes->size()) png_error(png, "cut short");
    memcpy(data, s->bytes->data() + s->at, length);
    s->at += length;
}

// manager is the first member because libjpeg keeps only a pointer to it, and JumpBack casts that
// pointer back to the whole JpegFailure to reach back.
struct JpegFailure {
    jpeg_error_mgr manager;
    jmp_buf back;
};

// Takes the place of libjpeg's default error_exit, which would end the process; the jump makes
// setjmp in ReadJpegBytes return 1.
void JumpBack(j_common_ptr info) { longjmp(reinterpret_cast<JpegFailure *>(info->err)->back, 1); }

// Runs libjpeg's decode steps in their required order: source, header, output settings, start,
// scanlines, finish. Any error inside jumps out through JumpBack, so reaching the return means the
// whole picture was read.
bool Decompress(jpeg_decompress_struct *d, const std::vector<uint8_t> &bytes, LibraryPicture *out) {
    jpeg_mem_src(d, bytes.data(), bytes.size());
    jpeg_read_header(d, TRUE);
    // Set after the header and before jpeg_start_decompress, as libjpeg requires; it makes each
    // output pixel three bytes, which the row size and the loop below rely on.
    d->out_color_space = JCS_RGB;
    jpeg_start_decompress(d);
    out->pixels = Picture{d->output_width, d->output_height, {}};
    std::vector<uint8_t> row(size_t{d->output_width} * 3);
    while (d->output_scanline < d->output_height) {
        JSAMPROW rows[1] = {row.data()};
        // One scanline per call into the reused row buffer; output_scanline advances with each
        // call, which ends the loop.
        jpeg_read_scanlines(d, rows, 1);
        for (uint32_t x = 0; x < d->output_width; ++x)
            out->pixels.pixels.push_back(Bgra(row[3 * x], row[3 * x + 1], row[3 * x + 2], 255));
    }
    jpeg_finish_decompress(d);
    return true;
}

// Like PngSource but with a 64-bit offset, since libtiff seeks with toff_t values and may seek
// past the end.
struct TiffSource {
    const std::vector<uint8_t> *bytes;
    uint64_t at;
};

// Copies at most the bytes left after at; n is 0 when at is at or past the end, so such a read
// gets nothing. E.g. 100 bytes, at 90 and size 32 give n = 10.
tmsize_t TiffRead(thandle_t h, void *data, tmsize_t size) {
    auto *s = static_cast<TiffSource *>(h);
    tmsize_t n =
        std::min<tmsize_t>(size, static_cast<tmsize_t>(s->bytes->size() - std::min<uint64_t>(s->at, s->bytes->size())));
    if (n > 0) memcpy(data, s->bytes->data() + s->at, static_cast<size_t>(n));
    s->at += n;
    return n;
}
// The stream is only read: writes report no bytes, mapping is declined with 0 so libtiff reads
// through TiffRead, and closing has nothing to free.
tmsize_t TiffWrite(thandle_t, void *, tmsize_t) { return 0; }
toff_t TiffSeek(thandle_t h, toff_t offset, int whence) {
    auto *s = static_cast<TiffSource *>(h);
    // Sets the cursor to the start, the current place or the end, plus offset, with no range
    // check; TiffRead clamps afterwards.
    s->at = (whence == SEEK_CUR ? s->at : whence == SEEK_END ? s->bytes->size() : 0) + offset;
    return s->at;
}
int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t h) { return static_cast<TiffSource *>(h)->bytes->size(); }
int TiffMap(thandle_t, void **, toff_t *) { return 0; }
void TiffUnmap(thandle_t, void *, toff_t) {}

// Reads the colormap's 16-bit channels into 256 opaque entries, keeping each value's high byte,
// e.g. 0xABCD becomes 0xAB; then appends the first width bytes of each scanline as indices, one
// byte a pixel.
void TiffPalette(TIFF *tiff, uint32_t width, uint32_t height, LibraryPicture *out) {
    uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
    TIFFGetField(tiff, TIFFTAG_COLORMAP, &r, &g, &b);
    out->indexed = IndexedPicture{width, height, {}, {}};
    for (int i = 0; i < 256; ++i) out->indexed.palette.push_back(Bgra(r[i] >> 8, g[i] >> 8, b[i] >> 8, 255));
    std::vector<uint8_t> row(TIFFScanlineSize(tiff));
    for (uint32_t y = 0; y < height; ++y) {
        TIFFReadScanline(tiff, row.data(), y, 0);
        out->indexed.indices.insert(out->indexed.indices.end(), row.begin(), row.begin() + width);
    }
}

int GifRead(GifFileType *gif, GifByteType *data, int length) {
    auto *s = static_cast<PngSource *>(gif->UserData);
    int n = static_cast<int>(std::min<size_t>(length, s->bytes->size() - s->at));
    memcpy(data, s->bytes->data() + s->at, n);
    s->at += n;
    return n;
}
}  // namespace

bool ReadPngBytes(const std::vector<uint8_t> &bytes, LibraryPicture *out, std::string *error) {
    // The error and warning callbacks stay null, so libpng's defaults are used and an error ends
    // in the longjmp to the jmpbuf set in ReadPngRows.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngSource source{&bytes, 0};
    // Must come before ReadPngRows so png_read_png pulls its bytes from source rather than from a
    // FILE.
    png_set_read_fn(png, &source, ReadFromMemory);
    bool ok = ReadPngRows(png, info, out);
    // Frees both structs whether ReadPngRows succeeded or jumped out.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) *error = "libpng cannot read the file.";
    return ok;
}

bool ReadJpegBytes(const std::vector<uint8_t> &bytes, LibraryPicture *out, std::string *error) {
    jpeg_decompress_struct d{};
    JpegFailure failure{};
    d.err = jpeg_std_error(&failure.manager);
    // Set after jpeg_std_error, which fills in all the default handlers, so only the exit is
    // replaced.
    failure.manager.error_exit = JumpBack;
    bool ok = false;
    // setjmp returns 0 on the first pass; a libjpeg error comes back here with 1, skipping the
    // rest so ok stays false, and the destroy below runs either way.
    if (setjmp(failure.back) == 0) {
        jpeg_create_decompress(&d);
        ok = Decompress(&d, bytes, out);
    }
    jpeg_destroy_decompress(&d);
    if (!ok) *error = "libjpeg cannot read the file.";
    return ok;
}

bool ReadTiffBytes(const std::vector<uint8_t> &bytes, LibraryPicture *out, std::string *error) {
    TiffSource source{&bytes, 0};
    // The callbacks make libtiff read from source; mode "r" opens for reading only.
    TIFF *tiff =
        TIFFClientOpen("read", "r", &source, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, TiffMap, TiffUnmap);
    if (!tiff) {
        *error = "libtiff cannot open the file.";
        return false;
    }
    uint32_t width = 0, height = 0;
    uint16_t photometric = 0, samples = 0;
    // Tags the file lacks leave these at zero, while samples per pixel falls back to libtiff's
    // default.
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    out->paletteFile = photometric == PHOTOMETRIC_PALETTE;
    // Four samples are read as RGBA; any other count gives red, green and blue from the first
    // three samples and alpha 255.
    out->hasAlpha = samples == 4;
    // Scanlines as stored: the RGBA reading of libtiff would premultiply
    // unassociated alpha.
    out->pixels = Picture{width, height, {}};
    if (out->paletteFile) {
        TiffPalette(tiff, width, height, out);
        // operator[] with no range check: TiffPalette fills 256 entries, so every byte index lands
        // inside.
        for (uint8_t index : out->indexed.indices) out->pixels.pixels.push_back(out->indexed.palette[index]);
    } else {
        std::vector<uint8_t> row(TIFFScanlineSize(tiff));
        for (uint32_t y = 0; y < height; ++y) {
            TIFFReadScanline(tiff, row.data(), y, 0);
            for (uint32_t x = 0; x < width; ++x) {
                // Pixel x starts samples times x bytes into the scanline, which matches 8-bit
                // interleaved samples; e.g. with 3 samples x 2 reads bytes 6, 7 and 8.
                const uint8_t *p = &row[size_t{x} * samples];
                out->pixels.pixels.push_back(Bgra(p[0], p[1], p[2], samples == 4 ? p[3] : 255));
            }
        }
    }
    TIFFClose(tiff);
    return true;
}

bool ReadGifBytes(const std::vector<uint8_t> &bytes, LibraryPicture *out, std::string *error) {
    // PngSource doubles as the GIF cursor, read through GifRead.
    PngSource source{&bytes, 0};
    int failure = 0;
    GifFileType *gif = DGifOpen(&source, GifRead, &failure);
    // Fails when giflib cannot open or decode the data, or when there is no image frame; the
    // handle is closed on this path only if it was opened.
    if (!gif || DGifSlurp(gif) == GIF_ERROR || gif->ImageCount < 1) {
        *error = "giflib cannot read the file.";
        if (gif) DGifCloseFile(gif, &failure);
        return false;
    }
    // Only the first frame is read, and its local colour map wins over the global one.
    const SavedImage &image = gif->SavedImages[0];
    ColorMapObject *map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    // The frame's own size, not that of the logical screen.
    auto width = static_cast<uint32_t>(image.ImageDesc.Width), height = static_cast<uint32_t>(image.ImageDesc.Height);
    out->paletteFile = true;
    out->indexed = IndexedPicture{width, height, {}, {}};
    for (int i = 0; i < map->ColorCount; ++i)
        out->indexed.palette.push_back(Bgra(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue, 255));
    // RasterBits holds one index byte a pixel, width times height of them in row order.
    out->indexed.indices.assign(image.RasterBits, image.RasterBits + size_t{width} * height);
    out->pixels = Picture{width, height, {}};
    // at() throws if an index is beyond the colour map's count.
    for (uint8_t index : out->indexed.indices) out->pixels.pixels.push_back(out->indexed.palette.at(index));
    DGifCloseFile(gif, &failure);
    return true;
}
