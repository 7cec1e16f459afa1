// Builds small uncompressed AVI files for the compressor's tests: RGB24 or
// RGB32 frames and PCM sound streams, in the layouts writers use (plain
// movie chunks, "rec " lists, dropped frames, an "AVIX" continuation).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct AviTestSound {
    uint32_t rate = 22050, channels = 1, bits = 16;
    uint16_t formatTag = 1;        // 1 PCM
    std::vector<int16_t> samples;  // interleaved; 8-bit streams store the top byte, offset by 128
};

struct AviTestSpec {
    uint32_t width = 8, height = 6, bits = 24, frames = 4;
    bool topDown = false;
    uint32_t rate = 25, scale = 1;
    std::vector<AviTestSound> sounds;
    bool recLists = false;      // each frame's chunks inside a LIST "rec "
    int32_t droppedFrame = -1;  // this frame's chunk is empty
    bool continuation = false;  // the second half of the frames in a RIFF "AVIX"
    // Bytes put as they are at the end of every stream list and of the
    // header list, inside the lists' lengths: chunks without their pad
    // byte, or with damaged lengths.
    std::vector<uint8_t> streamListTail, headerListTail;
};

// Pixel (x, y) of frame f, as byte 0 blue, 1 green, 2 red, 3 alpha (0: the
// unused byte of RGB32).
uint32_t AviTestPixel(uint32_t x, uint32_t y, uint32_t f);

std::vector<uint8_t> MakeAviFile(const AviTestSpec &avi);

// The bytes of one chunk (padded to even length) and of a list.
// RiffChunkHeader is a chunk's tag and length alone, whatever the data.
std::vector<uint8_t> RiffChunkBytes(const char *tag, const std::vector<uint8_t> &payload);
std::vector<uint8_t> RiffChunkHeader(const char *tag, uint32_t length);
std::vector<uint8_t> RiffListBytes(const char *type, const std::vector<uint8_t> &children, const char *tag = "LIST");
