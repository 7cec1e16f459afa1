/*
 * Drives a waveOut device as the core's sound sink. Start opens the device with no callback and
 * resets the queue. Write queues samples, and Pump moves them into whichever of the kWaveBuffers
 * headers is free. Played polls the device position through WavePlayedFrames. With no callback,
 * finished buffers are found only when Pump runs from Write or Played and tests WHDR_DONE. Stop
 * resets the device, unprepares each queued header and closes it.
 */
#include "tools/quarvplay/win32/waveout_sound_sink.h"

namespace {

// A buffer's worth: about 90 ms at 44100 Hz, so that eight of them hold
// more than the core keeps ahead.
constexpr uint32_t kChunkFrames = 4096;

WaveOutDevice *Device(void *context) { return static_cast<WaveOutDevice *>(context); }

void Release(WaveOutDevice *d, int i) {
    waveOutUnprepareHeader(d->device, &d->headers[i], sizeof(WAVEHDR));
    d->queued[i] = false;
}

bool Submit(WaveOutDevice *d, int i) {
    if (!TakeWaveChunk(&d->queue, kChunkFrames, &d->data[i])) return false;
    WAVEHDR &h = d->headers[i];
    // Zeroing clears dwFlags, so a WHDR_DONE left from the buffer's last use cannot make Pump
    // release it early.
    h = WAVEHDR{};
    h.lpData = reinterpret_cast<LPSTR>(d->data[i].data());
    h.dwBufferLength = static_cast<DWORD>(d->data[i].size() * sizeof(int16_t));
    if (waveOutPrepareHeader(d->device, &h, sizeof h) != MMSYSERR_NOERROR) return false;
    d->queued[i] = true;
    // A refused write unprepares the header at once and leaves the slot free.
    if (waveOutWrite(d->device, &h, sizeof h) != MMSYSERR_NOERROR) Release(d, i);
    return true;
}

// Hands the waiting samples to the buffers the device has finished with.
void Pump(WaveOutDevice *d) {
    for (int i = 0; i < kWaveBuffers; ++i) {
        if (d->queued[i] && (d->headers[i].dwFlags & WHDR_DONE)) Release(d, i);
        // Stops at the first free slot nothing can fill: the queue is empty, or preparing failed.
        // Later slots wait for the next Pump.
        if (!d->queued[i] && !Submit(d, i)) return;
    }
}

bool Start(void *context, const SoundFormat &format) {
    WaveOutDevice *d = Device(context);
    WAVEFORMATEX f = {};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = static_cast<WORD>(format.channels);
    f.nSamplesPerSec = format.sampleRate;
    f.wBitsPerSample = 16;
    // Two bytes a sample: stereo gives 4 bytes a frame, which is 176400 bytes a second at 44100
    // Hz.
    f.nBlockAlign = static_cast<WORD>(2 * format.channels);
    f.nAvgBytesPerSec = f.nSamplesPerSec * f.nBlockAlign;
    if (waveOutOpen(&d->device, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        d->device = nullptr;
        return false;
    }
    StartWaveQueue(&d->queue, format.channels);
    return true;
}

void Write(void *context, const int16_t *samples, uint32_t frames) {
    WaveOutDevice *d = Device(context);
    QueueWaveSamples(&d->queue, samples, frames);
    Pump(d);
}

uint64_t Played(void *context) {
    WaveOutDevice *d = Device(context);
    Pump(d);
    MMTIME at = {};
    at.wType = TIME_SAMPLES;
    if (waveOutGetPosition(d->device, &at, sizeof at) != MMSYSERR_NOERROR)
        return WavePlayedFrames(&d->queue, d->queue.lastPosition);
    // A driver may answer in bytes whatever was asked.
    uint32_t frames = at.wType == TIME_BYTES ? at.u.cb / (2 * d->queue.channels) : at.u.sample;
    return WavePlayedFrames(&d->queue, frames);
}

void Hold(void *context, bool held) {
    WaveOutDevice *d = Device(context);
    if (held)
        waveOutPause(d->device);
    else
        waveOutRestart(d->device);
}

void Stop(void *context) {
    WaveOutDevice *d = Device(context);
    // Makes Stop harmless when Start failed or never ran, since the handle is then null.
    if (!d->device) return;
    waveOutReset(d->device);
    for (int i = 0; i < kWaveBuffers; ++i)
        if (d->queued[i]) Release(d, i);
    waveOutClose(d->device);
    d->device = nullptr;
}

}  // namespace

SoundSink WaveOutSoundSink(WaveOutDevice *device) { return SoundSink{device, Start, Write, Played, Hold, Stop}; }
