// Writing WAV files of decoded sound: the 44-byte header of a plain PCM
// file and the sample bytes at 8 or 16 bits. No input or output here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// RIFF/WAVE header with a 16-byte format chunk and a data chunk of
// dataBytes; the RIFF size saturates for data past 4 GB.
std::vector<uint8_t> WavHeader(uint32_t sampleRate, uint32_t channels, uint32_t bitsPerSample, uint64_t dataBytes);

// Appends interleaved little-endian 16-bit samples (bytes of them) as WAV
// sample data of bitsPerSample (8 or 16). 8-bit samples are unsigned: the
// nearest of the 256 steps that reading centres and scales back up.
void AppendWavSamples(const uint8_t *pcm16, size_t bytes, uint32_t bitsPerSample, std::vector<uint8_t> *out);
