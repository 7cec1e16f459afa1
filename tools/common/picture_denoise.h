// De-noising (/~): each colour byte becomes the average of the bytes of its
// 3 x 3 neighbourhood that lie within the threshold of it, so grain within
// the threshold evens out while edges that step further stay sharp. Alpha
// is left alone.
#pragma once

#include <cstdint>

#include "tools/common/picture.h"

// threshold: 0..255 levels; 0 leaves the picture as it is.
void ApplyDenoise(const Picture &in, uint32_t threshold, Picture *out);
