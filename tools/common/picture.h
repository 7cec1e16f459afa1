// A frame as the tools' picture steps meet it: 32-bit pixels (byte 0 blue,
// 1 green, 2 red, 3 alpha), top row first, rows packed.
#pragma once

#include <cstdint>
#include <vector>

struct Picture {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

inline uint32_t ByteOf(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }
