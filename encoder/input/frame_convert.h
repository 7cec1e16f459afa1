// Conversion of 32-bit BGRA pixels to padded planar YCbCr plus alpha.
#pragma once

#include <cstdint>

#include "format/video/plane_set.h"

// pixels points at the top row; rows lie pitch bytes apart (negative for
// bottom-up buffers). Fills the planes of target, margins included; a null
// alpha plane (a format without alpha) is left out, so that its memory is
// never touched.
void ConvertFrame(const PlaneSet &target, const void *pixels, int32_t pitch, uint32_t width, uint32_t height);
