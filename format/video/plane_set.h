// Planar frames: 8-bit planes padded to multiples of 8 by repeating their
// edges. Luma and alpha are full size, Cr and Cb half size rounded up.
#pragma once

#include <cstdint>

enum PlaneKind { PLANE_Y = 0, PLANE_CR = 1, PLANE_CB = 2, PLANE_ALPHA = 3, PLANE_KINDS = 4 };

struct PlaneSet {
    uint8_t *planes[PLANE_KINDS];  // indexed by PlaneKind
};

struct PlaneGeometry {
    uint32_t lumaWidth, lumaHeight;      // padded: (w + 7) & ~7
    uint32_t chromaWidth, chromaHeight;  // padded: (((w + 1) >> 1) + 7) & ~7
};

inline PlaneGeometry GeometryFor(uint32_t width, uint32_t height) {
    return PlaneGeometry{(width + 7) & ~7u, (height + 7) & ~7u, (((width + 1) >> 1) + 7) & ~7u,
                         (((height + 1) >> 1) + 7) & ~7u};
}
