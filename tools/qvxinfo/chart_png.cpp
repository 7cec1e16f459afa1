/*
 * Writes a ChartPixels picture to a PNG file through libpng and keeps libpng's setjmp recovery
 * point inside a function of its own. WriteChartPng opens the file and creates the libpng
 * structures, and WriteRows writes the header, the rows and the end. The caller then destroys the
 * structures and closes the file whatever happened, and deletes the file on any failure.
 */
#include "tools/qvxinfo/chart_png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {
// libpng reports its failures by longjmp; everything it needs released lives
// in this record, so nothing with a destructor is skipped over.
struct PngWriting {
    FILE *file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

bool WriteRows(PngWriting *w, const ChartPixels &pixels) {
    // A libpng error jumps back here and returns false. The picture is written as 8-bit RGB
    // without alpha, the same layout as ChartPixels, so each row is handed over straight from the
    // buffer.
    if (setjmp(png_jmpbuf(w->png))) return false;
    png_init_io(w->png, w->file);
    png_set_IHDR(w->png, w->info, static_cast<png_uint_32>(pixels.width), static_cast<png_uint_32>(pixels.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w->png, w->info);
    for (int y = 0; y < pixels.height; ++y)
        png_write_row(w->png, &pixels.rgb[static_cast<size_t>(y) * pixels.width * 3]);
    png_write_end(w->png, nullptr);
    return true;
}
}  // namespace

bool WriteChartPng(const ChartPixels &pixels, const char *path, std::string *problem) {
    PngWriting w;
    w.file = fopen(path, "wb");
    if (!w.file) {
        *problem = std::string("cannot write ") + path + ": " + strerror(errno);
        return false;
    }
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (w.png) w.info = png_create_info_struct(w.png);
    // Short-circuiting skips WriteRows when either structure could not be created.
    bool written = w.png && w.info && WriteRows(&w, pixels);
    png_destroy_write_struct(&w.png, &w.info);
    // The result of fclose counts too, because buffered bytes can still fail to be written when
    // the file closes.
    bool closed = fclose(w.file) == 0;
    if (written && closed) return true;
    *problem = std::string("cannot write ") + path + ": libpng failed or the disk is full";
    // The partly written file is deleted so that no broken PNG is left behind.
    remove(path);
    return false;
}
