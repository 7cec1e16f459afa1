// Scaling to a new size (/( and /)), of the three types the compressor
// dialog's "Scaling type..." menu offers (/z modulo 1000). Pixel centres are
// aligned: an output pixel samples the input where its centre falls.
#pragma once

#include <cstdint>

#include "tools/common/picture.h"

enum ScalingType : uint32_t {
    SCALING_BICUBIC = 0,     // "Highest quality (bi-cubic)": Catmull-Rom, four taps a side
    SCALING_BILINEAR = 100,  // "Medium quality (bi-linear)"
    SCALING_NEAREST = 200,   // "Low quality (dupes or drops pixels)"
};

// The output size for asked width and height (0: follows the other side
// in the input's proportions; both 0: the input's size).
void ScaledSize(uint32_t askedWidth, uint32_t askedHeight, uint32_t width, uint32_t height, uint32_t *outWidth,
                uint32_t *outHeight);

// All four bytes of each pixel are scaled, alpha included.
void ApplyScaling(const Picture &in, uint32_t outWidth, uint32_t outHeight, uint32_t type, Picture *out);
