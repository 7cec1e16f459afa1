// Reading WAV files: the RIFF chunks up to the sample data, and the samples
// as interleaved 16-bit PCM. No user interface here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct WavFormat {
    uint32_t sampleRate;
    uint32_t channels;       // 1 or 2
    uint32_t bitsPerSample;  // 8, 16, 24 or 32 (integer PCM)
    size_t dataOffset;       // of the first sample byte
    size_t dataBytes;        // whole sample frames present in the file
};

// Null on success, otherwise a sentence saying what is wrong with the file.
const char *ParseWavHeader(const uint8_t *bytes, size_t size, WavFormat *format);

// The samples as 16-bit values: 8-bit ones are centred and scaled up, wider
// ones keep their top 16 bits.
std::vector<int16_t> WavSamples(const uint8_t *bytes, const WavFormat &format);
