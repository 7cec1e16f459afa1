// The bookkeeping of the waveOut sound output, free of the device: samples
// the core writes wait here until a device buffer is free to take them, and
// the device's 32-bit sample position is followed past its wrap and held to
// what was written, as the core's clock must never run ahead of the sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct WaveQueue {
    uint32_t channels = 2;
    std::vector<int16_t> pending;  // interleaved, from pendingStart on
    size_t pendingStart = 0;
    uint64_t writtenFrames = 0;   // since start, pending ones included
    uint64_t positionFrames = 0;  // the device's position, unwrapped
    uint32_t lastPosition = 0;    // as the device gave it last
};

void StartWaveQueue(WaveQueue *queue, uint32_t channels);

void QueueWaveSamples(WaveQueue *queue, const int16_t *samples, uint32_t frames);

// Moves the next at most maxFrames pending frames into *chunk (replacing
// its contents); false, with *chunk untouched, when none wait.
bool TakeWaveChunk(WaveQueue *queue, uint32_t maxFrames, std::vector<int16_t> *chunk);

// The frames played, from the device's position in samples (which wraps at
// 2^32): never more than written.
uint64_t WavePlayedFrames(WaveQueue *queue, uint32_t devicePosition);
