// Scaling to a new size (/( and /)), of the three types the compressor
// dialog's "Scaling type..." menu offers (/z modulo 1000). Pixel centres are
// aligned: an output pixel samples the input where its centre falls.
#pragma once

#include <cstdint>
#include <vector>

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

// For each output position along one side, the input positions it reads and
// their weights in 1/16384 (summing to one), `taps` of each.
struct ScalingTaps {
    int taps = 0;
    std::vector<uint32_t> index;
    std::vector<int32_t> weight;
};

// The weights of a scaling from width x height, worked out once for a clip.
struct ScalingPlan {
    uint32_t width = 0, height = 0;  // of the output
    ScalingTaps across, down;
};

ScalingPlan PlanScaling(uint32_t width, uint32_t height, uint32_t outWidth, uint32_t outHeight, uint32_t type);

// All four bytes of each pixel are scaled, alpha included. in must have the
// plan's input size; between holds the rows scaled across.
void ApplyScaling(const Picture &in, const ScalingPlan &plan, Picture *between, Picture *out);

// The same for a single picture.
void ApplyScaling(const Picture &in, uint32_t outWidth, uint32_t outHeight, uint32_t type, Picture *out);
