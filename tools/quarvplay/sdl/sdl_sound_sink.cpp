/*
 * Drives an SDL audio device through the core's SoundSink callbacks, each of which gets the
 * SdlSoundDevice back from its void* context. Start must run first: it opens the device paused and
 * resets the counters. Samples then go through Write into SDL's queue, and the held, running and
 * queuedBytes fields shared with Hold decide when the device is unpaused.
 */
#include "tools/quarvplay/sdl/sdl_sound_sink.h"

namespace {

SdlSoundDevice *Device(void *context) { return static_cast<SdlSoundDevice *>(context); }

bool Start(void *context, const SoundFormat &format) {
    SdlSoundDevice *d = Device(context);
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(format.sampleRate);
    want.format = AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = 1024;
    d->device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);  // SDL converts when the device differs
    if (d->device == 0) return false;
    d->bytesPerFrame = 2 * format.channels;
    d->queuedBytes = 0;
    d->running = false;
    return true;
}

void Write(void *context, const int16_t *samples, uint32_t frames) {
    SdlSoundDevice *d = Device(context);
    uint32_t bytes = frames * d->bytesPerFrame;
    SDL_QueueAudio(d->device, samples, bytes);
    d->queuedBytes += bytes;
    if (!d->running && !d->held) {
        SDL_PauseAudioDevice(d->device, 0);
        d->running = true;
    }
}

uint64_t Played(void *context) {
    SdlSoundDevice *d = Device(context);
    // Bytes given to SDL minus those still waiting is what the device has taken; e.g. stereo (4
    // bytes a frame) with 8192 queued and 4096 waiting gives 1024 frames.
    return (d->queuedBytes - SDL_GetQueuedAudioSize(d->device)) / d->bytesPerFrame;
}

void Hold(void *context, bool held) {
    SdlSoundDevice *d = Device(context);
    d->held = held;
    // Until the first samples come the device stays paused; Write starts it.
    if (!d->running && (held || d->queuedBytes == 0)) return;
    SDL_PauseAudioDevice(d->device, held ? 1 : 0);
    d->running = !held;
}

void Stop(void *context) {
    SdlSoundDevice *d = Device(context);
    if (d->device) SDL_CloseAudioDevice(d->device);
    d->device = 0;
}

}  // namespace

SoundSink SdlSoundSink(SdlSoundDevice *device) { return SoundSink{device, Start, Write, Played, Hold, Stop}; }
