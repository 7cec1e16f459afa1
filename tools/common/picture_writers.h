// Writers of decoded pictures: Y4M 4:2:0 streams and BMP files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "quarvdec.h"
#include "tools/common/indexed_picture.h"

// A Y4M stream being written, with the scratch its frames reuse.
struct Y4mOutput {
    FILE *file;
    std::string name;               // for messages
    std::vector<uint8_t> gathered;  // rows of a plane stored with padding
    std::vector<uint8_t> neutral;   // 128s for absent chroma planes
    std::vector<uint8_t> opaque;    // 255s for the alpha of a file without alpha
};

// Writes "YUV4MPEG2 W.. H.. F..:.. Ip A1:1 C420jpeg\n" to out->file (opened,
// nothing written yet).
bool StartY4mOutput(Y4mOutput *out, uint32_t width, uint32_t height, uint32_t rateNum, uint32_t rateDen);

// One FRAME of the picture's colour planes (Cb and Cr 128 for greyscale).
bool WriteY4mFrame(Y4mOutput *out, const QvxPicture &picture);

// One FRAME whose luma is the picture's alpha plane (255, opaque, when the
// file has none) and whose chroma is 128, so that any Y4M viewer shows the
// alpha as grey levels.
bool WriteY4mAlphaFrame(Y4mOutput *out, const QvxPicture &picture);

// A bottom-up BMP of width x height pixels (top row first in pixels): 32-bit
// with alpha, 24-bit without.
std::vector<uint8_t> EncodeBmp(const uint32_t *pixels, uint32_t width, uint32_t height, bool alpha);

// A bottom-up 8-bit BMP with the picture's palette (as many entries as it
// has).
std::vector<uint8_t> EncodeIndexedBmp(const IndexedPicture &picture);
