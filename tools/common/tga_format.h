// Truevision TGA pictures: uncompressed true colour (24 or 32-bit) and
// colour-mapped 8-bit, as the converter writes them, and a reader of the
// same kinds (run-length coded ones too) for the tests and for input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/indexed_picture.h"
#include "tools/common/picture.h"

// Rows stored top first; 32-bit with alpha, 24-bit without.
std::vector<uint8_t> EncodeTga(const Picture &picture, bool alpha);

// Colour-mapped, a 24-bit map of the palette's entries.
std::vector<uint8_t> EncodeIndexedTga(const IndexedPicture &picture);

// What a TGA holds: pixels always; indices and palette for a colour-mapped
// one (the palette's alpha bytes 0xFF).
struct TgaPicture {
    Picture picture;  // alpha 0xFF where the file has none
    bool hasAlpha = false;
    bool colourMapped = false;
    IndexedPicture indexed;
};

// False with a sentence in error for other kinds or a damaged file.
bool ParseTga(const uint8_t *data, size_t size, TgaPicture *out, std::string *error);
