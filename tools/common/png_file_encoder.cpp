// PNG through libpng, written to memory. libpng reports failures by
// long-jumping back to the setjmp below, so nothing there may own memory
// that needs a destructor.
#include <png.h>

#include "tools/common/debian_picture_encoders.h"
#include "tools/common/picture_samples.h"

namespace {
// libpng's write callback: appends the bytes to the vector registered as the io pointer by
// png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto *out = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Writing goes to memory, so there is nothing to flush.
void NoFlush(png_structp) {}

// Colour type, bytes per row and first sample of the rows handed to libpng.
struct PngLayout {
    int colourType;
    size_t rowBytes;
    const uint8_t *samples;
};

bool WritePng(png_structp png, png_infop info, uint32_t width, uint32_t height, const PngLayout &layout,
              const IndexedPicture *indexed, std::vector<png_bytep> *rows) {
    // When libpng fails, it long-jumps back here with a nonzero value and WritePng returns false.
    // Only plain data lives in this frame, and the vectors belong to the caller.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, width, height, 8, layout.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (indexed) {
        // A plain array with no destructor, as the long-jump requires.
        png_color entries[256];
        for (size_t i = 0; i < indexed->palette.size(); ++i)
            entries[i] = png_color{static_cast<png_byte>(ByteOf(indexed->palette[i], 16)),
                                   static_cast<png_byte>(ByteOf(indexed->palette[i], 8)),
                                   static_cast<png_byte>(ByteOf(indexed->palette[i], 0))};
        png_set_PLTE(png, info, entries, static_cast<int>(indexed->palette.size()));
    }
    // libpng takes non-const row pointers, hence the const_cast; the rows vector is sized to
    // height by the caller.
    for (uint32_t r = 0; r < height; ++r) (*rows)[r] = const_cast<png_bytep>(layout.samples + r * layout.rowBytes);
    png_set_rows(png, info, rows->data());
    // Writes the header, the palette if set, the rows and the end in one call, with no transforms.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}
}  // namespace

bool EncodePngFile(const Picture *truecolour, bool alpha, const IndexedPicture *indexed, std::vector<uint8_t> *bytes,
                   std::string *error) {
    std::vector<uint8_t> samples;
    PngLayout layout{};
    // When indexed is given it wins, and truecolour is not read.
    uint32_t width = indexed ? indexed->width : truecolour->width;
    uint32_t height = indexed ? indexed->height : truecolour->height;
    if (indexed) {
        // Palette rows hold one index byte per pixel, so the row length is the width.
        layout = PngLayout{PNG_COLOR_TYPE_PALETTE, width, indexed->indices.data()};
    } else {
        // samples lives in this function, so it outlives the write that reads it.
        samples = RgbSamples(*truecolour, alpha);
        layout = PngLayout{alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, size_t{width} * (alpha ? 4 : 3),
                           samples.data()};
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Allocated here, before WritePng's setjmp, so a long-jump never skips its destructor.
    std::vector<png_bytep> rows(height);
    // Cleared so the output holds only this picture; after a failure it may hold partial bytes.
    bytes->clear();
    bool ok = info != nullptr;
    if (ok) {
        png_set_write_fn(png, bytes, AppendBytes, NoFlush);
        ok = WritePng(png, info, width, height, layout, indexed, &rows);
    }
    // Runs on success and failure alike; info is passed only when it was created.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!ok) *error = "libpng could not write the picture.";
    return ok;
}
