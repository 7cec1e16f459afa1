// A PNG qvxinfo wrote, read back through libpng for comparison with the
// rasteriser's pixels.
#pragma once

#include <png.h>

#include <string>

#include "tools/qvxinfo/chart_pixels.h"

// The PNG's size and RGB rows; width 0 when it cannot be read as 8-bit RGB.
inline ChartPixels ReadPng(const std::string &path) {
    ChartPixels pixels;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
    image.format = PNG_FORMAT_RGB;
    pixels.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return ChartPixels{};
    }
    pixels.width = static_cast<int>(image.width);
    pixels.height = static_cast<int>(image.height);
    return pixels;
}
