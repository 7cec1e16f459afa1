// ZSoft PCX pictures (version 5, run-length coded): 24-bit as three planes
// of 8 bits and 8-bit with the 256-entry palette after the pixels, as the
// converter writes them, and a reader of the same kinds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/indexed_picture.h"
#include "tools/common/picture.h"

// Three planes; PCX has no alpha, so it is dropped.
std::vector<uint8_t> EncodePcx(const Picture &picture);

// One plane and the palette (entries past the picture's are black).
std::vector<uint8_t> EncodeIndexedPcx(const IndexedPicture &picture);

struct PcxPicture {
    Picture picture;  // opaque
    bool indexedFile = false;
    IndexedPicture indexed;  // an 8-bit file's indices and its 256 entries
};

bool ParsePcx(const uint8_t *data, size_t size, PcxPicture *out, std::string *error);
