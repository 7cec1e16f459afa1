#include "tools/common/picture_smoothing.h"

#include <algorithm>

namespace {
constexpr int kLanes = 3;  // blue, green, red

// The sums of each colour byte with its left and right neighbours (the
// border pixel standing in for the one beyond), three entries per pixel.
void AddRowSums(const uint32_t *row, uint32_t width, uint16_t *sums) {
    for (uint32_t c = 0; c < width; ++c) {
        uint32_t left = row[c > 0 ? c - 1 : 0], here = row[c], right = row[c + 1 < width ? c + 1 : c];
        for (int lane = 0; lane < kLanes; ++lane)
            sums[c * kLanes + lane] =
                static_cast<uint16_t>(ByteOf(left, lane * 8) + ByteOf(here, lane * 8) + ByteOf(right, lane * 8));
    }
}
}  // namespace

void ApplySmoothing(const Picture &in, uint32_t percent, Picture *out) {
    out->width = in.width;
    out->height = in.height;
    out->pixels.resize(in.pixels.size());
    size_t rowEntries = size_t{in.width} * kLanes;
    std::vector<uint16_t> sums(rowEntries * in.height);
    for (uint32_t r = 0; r < in.height; ++r)
        AddRowSums(in.pixels.data() + size_t{r} * in.width, in.width, sums.data() + r * rowEntries);
    int32_t weight = static_cast<int32_t>(percent);
    for (uint32_t r = 0; r < in.height; ++r) {
        const uint16_t *above = sums.data() + (r > 0 ? r - 1 : 0) * rowEntries, *here = sums.data() + r * rowEntries,
                       *below = sums.data() + (r + 1 < in.height ? r + 1 : r) * rowEntries;
        const uint32_t *from = in.pixels.data() + size_t{r} * in.width;
        uint32_t *to = out->pixels.data() + size_t{r} * in.width;
        for (uint32_t c = 0; c < in.width; ++c) {
            uint32_t p = from[c], result = p & 0xFF000000u;
            for (int lane = 0; lane < kLanes; ++lane) {
                size_t k = size_t{c} * kLanes + lane;
                // Nine times the byte and its 3 x 3 box, mixed by percent:
                // a convex mix, so never below 0 nor above 255.
                int32_t own = static_cast<int32_t>(ByteOf(p, lane * 8)) * 9;
                int32_t box = above[k] + here[k] + below[k];
                int32_t value = (own * 100 + (box - own) * weight + 450) / 900;
                result |= static_cast<uint32_t>(value) << (lane * 8);
            }
            to[c] = result;
        }
    }
}
