// Test material for the audio coder: synthetic signals, a PCM source over a
// buffer, and the signal-to-noise measure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "quarvmake.h"

enum SignalKind { SIGNAL_TONES, SIGNAL_CHIRP, SIGNAL_SPEECHLIKE, SIGNAL_SILENCE };

// Interleaved 16-bit samples; frames per channel = rate * seconds.
std::vector<int16_t> MakeSignal(SignalKind kind, uint32_t rate, uint32_t channels, double seconds, uint32_t seed);

// Little-endian bytes of samples.
std::vector<uint8_t> PcmBytes(const std::vector<int16_t> &samples);

// An AudioSourceCallback over a byte buffer; delivers what it has and then
// falls short. calls counts the requests.
struct BufferSource {
    const uint8_t *data;
    uint32_t size;
    uint32_t position;
    uint32_t calls;
};
uint32_t QUARV_CALL ReadBufferSource(void *status, void *userData, void *buffer, uint32_t bytes);

// 10 log10(signal energy / error energy) over the first count samples;
// +inf when both match exactly.
double SignalToNoiseDb(const int16_t *reference, const int16_t *decoded, size_t count);
