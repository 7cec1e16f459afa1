// A track-table rate word: the sample rate in bits 0..15, the coding and the
// sample format in the top bits.
#pragma once

#include <cstdint>

constexpr uint32_t AUDIO_DCT = 0x10000000u;
constexpr uint32_t AUDIO_STEREO = 0x20000000u;
constexpr uint32_t AUDIO_16BIT = 0x40000000u;
constexpr uint32_t AUDIO_RDFT = 0x80000000u;
