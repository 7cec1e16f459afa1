#include "decoder/file/frame_decoder.h"

#include <cstdlib>

#include "quarvdec.h"

namespace {
// Plane sizes are multiples of 64 (both sides multiples of 8), so planes
// laid one after another all start on a cache line.
size_t PlaneBytes(const FrameDecoder &d, int kind) { return size_t{PlaneWidth(d, kind)} * PlaneHeight(d, kind); }
size_t BlockMapBytes(const FrameDecoder &d, int kind) { return PlaneBytes(d, kind) / 64; }
}  // namespace

int InitFrameDecoder(FrameDecoder *d, uint32_t width, uint32_t height, uint32_t videoFlags, uint32_t trackCount,
                     PlaneDecodeFn decodePlane) {
    d->geometry = GeometryFor(width, height);
    d->videoFlags = videoFlags;
    d->trackCount = trackCount;
    d->decodePlane = decodePlane;
    d->planeMemory = PlaneMemory{};
    for (int kind = 0; kind < PLANE_KINDS; ++kind) {
        d->latest[kind] = 0;
        d->buffers[kind][0] = d->buffers[kind][1] = nullptr;
        d->blockTypes[kind] = nullptr;
    }
    // Chroma planes are narrower, and the scratch grows with the width.
    d->workBytes = PlaneWorkBytes(d->geometry.lumaWidth);
    d->work = d->workBytes ? malloc(d->workBytes) : nullptr;
    if (d->workBytes && !d->work) return QVXD_ERR_MEMORY;
    // The sizes come from the file's header, so running out of memory is a
    // failure to report, not a crash.
    size_t total = 0;
    for (int kind = 0; kind < PLANE_KINDS; ++kind)
        if (HasPlane(*d, kind)) total += 2 * PlaneBytes(*d, kind) + BlockMapBytes(*d, kind);
    if (!AllocatePlaneMemory(&d->planeMemory, total)) {
        FreeFrameDecoder(d);
        return QVXD_ERR_MEMORY;
    }
    uint8_t *next = d->planeMemory.start;
    for (int kind = 0; kind < PLANE_KINDS; ++kind) {
        if (!HasPlane(*d, kind)) continue;
        for (auto &buffer : d->buffers[kind]) {
            buffer = next;
            next += PlaneBytes(*d, kind);
        }
    }
    // The maps follow the planes, which stay on cache lines.
    for (int kind = 0; kind < PLANE_KINDS; ++kind) {
        if (!HasPlane(*d, kind)) continue;
        d->blockTypes[kind] = next;
        next += BlockMapBytes(*d, kind);
    }
    return QVXD_OK;
}

void FreeFrameDecoder(FrameDecoder *d) {
    free(d->work);
    d->work = nullptr;
    FreePlaneMemory(&d->planeMemory);
    for (auto &pair : d->buffers)
        for (auto &buffer : pair) buffer = nullptr;
    for (auto &map : d->blockTypes) map = nullptr;
}

bool HasPlane(const FrameDecoder &d, int kind) {
    if (kind == PLANE_ALPHA) return (d.videoFlags & QVXD_FLAG_ALPHA) != 0;
    if (kind == PLANE_CR || kind == PLANE_CB) return (d.videoFlags & QVXD_FLAG_GRAYSCALE) == 0;
    return true;
}

uint32_t PlaneWidth(const FrameDecoder &d, int kind) {
    return kind == PLANE_CR || kind == PLANE_CB ? d.geometry.chromaWidth : d.geometry.lumaWidth;
}

uint32_t PlaneHeight(const FrameDecoder &d, int kind) {
    return kind == PLANE_CR || kind == PLANE_CB ? d.geometry.chromaHeight : d.geometry.lumaHeight;
}

uint32_t BlockColumns(const FrameDecoder &d, int kind) { return PlaneWidth(d, kind) / 8; }

uint32_t BlockRows(const FrameDecoder &d, int kind) { return PlaneHeight(d, kind) / 8; }

const uint8_t *LatestPlane(const FrameDecoder &d, int kind) { return d.buffers[kind][d.latest[kind]]; }

namespace {
// Decodes bytes at data as plane kind; returns the bytes used, 0 on damage.
size_t DecodeOnePlane(FrameDecoder *d, int kind, const uint8_t *data, size_t bytes) {
    int next = 1 - d->latest[kind];
    PlaneDecodeCall call{data,
                         bytes,
                         d->buffers[kind][d->latest[kind]],
                         d->buffers[kind][next],
                         PlaneWidth(*d, kind),
                         PlaneHeight(*d, kind),
                         d->work,
                         d->workBytes,
                         d->blockTypes[kind]};
    size_t used = d->decodePlane(call);
    if (used == 0 || used > bytes) return 0;
    d->latest[kind] = next;
    return used;
}

// Alpha and luma have their own length words; the payload must fit in them.
int DecodeSizedPlane(FrameDecoder *d, int kind, const uint8_t *record, RecordSpan span) {
    return DecodeOnePlane(d, kind, record + span.offset, span.size) ? QVXD_OK : QVXD_ERR_PLANE;
}

// Cr's end, and so Cb's start, is where the Cr bit stream stops.
int DecodeChroma(FrameDecoder *d, const uint8_t *record, RecordSpan span) {
    const uint8_t *data = record + span.offset;
    size_t crBytes = DecodeOnePlane(d, PLANE_CR, data, span.size);
    if (crBytes == 0) return QVXD_ERR_PLANE;
    return DecodeOnePlane(d, PLANE_CB, data + crBytes, span.size - crBytes) ? QVXD_OK : QVXD_ERR_PLANE;
}
}  // namespace

int DecodeFrameRecord(FrameDecoder *d, const uint8_t *record, uint32_t size) {
    FrameRecordLayout layout;
    if (!SplitFrameRecord(record, size, d->trackCount, d->videoFlags, &layout)) return QVXD_ERR_FRAME;
    if (!d->decodePlane) return QVXD_ERR_NO_PLANE_DECODER;
    int first = QVXD_OK;
    // Every plane is tried, so one damaged plane does not stale the others.
    if (HasPlane(*d, PLANE_ALPHA)) first = DecodeSizedPlane(d, PLANE_ALPHA, record, layout.alpha);
    int status = DecodeSizedPlane(d, PLANE_Y, record, layout.luma);
    if (first == QVXD_OK) first = status;
    if (HasPlane(*d, PLANE_CR)) {
        status = DecodeChroma(d, record, layout.chroma);
        if (first == QVXD_OK) first = status;
    }
    return first;
}
