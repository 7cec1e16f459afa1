// Reads the bit fields of coded audio blocks: least significant bit first
// from little-endian 32-bit words. Never reads past its buffer: running out
// sets the sticky error flag and yields zero bits, so that damaged input
// costs the caller one check per block instead of one per field.
#pragma once

#include <cstdint>

struct AudioBitReader {
    const uint8_t *data;
    uint32_t size;      // bytes
    uint32_t position;  // bytes of whole words taken so far
    uint64_t pending;   // bits of the current word not yet read, lowest first
    uint32_t pendingBits;
    bool error;
};

void StartAudioBitReader(AudioBitReader *r, const uint8_t *data, uint32_t size);
// count <= 32.
uint32_t GetAudioBits(AudioBitReader *r, uint32_t count);
// Drops what is left of the current word.
void AlignAudioBits(AudioBitReader *r);
