// The player core's sound sink on waveOut: the samples the core writes go
// out in a few device buffers as they come free, and the device's sample
// position is the clock. Any system has waveOut, so /z changes nothing.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>
#include <vector>

#include "tools/quarvplay/core/play_hooks.h"
#include "tools/quarvplay/win32/wave_queue.h"

constexpr int kWaveBuffers = 8;

struct WaveOutDevice {
    HWAVEOUT device = nullptr;
    WaveQueue queue;
    WAVEHDR headers[kWaveBuffers] = {};
    std::vector<int16_t> data[kWaveBuffers];
    bool queued[kWaveBuffers] = {};
};

// A sink over *device; its start fails (the core then plays on the timer)
// when no waveOut device opens.
SoundSink WaveOutSoundSink(WaveOutDevice *device);
