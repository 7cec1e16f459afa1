// Windows BMP pictures: uncompressed 8-bit (palette), 24-bit and 32-bit, with
// a BITMAPINFOHEADER or one of its longer successors, bottom-up or top-down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct BmpPicture {
    uint32_t width = 0, height = 0;
    bool hasAlpha = false;          // a 32-bit picture whose alpha bytes are not all 0
    std::vector<uint32_t> pixels;   // top row first; byte 0 blue, 1 green, 2 red, 3 alpha
    std::vector<uint32_t> palette;  // an 8-bit picture's colour table (as pixels, opaque); empty otherwise
};

// False with a sentence in error when data is not a BMP quarv can read or is
// cut short. A 32-bit picture whose alpha bytes are all 0 (the usual "unused"
// byte) is opaque.
bool ParseBmp(const uint8_t *data, size_t size, BmpPicture *out, std::string *error);
