// The /i scaling modes: the picture is stored halved and the player doubles
// it back. "Doubled" modes average neighbouring pixels, "interlaced" modes
// keep the even rows (the first field).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum ScalingMode : uint32_t {
    SCALE_NONE = 0,
    SCALE_HEIGHT = 1,
    SCALE_HEIGHT_INTERLACED = 2,
    SCALE_WIDTH = 3,
    SCALE_BOTH = 4,
    SCALE_BOTH_INTERLACED = 5,
};

void HalvedSize(uint32_t mode, uint32_t width, uint32_t height, uint32_t *outWidth, uint32_t *outHeight);

// in: width x height pixels; out: the HalvedSize picture.
void HalvePicture(uint32_t mode, const std::vector<uint32_t> &in, uint32_t width, uint32_t height,
                  std::vector<uint32_t> *out);
