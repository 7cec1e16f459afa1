// Pictures the reduction tests share, and the measures they judge results by.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/common/indexed_picture.h"
#include "tools/common/picture.h"

inline uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) { return 0xFF000000u | red << 16 | green << 8 | blue; }

// Every pixel differs a little from its neighbours: three ramps at angles.
inline Picture SmoothGradient(uint32_t width, uint32_t height) {
    Picture p{width, height, {}};
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            p.pixels.push_back(
                Rgb(x * 255 / (width - 1), y * 255 / (height - 1), (x + y) * 255 / (width + height - 2)));
        }
    }
    return p;
}

// Busy, many-coloured, like a photograph's detail: a fixed pseudo-random
// texture over soft shading, different for each seed.
inline Picture BusyPicture(uint32_t width, uint32_t height, uint32_t seed) {
    Picture p{width, height, {}};
    uint32_t state = seed * 2654435761u + 1;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            uint32_t grain = state >> 26;  // 0..63
            p.pixels.push_back(Rgb((x * 160 / width + grain + seed * 37) % 256, (y * 160 / height + grain / 2) % 256,
                                   ((x + y) * 100 / (width + height) + 60 + grain) % 256));
        }
    }
    return p;
}

// Blocks of a few given colours.
inline Picture FewColourPicture(uint32_t width, uint32_t height, const std::vector<uint32_t> &colours) {
    Picture p{width, height, {}};
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) p.pixels.push_back(colours[(x / 7 + y / 5 * 3) % colours.size()]);
    }
    return p;
}

inline uint32_t ChannelOf(uint32_t pixel, int channel) { return pixel >> (16 - 8 * channel) & 0xFF; }

// Peak signal to noise over red, green and blue of the reduced picture
// against the original, in decibels; 999 when they are equal.
inline double PsnrOf(const Picture &original, const IndexedPicture &reduced) {
    double squares = 0;
    for (size_t i = 0; i < original.pixels.size(); ++i) {
        uint32_t got = reduced.palette[reduced.indices[i]];
        for (int c = 0; c < 3; ++c) {
            double d = double(ChannelOf(original.pixels[i], c)) - double(ChannelOf(got, c));
            squares += d * d;
        }
    }
    if (squares == 0) return 999;
    double meanSquare = squares / (3.0 * double(original.pixels.size()));
    return 10 * std::log10(255.0 * 255.0 / meanSquare);
}

// The mean of one channel over the square of side `side` at (x, y).
inline double AreaMean(const Picture &p, uint32_t x, uint32_t y, uint32_t side, int channel) {
    double sum = 0;
    for (uint32_t j = y; j < y + side; ++j) {
        for (uint32_t i = x; i < x + side; ++i) sum += ChannelOf(p.pixels[size_t{j} * p.width + i], channel);
    }
    return sum / (side * side);
}

inline Picture ColoursOf(const IndexedPicture &reduced) {
    Picture p{reduced.width, reduced.height, {}};
    for (uint8_t index : reduced.indices) p.pixels.push_back(reduced.palette[index]);
    return p;
}
