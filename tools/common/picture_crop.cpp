/*
 * Checks a crop rectangle against a picture's size, fills in zero sizes, and copies that rectangle
 * out row by row.
 */
#include "tools/common/picture_crop.h"

#include <algorithm>

bool ResolveCrop(const CropSettings &asked, uint32_t width, uint32_t height, CropSettings *resolved,
                 std::string *error) {
    // Each subtraction runs only after x or y is known to be inside, so none can wrap; a corner on
    // the right or bottom edge never fits.
    bool fits =
        asked.x < width && asked.y < height && asked.width <= width - asked.x && asked.height <= height - asked.y;
    if (!fits) {
        *error = "the crop (/x" + std::to_string(asked.x) + " /y" + std::to_string(asked.y) + " /w" +
                 std::to_string(asked.width) + " /h" + std::to_string(asked.height) + ") does not fit the input's " +
                 std::to_string(width) + " x " + std::to_string(height) + " picture.";
        return false;
    }
    *resolved = asked;
    // Zero means to the edge: x 600 in a 640-wide picture gives width 40.
    if (resolved->width == 0) resolved->width = width - asked.x;
    if (resolved->height == 0) resolved->height = height - asked.y;
    return true;
}

void ApplyCrop(const Picture &in, const CropSettings &resolved, Picture *out) {
    out->width = resolved.width;
    out->height = resolved.height;
    out->pixels.resize(size_t{out->width} * out->height);
    for (uint32_t r = 0; r < out->height; ++r) {
        const uint32_t *from = in.pixels.data() + size_t{resolved.y + r} * in.width + resolved.x;
        std::copy(from, from + out->width, out->pixels.data() + size_t{r} * out->width);
    }
}
