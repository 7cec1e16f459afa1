// Pictures laid out as the picture libraries take them: samples in red,
// green, blue (and alpha) order, and indexed pictures expanded to colours.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/common/indexed_picture.h"
#include "tools/common/picture.h"

// Rows top first, 3 or (with alpha) 4 bytes a pixel in R, G, B, A order.
std::vector<uint8_t> RgbSamples(const Picture &picture, bool alpha);

// Every index replaced by its palette entry, opaque; indices past the
// palette are black.
Picture ExpandIndexed(const IndexedPicture &picture);
