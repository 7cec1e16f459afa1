/*
 * Holds interleaved 16-bit samples until an output device takes them, and turns the device's
 * wrapping 32-bit position into a played-frame count. StartWaveQueue resets all state.
 * QueueWaveSamples appends at the end, and TakeWaveChunk consumes from pendingStart.
 * WavePlayedFrames caps its count at writtenFrames.
 */
#include "tools/quarvplay/win32/wave_queue.h"

#include <algorithm>
#include <cstddef>

void StartWaveQueue(WaveQueue *queue, uint32_t channels) {
    *queue = WaveQueue{};
    queue->channels = channels;
}

void QueueWaveSamples(WaveQueue *queue, const int16_t *samples, uint32_t frames) {
    // Taken chunks leave a consumed head; drop it before it outgrows the rest.
    if (queue->pendingStart > 0 && queue->pendingStart >= queue->pending.size() / 2) {
        queue->pending.erase(queue->pending.begin(),
                             queue->pending.begin() + static_cast<std::ptrdiff_t>(queue->pendingStart));
        queue->pendingStart = 0;
    }
    queue->pending.insert(queue->pending.end(), samples, samples + size_t{frames} * queue->channels);
    queue->writtenFrames += frames;
}

bool TakeWaveChunk(WaveQueue *queue, uint32_t maxFrames, std::vector<int16_t> *chunk) {
    // Counts samples, not frames.
    size_t waiting = queue->pending.size() - queue->pendingStart;
    if (waiting == 0 || maxFrames == 0) return false;
    // Example: stereo with maxFrames 4096 takes up to 8192 samples; fewer when less waits.
    size_t count = std::min(waiting, size_t{maxFrames} * queue->channels);
    auto from = queue->pending.begin() + static_cast<std::ptrdiff_t>(queue->pendingStart);
    chunk->assign(from, from + static_cast<std::ptrdiff_t>(count));
    queue->pendingStart += count;
    if (queue->pendingStart == queue->pending.size()) {
        queue->pending.clear();
        queue->pendingStart = 0;
    }
    return true;
}

uint64_t WavePlayedFrames(WaveQueue *queue, uint32_t devicePosition) {
    // Unsigned subtraction counts across the wrap; a position that went
    // back (a device reset) adds nothing.
    uint32_t step = devicePosition - queue->lastPosition;
    // Example: lastPosition 0xFFFFFF00 and devicePosition 0x100 give step 0x200, adding 512
    // frames; any step of 2^31 or more adds nothing.
    if (step < 0x80000000u) queue->positionFrames += step;
    queue->lastPosition = devicePosition;
    return std::min(queue->positionFrames, queue->writtenFrames);
}
