// The picture files written through Debian's libraries, one library a file
// (png_file_encoder.cpp, ...): each built only when its library is found.
// The picture is checked already: a truecolour or an indexed one (GIF:
// indexed), palette of 1 to 256 entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/indexed_picture.h"
#include "tools/common/picture.h"

bool EncodePngFile(const Picture *truecolour, bool alpha, const IndexedPicture *indexed, std::vector<uint8_t> *bytes,
                   std::string *error);
bool EncodeJpegFile(const Picture &picture, int quality, std::vector<uint8_t> *bytes, std::string *error);
bool EncodeTiffFile(const Picture *truecolour, bool alpha, const IndexedPicture *indexed, std::vector<uint8_t> *bytes,
                    std::string *error);
bool EncodeGifFile(const IndexedPicture &picture, std::vector<uint8_t> *bytes, std::string *error);
