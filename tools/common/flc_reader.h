// FLC (and FLI) animations read back into their frames: palette chunks
// (256 and 64-level), byte runs, word and line deltas, black and copied
// frames. The converter's tests read its FLC output with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/indexed_picture.h"

struct FlcAnimation {
    uint32_t width = 0, height = 0, speedMs = 0;
    std::vector<IndexedPicture> frames;  // as the header counts them; palettes of 256 entries
    bool hasRingFrame = false;
    IndexedPicture afterRing;  // the picture after the ring frame (the first again, when it is right)
};

// False with a sentence in error for a damaged file or an unknown chunk.
bool ReadFlc(const uint8_t *data, size_t size, FlcAnimation *out, std::string *error);
