// Quarv files built byte by byte for the decoder tests, with plane payloads
// of a test format that FakePlaneDecode understands: word 0 the payload's
// byte count, word 1 a value added to every sample of the reference.
#pragma once

#include <cstdint>
#include <vector>

#include "decoder/file/plane_decoder_binding.h"

struct SyntheticFrame {
    bool key;
    uint8_t delta[4];                  // per plane kind: Y, Cr, Cb, alpha
    std::vector<uint32_t> audioWords;  // per track: the words after L (empty: no audio)
};

struct SyntheticClip {
    char revision = 'i';
    uint32_t width = 24, height = 16;
    uint32_t rateNum = 30, rateDen = 1;
    uint32_t videoFlags = 0;
    uint32_t capacity = 0;           // 0: the frame count
    std::vector<uint32_t> trackIds;  // one per track
    std::vector<SyntheticFrame> frames;
};

std::vector<uint8_t> BuildQvx(const SyntheticClip &clip);

// The same layout around given plane payloads (indexed Y, Cr, Cb, alpha;
// those the flags leave out are ignored). clip.frames supplies the key flags
// and audio.
std::vector<uint8_t> BuildQvxWithPayloads(const SyntheticClip &clip,
                                          const std::vector<std::vector<std::vector<uint8_t>>> &payloads);

// A payload of the test format.
std::vector<uint8_t> FakePlanePayload(uint8_t delta, uint32_t extraWords);

size_t FakePlaneDecode(const PlaneDecodeCall &call);

// A clip of a few frames with every part: two audio tracks (one silent in
// some frames), alpha, key frames at 0 and 3.
SyntheticClip SmallClip(uint32_t videoFlags);
