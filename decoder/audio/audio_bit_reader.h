// Reads the bit fields of coded audio blocks, in the bit order of every Quarv
// bit string (format/bits/bit_reader.h), from whole 32-bit words only. A read
// that needs bits beyond the last whole word sets the sticky error flag and
// yields zero, as does every read after it, so that damaged input costs the
// caller one check per block instead of one per field.
#pragma once

#include <cstdint>

#include "format/bits/bit_reader.h"

struct AudioBitReader {
    BitReader bits;     // over the whole words
    uint32_t size;      // bytes
    uint32_t position;  // bytes of whole words taken so far
    bool error;
};

void StartAudioBitReader(AudioBitReader *r, const uint8_t *data, uint32_t size);
// count <= 32.
uint32_t GetAudioBits(AudioBitReader *r, uint32_t count);
// Drops what is left of the current word.
void AlignAudioBits(AudioBitReader *r);
