// The player core's sound sink on an SDL audio device: samples are queued
// (SDL_QueueAudio) and what the device has taken from the queue is the
// clock. The device starts paused and begins with the first samples, so
// nothing precedes the first frame's sound.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "tools/quarvplay/core/play_hooks.h"

struct SdlSoundDevice {
    SDL_AudioDeviceID device = 0;
    uint32_t bytesPerFrame = 4;
    uint64_t queuedBytes = 0;  // since start
    bool held = false;
    bool running = false;
};

// A sink over *device; its start fails (the core then uses the timer) when
// SDL's audio does not open.
SoundSink SdlSoundSink(SdlSoundDevice *device);
