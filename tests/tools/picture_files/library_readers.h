// The tests' reading of PNG, JPEG, TIFF and GIF through Debian's libraries:
// the pixels (byte 0 blue ... 3 alpha, opaque where the file has no alpha),
// and for palette files their indices and palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/indexed_picture.h"
#include "tools/common/picture.h"

struct LibraryPicture {
    Picture pixels;
    bool hasAlpha = false;
    bool paletteFile = false;
    IndexedPicture indexed;  // a palette file's indices and palette (opaque entries)
};

bool ReadPngBytes(const std::vector<uint8_t> &bytes, LibraryPicture *out, std::string *error);
bool ReadJpegBytes(const std::vector<uint8_t> &bytes, LibraryPicture *out, std::string *error);
bool ReadTiffBytes(const std::vector<uint8_t> &bytes, LibraryPicture *out, std::string *error);
bool ReadGifBytes(const std::vector<uint8_t> &bytes, LibraryPicture *out, std::string *error);
