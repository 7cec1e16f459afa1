// A frame reduced to at most 256 colours: one palette index a pixel, top row
// first, rows packed. The palette's entries are pixels as in Picture (byte 0
// blue, 1 green, 2 red; the alpha byte is not used), at most 256 of them;
// entries the indices never name may be present (a file keeps them).
#pragma once

#include <cstdint>
#include <vector>

struct IndexedPicture {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> indices;
    std::vector<uint32_t> palette;
};
