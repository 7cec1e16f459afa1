/*
 * Scales a picture in two passes, one per side. For each side a tap table lists the input
 * positions each output position reads and their fixed-point weights in units of 1/16384.
 * ApplyScaling first scales the rows across into the between picture, then scales that picture's
 * columns down. Every sum starts at half a unit, so the shift in Packed rounds instead of
 * truncating. One plan serves every picture of the same input size.
 */
#include "tools/common/picture_scaling.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kWeightBits = 14;
constexpr int32_t kWeightOne = 1 << kWeightBits;

// Weight 1 at distance 0 and 0 at distances 1 and 2; for example d = 0.5 gives 0.1875 - 0.625 + 1
// = 0.5625. Between 1 and 2 the weight is negative, so sums can leave 0..255.
double CatmullRom(double d) {
    d = std::fabs(d);
    if (d < 1) return 1.5 * d * d * d - 2.5 * d * d + 1;
    if (d < 2) return -0.5 * d * d * d + 2.5 * d * d - 4 * d + 2;
    return 0;
}

// Bilinear uses the tent 1 - |d|; any other type value gets Catmull-Rom.
double Kernel(uint32_t type, double d) {
    return type == SCALING_BILINEAR ? std::max(0.0, 1 - std::fabs(d)) : CatmullRom(d);
}

ScalingTaps MakeTaps(uint32_t from, uint32_t to, uint32_t type) {
    ScalingTaps t;
    // Nearest needs 1 tap, bilinear 2, and every other type 4.
    t.taps = type == SCALING_NEAREST ? 1 : type == SCALING_BILINEAR ? 2 : 4;
    t.index.resize(size_t{to} * t.taps);
    t.weight.resize(t.index.size());
    double step = static_cast<double>(from) / to;
    for (uint32_t o = 0; o < to; ++o) {
        // With aligned centres, scaling 4 inputs to 2 gives step 2, so output 0 centres on input
        // position 0.5 and output 1 on 2.5.
        double centre = (o + 0.5) * step - 0.5;
        size_t at = size_t{o} * t.taps;
        if (type == SCALING_NEAREST) {
            // In the same example, output 0 reads floor(1.0) = 1 and output 1 reads floor(3.0) =
            // 3; the min keeps the last index within the input.
            t.index[at] = std::min(from - 1, static_cast<uint32_t>((o + 0.5) * step));
            t.weight[at] = kWeightOne;
            continue;
        }
        // Two taps start at floor(centre), four taps one position earlier, so the taps surround
        // the centre.
        int64_t base = static_cast<int64_t>(std::floor(centre)) - (t.taps / 2 - 1);
        int32_t sum = 0;
        for (int k = 0; k < t.taps; ++k) {
            int64_t i = base + k;
            // Positions past either edge clamp to the border pixel, so it repeats there, while its
            // weight still comes from the unclamped distance.
            t.index[at + k] = static_cast<uint32_t>(std::clamp<int64_t>(i, 0, from - 1));
            // Bilinear with centre 0.5 gives base 0, and taps 0 and 1 each get 0.5 * 16384 = 8192.
            t.weight[at + k] = static_cast<int32_t>(std::lround(Kernel(type, centre - i) * kWeightOne));
            sum += t.weight[at + k];
        }
        // Rounding may leave the sum a little off one: the nearest tap takes the rest.
        int nearest = static_cast<int>(std::lround(centre - base));
        // Rounding correction. lround(centre - base) is the tap offset closest to the centre, and
        // the clamp keeps it inside this position's taps.
        t.weight[at + std::clamp(nearest, 0, t.taps - 1)] += kWeightOne - sum;
    }
    return t;
}

uint32_t Packed(int32_t blue, int32_t green, int32_t red, int32_t alpha) {
    // The shift takes whole units. The clamp bounds the negative or overly large sums that
    // Catmull-Rom's negative weights can give.
    auto lane = [](int32_t sum) { return static_cast<uint32_t>(std::clamp(sum >> kWeightBits, 0, 255)); };
    return lane(blue) | (lane(green) << 8) | (lane(red) << 16) | (lane(alpha) << 24);
}

