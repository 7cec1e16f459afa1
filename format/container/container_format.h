// The Quarv file layout: a 44-byte header, a track table of three arrays of
// one word per track, the frame index, then the frame records. All words are
// little-endian 32-bit.
#pragma once

#include <cstdint>

#include "format/bits/byte_order.h"

constexpr uint32_t kHeaderBytes = 44;
constexpr char kQuarvMagic[4] = {'Q', 'V', 'X', 'i'};
constexpr uint32_t kVideoScalingShift = 28;
// Bits of the header's video flags: no chroma planes are coded; an alpha
// plane is coded.
constexpr uint32_t kVideoGrayscale = 0x20000u;
constexpr uint32_t kVideoAlpha = 0x100000u;

struct ContainerHeader {
    char magic[4];  // "QVXf" .. "QVXi"; the encoder writes 'i'
    uint32_t sizeMinus8;
    uint32_t frameCount;    // frame records present
    uint32_t largestFrame;  // largest frame record in bytes
    uint32_t capacity;      // index capacity: frames promised at creation
    uint32_t width, height;
    uint32_t rateNum, rateDen;
    uint32_t videoFlags;  // bits 28..31 scaling mode, FLAG_ALPHA, FLAG_GRAYSCALE
    uint32_t trackCount;
};

// 64-bit, because a damaged header may declare tables far larger than any file.
inline uint64_t TrackTableBytes(uint32_t trackCount) { return 12 * uint64_t{trackCount}; }
inline uint64_t IndexOffset(uint32_t trackCount) { return kHeaderBytes + TrackTableBytes(trackCount); }
inline uint64_t FrameDataOffset(uint32_t trackCount, uint32_t capacity) {
    return IndexOffset(trackCount) + 4 * (uint64_t{capacity} + 1);
}

void SerializeHeader(const ContainerHeader &h, uint8_t out[kHeaderBytes]);
void ParseHeader(const uint8_t in[kHeaderBytes], ContainerHeader *h);
// Revisions f to i share the layout.
bool IsKnownRevision(const char magic[4]);
