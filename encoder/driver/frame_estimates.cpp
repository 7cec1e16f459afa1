/*
 * Cheap size estimates that feed the budget. Each frame gets a histogram estimate: over whole
 * planes for keys, and over changed samples only otherwise. Audio still due is scaled by each
 * track's observed packing ratio. A floor covers the block-type symbols.
 */
#include "encoder/driver/frame_estimates.h"

#include <cstdlib>

#include "encoder/video/bitstream/histogram_bytes.h"

namespace {
// Sample differences up to 2 count as unchanged.
constexpr uint32_t kChangeThreshold = 2;

uint32_t PlaneSamples(const EncoderInstance *e, int kind) {
    const PlaneGeometry &g = e->geometry;
    return kind == PLANE_Y || kind == PLANE_ALPHA ? g.lumaWidth * g.lumaHeight : g.chromaWidth * g.chromaHeight;
}

bool PlaneCoded(const EncoderInstance *e, int kind) {
    if (kind == PLANE_CR || kind == PLANE_CB) return !Grayscale(e);
    return kind == PLANE_Y || HasAlpha(e);
}
}  // namespace

uint32_t FrameEstimate(const EncoderInstance *e, uint32_t slot) {
    uint32_t sum = 0;
    const PlaneSet &frame = e->queue[slot];
    const PlaneSet &before = slot ? e->queue[slot - 1] : e->previous;
    for (int kind = 0; kind < PLANE_KINDS; ++kind) {
        if (!PlaneCoded(e, kind)) continue;
        uint32_t samples = PlaneSamples(e, kind);
        sum += e->queueKey[slot] ? PlaneBytesEstimate(frame.planes[kind], samples)
                                 : ChangedBytesEstimate(frame.planes[kind], before.planes[kind], samples);
    }
    // Key estimates are scaled by 1.5, so a sum of 1000 becomes 1500.
    return e->queueKey[slot] ? (3 * sum) >> 1 : sum;
}

uint64_t AudioEstimate(const EncoderInstance *e, uint32_t framesLeft) {
    uint64_t total = 0;
    for (uint32_t t = 0; t < e->trackCount; ++t) {
        const AudioTrackState &s = e->tracks[t];
        // Needs rateNum nonzero. For example, 10 frames at 25/1 and 176400 bytes per second give
        // 70560 PCM bytes, and at the starting 10/45 ratio that is 15680.
        uint64_t due = uint64_t{framesLeft} * s.bytesPerSecond * e->status.rateDen / e->status.rateNum;
        uint64_t pcm = due < s.remainingBytes ? due : s.remainingBytes;
        total += pcm * s.packedBytes / s.pcmBytesSeen;
    }
    return total;
}

uint32_t BlockTypeFloor(const EncoderInstance *e) {
    const PlaneGeometry &g = e->geometry;
    uint32_t lumaSamples = g.lumaWidth * g.lumaHeight, chromaSamples = g.chromaWidth * g.chromaHeight;
    // This is samples / 256 plus samples / 64. For example, 320x240 gives 300 + 1200 = 1500
    // symbols.
    uint32_t lumaSymbols = (lumaSamples >> 8) + (lumaSamples >> 6);
    uint32_t chromaSymbols = (chromaSamples >> 8) + (chromaSamples >> 6);
    auto cost = [&](int kind) { return static_cast<uint32_t>(e->costModels[kind].blockTypeCost); };
    uint32_t units = cost(PLANE_Y) * lumaSymbols;
    if (HasAlpha(e)) units += cost(PLANE_ALPHA) * lumaSymbols;
    if (!Grayscale(e)) units += (cost(PLANE_CR) + cost(PLANE_CB)) * chromaSymbols;
    // Doubling and then shifting by 11 divides the units by 1024.
    return (2 * units) >> 11;
}

uint32_t PlaneBytesEstimate(const uint8_t *plane, uint32_t samples) {
    uint32_t histogram[256] = {};
    for (uint32_t i = 0; i < samples; ++i) ++histogram[plane[i]];
    return HistogramBytes(histogram, samples);
}

uint32_t ChangedBytesEstimate(const uint8_t *plane, const uint8_t *reference, uint32_t samples) {
    uint32_t histogram[256] = {};
    uint32_t changed = 0;
    for (uint32_t i = 0; i < samples; ++i) {
        // The bytes are promoted to int before the difference, so abs sees negative values.
        if (static_cast<uint32_t>(std::abs(plane[i] - reference[i])) <= kChangeThreshold) continue;
        ++histogram[plane[i]];
        ++changed;
    }
    // Returns zero when no sample changed.
    return changed ? HistogramBytes(histogram, changed) : 0;
}