// Each output pixel sums taps from its own input row. The tap table is indexed by output column.
void ScaleRows(const Picture &in, const ScalingTaps &t, uint32_t outWidth, Picture *out) {
    out->width = outWidth;
    out->height = in.height;
    out->pixels.resize(size_t{outWidth} * in.height);
    for (uint32_t r = 0; r < in.height; ++r) {
        const uint32_t *row = in.pixels.data() + size_t{r} * in.width;
        uint32_t *to = out->pixels.data() + size_t{r} * outWidth;
        for (uint32_t c = 0; c < outWidth; ++c) {
            const uint32_t *index = &t.index[size_t{c} * t.taps];
            const int32_t *weight = &t.weight[size_t{c} * t.taps];
            // Each lane starts at half a unit so that Packed rounds.
            int32_t b = kWeightOne / 2, g = b, red = b, a = b;
            for (int k = 0; k < t.taps; ++k) {
                uint32_t p = row[index[k]];
                b += weight[k] * static_cast<int32_t>(ByteOf(p, 0));
                g += weight[k] * static_cast<int32_t>(ByteOf(p, 8));
                red += weight[k] * static_cast<int32_t>(ByteOf(p, 16));
                a += weight[k] * static_cast<int32_t>(ByteOf(p, 24));
            }
            to[c] = Packed(b, g, red, a);
        }
    }
}

// Row by row, each output row a weighted sum of whole input rows: the
// inner loop runs along memory.
void ScaleColumns(const Picture &in, const ScalingTaps &t, uint32_t outHeight, Picture *out) {
    out->width = in.width;
    out->height = outHeight;
    out->pixels.resize(size_t{in.width} * outHeight);
    // Four running sums per column for the current output row, reset at each row.
    std::vector<int32_t> sums(size_t{in.width} * 4);
    for (uint32_t r = 0; r < outHeight; ++r) {
        std::fill(sums.begin(), sums.end(), kWeightOne / 2);
        for (int k = 0; k < t.taps; ++k) {
            const uint32_t *row = in.pixels.data() + size_t{t.index[size_t{r} * t.taps + k]} * in.width;
            int32_t weight = t.weight[size_t{r} * t.taps + k];
            for (uint32_t c = 0; c < in.width; ++c) {
                uint32_t p = row[c];
                int32_t *s = &sums[size_t{c} * 4];
                s[0] += weight * static_cast<int32_t>(ByteOf(p, 0));
                s[1] += weight * static_cast<int32_t>(ByteOf(p, 8));
                s[2] += weight * static_cast<int32_t>(ByteOf(p, 16));
                s[3] += weight * static_cast<int32_t>(ByteOf(p, 24));
            }
        }
        uint32_t *to = out->pixels.data() + size_t{r} * in.width;
        for (uint32_t c = 0; c < in.width; ++c) {
            const int32_t *s = &sums[size_t{c} * 4];
            to[c] = Packed(s[0], s[1], s[2], s[3]);
        }
    }
}
}  // namespace

void ScaledSize(uint32_t askedWidth, uint32_t askedHeight, uint32_t width, uint32_t height, uint32_t *outWidth,
                uint32_t *outHeight) {
    *outWidth = askedWidth ? askedWidth : width;
    *outHeight = askedHeight ? askedHeight : height;
    // Asking only for width 320 of a 640 x 480 picture gives (480 * 320 + 320) / 640 = 240,
    // rounded to the nearest pixel and never below 1.
    if (askedWidth && !askedHeight)
        *outHeight = std::max<uint32_t>(1, static_cast<uint32_t>((uint64_t{height} * askedWidth + width / 2) / width));
    if (askedHeight && !askedWidth)
        *outWidth = std::max<uint32_t>(1, static_cast<uint32_t>((uint64_t{width} * askedHeight + height / 2) / height));
}

ScalingPlan PlanScaling(uint32_t width, uint32_t height, uint32_t outWidth, uint32_t outHeight, uint32_t type) {
    // The across table is built from the widths and the down table from the heights.
    return ScalingPlan{outWidth, outHeight, MakeTaps(width, outWidth, type), MakeTaps(height, outHeight, type)};
}

void ApplyScaling(const Picture &in, const ScalingPlan &plan, Picture *between, Picture *out) {
    // Across comes first, so between has the output width and the input height.
    ScaleRows(in, plan.across, plan.width, between);
    ScaleColumns(*between, plan.down, plan.height, out);
}

void ApplyScaling(const Picture &in, uint32_t outWidth, uint32_t outHeight, uint32_t type, Picture *out) {
    Picture between;
    // The plan and between are rebuilt for each call. For a clip, build the plan once with
    // PlanScaling and use the other overload.
    ApplyScaling(in, PlanScaling(in.width, in.height, outWidth, outHeight, type), &between, out);
}
