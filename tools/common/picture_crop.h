// Cropping (/x /y /w /h): a rectangle of the picture is kept.
#pragma once

#include <cstdint>
#include <string>

#include "tools/common/picture.h"

struct CropSettings {
    uint32_t x = 0, y = 0;           // the rectangle's top left corner
    uint32_t width = 0, height = 0;  // 0: to the right or bottom edge
};

// The rectangle inside a width x height picture, its zero sizes filled in;
// false with a sentence in error when it does not fit.
bool ResolveCrop(const CropSettings &asked, uint32_t width, uint32_t height, CropSettings *resolved,
                 std::string *error);

// resolved: as ResolveCrop returns it for in's size.
void ApplyCrop(const Picture &in, const CropSettings &resolved, Picture *out);
