// Planes and option oracles for the half-resolution tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

#include "dsp/block_scale.h"
#include "option_oracle.h"
#include "test_planes.h"

// Soft shading with faint grain: content where whole areas at half
// resolution are nearly as good as four blocks for far fewer bits.
inline Plane SmoothPlane(std::mt19937 &rng, int width, int height) {
    Plane plane(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int v = 40 + (x * 90) / width + (y * 60) / height + static_cast<int>(rng() % 3) - 1;
            plane[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>(v);
        }
    }
    return plane;
}

inline void CopyArea(const Plane &plane, int width, int x, int y, uint8_t area[256]) {
    for (int row = 0; row < 16; ++row) {
        memcpy(area + 16 * row, &plane[static_cast<size_t>((y + row) * width + x)], 16);
    }
}

// The full-resolution 16x16 reconstruction of scaled option (type, param),
// computed from the kernels and the format's rules.
inline void OracleScaledArea(const uint8_t area[256], int type, int param, uint8_t out[256]) {
    uint8_t half[64];
    if (type == BLOCK_FILL) {
        memset(half, param & 255, sizeof half);
    } else {
        OracleBlock block{};
        Downscale16To8(area, 16, block.cur);
        OracleReconstruct(block, type, param, half);
    }
    Upscale8To16(half, out, 16);
}

inline int32_t AreaSad(const uint8_t a[256], const uint8_t b[256]) {
    int32_t sum = 0;
    for (int i = 0; i < 256; ++i) {
        sum += std::abs(a[i] - b[i]);
    }
    return sum;
}
