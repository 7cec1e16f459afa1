// YUV4MPEG2 streams: a header line, then per frame a "FRAME" line and the
// planes Y, Cb, Cr. quarv reads 8-bit 4:2:0 (every siting) and 4:4:4, in
// studio range (Y 16..235) unless the header says XCOLORRANGE=FULL.
#pragma once

#include <cstdint>
#include <string>

enum class Y4mChroma { C420, C444 };

struct Y4mFormat {
    uint32_t width = 0, height = 0;
    uint32_t rateNum = 0, rateDen = 0;  // 0/0 when the header has no F
    Y4mChroma chroma = Y4mChroma::C420;
    bool fullRange = false;  // XCOLORRANGE=FULL: samples span 0..255
};

// line: the header without its line end. False with a sentence in error for
// a header that is not YUV4MPEG2 or asks for what quarv cannot read.
bool ParseY4mHeader(const std::string &line, Y4mFormat *out, std::string *error);

uint64_t Y4mFrameBytes(const Y4mFormat &format);

// frame: Y4mFrameBytes of plane data; pixels: width x height, top row first.
// The chroma of 4:2:0 serves its 2x2 block, so the encoder's averaging gives
// it back.
void Y4mFrameToBgra(const Y4mFormat &format, const uint8_t *frame, uint32_t *pixels);
