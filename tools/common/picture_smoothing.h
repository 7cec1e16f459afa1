// Smoothing (/:): each colour byte moves the given percentage of the way to
// the average of its 3 x 3 neighbourhood (edges repeat the border pixels).
// Alpha is left alone.
#pragma once

#include <cstdint>

#include "tools/common/picture.h"

// percent: 0..100; 0 leaves the picture as it is.
void ApplySmoothing(const Picture &in, uint32_t percent, Picture *out);
