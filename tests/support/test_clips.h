// Small generated clips with real motion for end-to-end tests: a textured
// picture panning, a cut, flat areas and noise.
#pragma once

#include <cstdint>
#include <vector>

struct ClipSpec {
    uint32_t width, height, frames;
    uint32_t cutAt;  // frame where the scene changes (0: never)
    bool alphaShapes;
};

// BGRA pixels of frame f, row-major, no gaps.
inline std::vector<uint32_t> RenderClipFrame(const ClipSpec &c, uint32_t f) {
    std::vector<uint32_t> px(size_t{c.width} * c.height);
    bool second = c.cutAt && f >= c.cutAt;
    uint32_t seed = 12345 + f * 7919;
    for (uint32_t y = 0; y < c.height; ++y)
        for (uint32_t x = 0; x < c.width; ++x) {
            uint32_t u = x + f * 3, v = y + f;
            uint32_t r, g, b;
            if (!second) {
                r = (u * 5 + v * 3) & 0xFF;
                g = ((u / 4) ^ (v / 4)) * 16 & 0xFF;
                b = (v * 7) & 0xFF;
            } else {
                r = (x * x / 7 + y) & 0xFF;
                g = (200 - y) & 0xFF;
                b = (x * 3 + f * 5) & 0xFF;
            }
            if (x < c.width / 4) r = g = b = 90;              // a flat strip
            if (y >= c.height * 3 / 4 && x >= c.width / 2) {  // a noisy corner
                seed = seed * 1103515245 + 12345;
                r = g = b = (seed >> 16) & 0xFF;
            }
            uint32_t a = c.alphaShapes ? ((x / 8 + y / 8 + f) % 3 ? 255 : (x * 9) & 0xFF) : 255;
            px[size_t{y} * c.width + x] = a << 24 | r << 16 | g << 8 | b;
        }
    return px;
}
