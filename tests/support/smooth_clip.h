// Whole-file helpers for the half-resolution tests: smooth, low-detail clips
// (where scaled areas win at low rates), their encoding with the encoder's
// reconstruction kept, and a decoder that counts the scaled areas it meets.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "decoder/file/quarvdec_internal.h"
#include "decoder/video/plane_decoder.h"
#include "encoder/video/bitstream/block_record.h"
#include "support/encode_clip.h"

// Soft shading with a drifting blob and faint grain; the alpha channel a
// slow ramp with one hard edge.
inline std::vector<uint32_t> SmoothClipFrame(uint32_t width, uint32_t height, uint32_t f) {
    std::vector<uint32_t> px(size_t{width} * height);
    uint32_t seed = 99 + f * 13;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const double bx = double(x) - (20.0 + 2.0 * f);
            const double by = double(y) - height / 2.0;
            const int blob = static_cast<int>(60.0 * std::exp(-(bx * bx + by * by) / 300.0));
            seed = seed * 1103515245 + 12345;
            const int base =
                50 + static_cast<int>(x * 80 / width + y * 50 / height) + blob + static_cast<int>((seed >> 16) % 3) - 1;
            const uint32_t r = static_cast<uint32_t>(base + 40);
            const uint32_t g = static_cast<uint32_t>(base);
            const uint32_t b = static_cast<uint32_t>(220 - base / 2);
            const uint32_t a = x > width * 2 / 3 ? 255 : static_cast<uint32_t>(40 + y * 150 / height);
            px[size_t{y} * width + x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return px;
}

inline EncodeResult EncodeSmoothClip(const std::string &name, uint32_t width, uint32_t height, uint32_t frames,
                                     const EncodeOptions &o) {
    EncodeResult result;
    EncoderInstance *e = QuarvMake(name.c_str(), static_cast<int32_t>(width * 4), width, height, frames, o.keyInterval,
                                   o.formatCode, 25, 1, 0, nullptr, o.lookAhead, o.progress);
    if (!e) return result;
    SetFrameObserver(e, KeepReconstruction, &result);
    QuarvMakeSetSpeed(e, o.speed);
    for (uint32_t f = 0; f < frames; ++f) {
        bool key = false;
        for (uint32_t k : o.keyRequests) key = key || k == f;
        const std::vector<uint32_t> pixels = SmoothClipFrame(width, height, f);
        QuarvMakePutVideo(e, o.target, o.maximum, key, pixels.data());
    }
    result.size = QuarvMakeClose(e, 0);
    return result;
}

// Scaled areas per plane call of the frame decoder, in its call order (alpha,
// Y, Cr, Cb of each frame): each scaled area reads one sub-type value.
inline std::vector<uint32_t> &ScaledAreasPerCall() {
    static std::vector<uint32_t> calls;
    return calls;
}

inline size_t DecodeCountingScaledAreas(const PlaneDecodeCall &call) {
    std::vector<PlaneChunkEvent> events(16384);
    PlaneChunkTrace trace{events.data(), events.size(), 0};
    const PlaneDecodeResult result =
        DecodePlane(call.data, call.bytes, call.reference, static_cast<int>(call.width), static_cast<int>(call.height),
                    call.output, call.work, call.workBytes, &trace);
    uint32_t areas = 0;
    for (size_t i = 0; i < trace.count && i < trace.capacity; ++i) {
        if (events[i].stream == STREAM_SUB_BLOCK_TYPES) areas += events[i].count;
    }
    ScaledAreasPerCall().push_back(areas);
    return result.status == PLANE_DECODE_OK ? result.bytesConsumed : 0;
}
