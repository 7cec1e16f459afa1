// Encodes a generated clip through the public interface, keeping the
// encoder's reconstruction of every frame for comparison with a decoder.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "encoder/driver/encoder_instance.h"
#include "encoder/driver/frame_driver.h"
#include "quarvmake.h"
#include "support/test_clips.h"

// Holds one frame's reconstructed planes, indexed by plane kind.
struct Reconstruction {
    std::vector<uint8_t> planes[PLANE_KINDS];  // padded planes, empty when not coded
};

// Settings of EncodeClip. render defaults to RenderClipFrame, but a test may hand in its own frame
// maker.
struct EncodeOptions {
    uint32_t formatCode = 0;
    int32_t keyInterval = 0;
    int32_t lookAhead = 4;
    uint32_t target = 3000, maximum = 20000;
    std::vector<uint32_t> keyRequests;  // frames the caller asks to be key frames
    ProgressCallback progress = nullptr;
    int32_t speed = 0;  // QuarvMakeSetSpeed's level
    std::vector<uint32_t> (*render)(const ClipSpec &clip, uint32_t frame) = RenderClipFrame;
};

struct EncodeResult {
    uint64_t size = 0;
    std::vector<Reconstruction> frames;
};

// Frame observer that copies the encoder's current reconstruction into an EncodeResult. Y is
// always copied, Cr and Cb only without FLAG_GRAYSCALE, and alpha only with FLAG_ALPHA. Y and
// alpha use the luma size and the others the chroma size.
inline void KeepReconstruction(void *context, const EncoderInstance *e, uint32_t frame) {
    auto *out = static_cast<EncodeResult *>(context);
    // Grows the list up to the frame number, so a frame reported out of order still lands at its
    // own index.
    if (out->frames.size() <= frame) out->frames.resize(frame + 1);
    const PlaneGeometry &g = e->geometry;
    for (int kind = 0; kind < PLANE_KINDS; ++kind) {
        bool coded = kind == PLANE_Y ||
                     ((kind == PLANE_CR || kind == PLANE_CB) && !(e->status.formatFlags & FLAG_GRAYSCALE)) ||
                     (kind == PLANE_ALPHA && (e->status.formatFlags & FLAG_ALPHA));
        if (!coded) continue;
        size_t bytes = kind == PLANE_Y || kind == PLANE_ALPHA ? size_t{g.lumaWidth} * g.lumaHeight
                                                              : size_t{g.chromaWidth} * g.chromaHeight;
        const uint8_t *p = e->recon[kind][e->reconIndex];
        out->frames[frame].planes[kind].assign(p, p + bytes);
    }
}

// Encodes every frame of clip through the public calls. It returns the size from QuarvMakeClose
// and each kept reconstruction, or an empty result (size 0, no frames) when QuarvMake fails.
inline EncodeResult EncodeClip(const std::string &name, const ClipSpec &clip, const EncodeOptions &o) {
    EncodeResult result;
    EncoderInstance *e =
        QuarvMake(name.c_str(), static_cast<int32_t>(clip.width * 4), clip.width, clip.height, clip.frames,
                  o.keyInterval, o.formatCode, 25, 1, 0, nullptr, o.lookAhead, o.progress);
    if (!e) return result;
    // The observer is set before any frame is put, so no reconstruction is missed.
    SetFrameObserver(e, KeepReconstruction, &result);
    QuarvMakeSetSpeed(e, o.speed);
    for (uint32_t f = 0; f < clip.frames; ++f) {
        bool key = false;
        // A frame is asked to be a key frame when its number appears anywhere in keyRequests.
        for (uint32_t k : o.keyRequests) key = key || k == f;
        auto pixels = o.render(clip, f);
        QuarvMakePutVideo(e, o.target, o.maximum, key, pixels.data());
    }
    result.size = QuarvMakeClose(e, 0);
    return result;
}
