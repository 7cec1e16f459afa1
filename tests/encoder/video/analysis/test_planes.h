// Planes for the analysis tests: textured content, its motion in the next
// frame, flat regions and noise, all from fixed seeds.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "encoder/video/bitstream/plane_cost_model.h"

using Plane = std::vector<uint8_t>;

inline Plane RandomPlane(std::mt19937 &rng, int width, int height) {
    Plane plane(static_cast<size_t>(width * height));
    for (uint8_t &sample : plane) {
        sample = static_cast<uint8_t>(rng());
    }
    return plane;
}

// Smooth gradients with a few edges and some grain: content on which every
// block type has something to offer.
inline Plane TexturedPlane(std::mt19937 &rng, int width, int height) {
    Plane plane(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int v = (x * 3 + y * 2) % 256;
            v = ((x / 24 + y / 16) % 3 == 0) ? 255 - v : v;
            v += static_cast<int>(rng() % 9) - 4;
            plane[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
        }
    }
    return plane;
}

// The plane moved by (dx, dy) (edges repeated), with a flat rectangle and a
// noisy rectangle painted over it: the next frame of a pan.
inline Plane NextFrame(std::mt19937 &rng, const Plane &previous, int width, int height, int dx, int dy) {
    Plane plane(previous.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = std::min(std::max(x - dx, 0), width - 1);
            const int sy = std::min(std::max(y - dy, 0), height - 1);
            plane[static_cast<size_t>(y * width + x)] = previous[static_cast<size_t>(sy * width + sx)];
        }
    }
    for (int y = height / 4; y < height / 2; ++y) {
        for (int x = 0; x < width / 4; ++x) {
            plane[static_cast<size_t>(y * width + x)] = 77;
        }
        for (int x = width / 2; x < width / 2 + 16; ++x) {
            plane[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>(rng());
        }
    }
    return plane;
}

// The estimates of a fresh model (the initial windows), with a mid colour cost.
inline PlaneCostModel TestModel() {
    PlaneCostModel model{};
    InitPlaneCostModel(&model);
    model.blockTypeCost = 435;
    model.subBlockTypeCost = 332;
    model.colorCost = 1500;
    model.patternCost = 13056;
    model.motionCost = 2048;
    model.dcIntraCost = 2406;
    model.dcInterCost = 1536;
    model.runCost = 896;
    return model;
}
