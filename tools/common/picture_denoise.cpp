#include "tools/common/picture_denoise.h"

#include <algorithm>

namespace {
// 2^21 / (2 count), rounded up, for count 0..9 (0 never occurs: a level is
// always near itself).
constexpr uint32_t kHalfReciprocal[10] = {0, 1048576, 524288, 349526, 262144, 209716, 174763, 149797, 131072, 116509};
// One colour byte of every pixel with a border of one repeated pixel all
// round, so that every pixel has its eight neighbours.
struct PaddedPlane {
    uint32_t stride = 0;
    std::vector<int16_t> level;
};

void FillPlane(const Picture &in, int shift, PaddedPlane *plane) {
    plane->stride = in.width + 2;
    plane->level.resize(size_t{plane->stride} * (in.height + 2));
    for (uint32_t r = 0; r < in.height + 2; ++r) {
        uint32_t from = std::clamp<uint32_t>(r, 1, in.height) - 1;
        const uint32_t *row = in.pixels.data() + size_t{from} * in.width;
        int16_t *to = plane->level.data() + size_t{r} * plane->stride;
        for (uint32_t c = 0; c < in.width; ++c) to[c + 1] = static_cast<int16_t>(ByteOf(row[c], shift));
        to[0] = to[1];
        to[in.width + 1] = to[in.width];
    }
}

// The neighbours within threshold of each level, averaged (the level itself
// always among them), into that byte of out.
void DenoisePlane(const PaddedPlane &plane, int32_t threshold, int shift, Picture *out) {
    std::vector<int32_t> sum(out->width), count(out->width);
    for (uint32_t r = 0; r < out->height; ++r) {
        const int16_t *centre = plane.level.data() + size_t{r + 1} * plane.stride + 1;
        std::fill(sum.begin(), sum.end(), 0);
        std::fill(count.begin(), count.end(), 0);
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc) {
                const int16_t *other = centre + dr * static_cast<int64_t>(plane.stride) + dc;
                for (uint32_t c = 0; c < out->width; ++c) {
                    int32_t v = other[c], d = v - centre[c];
                    int32_t near = (d <= threshold && d >= -threshold) ? 1 : 0;
                    sum[c] += v * near;
                    count[c] += near;
                }
            }
        uint32_t *to = out->pixels.data() + size_t{r} * out->width;
        for (uint32_t c = 0; c < out->width; ++c) {
            // (sum + count / 2) / count without a division: for counts 1..9
            // and sums up to 9 x 255 the product below is exact.
            uint32_t twice = static_cast<uint32_t>(2 * sum[c] + count[c]);
            to[c] |= ((twice * kHalfReciprocal[count[c]]) >> 21) << shift;
        }
    }
}
}  // namespace

void ApplyDenoise(const Picture &in, uint32_t threshold, Picture *out) {
    out->width = in.width;
    out->height = in.height;
    out->pixels.resize(in.pixels.size());
    for (size_t i = 0; i < in.pixels.size(); ++i) out->pixels[i] = in.pixels[i] & 0xFF000000u;
    PaddedPlane plane;
    for (int shift = 0; shift < 24; shift += 8) {
        FillPlane(in, shift, &plane);
        DenoisePlane(plane, static_cast<int32_t>(threshold), shift, out);
    }
}
