/*
 * Implements the queue both threads share: every call takes the one mutex, and each change signals
 * the one condition. Generations tie frames to seeks, so frames stamped before a seek are refused.
 */
#include "tools/quarvplay/core/frame_queue.h"

#include <utility>

bool PushDecodedFrame(FrameQueue *queue, DecodedFrame frame) {
    PlayLock lock(&queue->mutex);
    // A frame is stale once a stop is asked or a seek has bumped the generation since it was
    // stamped; stale frames never wait for room, so a full queue cannot hold up a seek.
    auto stale = [&] { return queue->stopping || queue->generation != frame.generation; };
    while (!stale() && queue->frames.size() >= queue->capacity) WaitForSignal(&queue->changed, &lock);
    if (stale()) return false;
    queue->frames.push_back(std::move(frame));
    SignalAll(&queue->changed);
    return true;
}

uint32_t TakeSeekRequest(FrameQueue *queue, uint32_t *generation) {
    PlayLock lock(&queue->mutex);
    uint32_t seek = queue->seekTo;
    queue->seekTo = kNoSeek;
    *generation = queue->generation;
    return seek;
}

bool WaitForSeekOrStop(FrameQueue *queue) {
    PlayLock lock(&queue->mutex);
    while (!queue->stopping && queue->seekTo == kNoSeek) WaitForSignal(&queue->changed, &lock);
    return queue->stopping;
}

bool QueueStopping(FrameQueue *queue) {
    PlayLock lock(&queue->mutex);
    return queue->stopping;
}

void AddQueueMessage(FrameQueue *queue, const std::string &message) {
    PlayLock lock(&queue->mutex);
    queue->messages.push_back(message);
}

bool PeekDecodedFrame(FrameQueue *queue, uint64_t waitMicroseconds, DecodedFrame *front) {
    PlayLock lock(&queue->mutex);
    // One wait: a signal that brings no frame (a seek's) ends it early, and
    // the tick simply comes again.
    if (queue->frames.empty() && waitMicroseconds > 0) WaitForSignalUpTo(&queue->changed, &lock, waitMicroseconds);
    if (queue->frames.empty()) return false;
    const DecodedFrame &f = queue->frames.front();
    // Pixels are left behind, so the presenting side can decide on a frame before taking them.
    front->end = f.end;
    front->frame = f.frame;
    front->generation = f.generation;
    front->width = f.width;
    front->height = f.height;
    return true;
}

void PopDecodedFrame(FrameQueue *queue, DecodedFrame *front) {
    PlayLock lock(&queue->mutex);
    // Popping an empty queue leaves front untouched.
    if (queue->frames.empty()) return;
    *front = std::move(queue->frames.front());
    queue->frames.pop_front();
    // Wakes a decoder waiting for room.
    SignalAll(&queue->changed);
}

size_t QueuedFrames(FrameQueue *queue) {
    PlayLock lock(&queue->mutex);
    return queue->frames.size();
}

void RequestSeek(FrameQueue *queue, uint32_t frame) {
    PlayLock lock(&queue->mutex);
    // Frames of the old position go now; any still being pushed fail their generation check.
    queue->frames.clear();
    ++queue->generation;
    queue->seekTo = frame;
    SignalAll(&queue->changed);
}

void RequestStop(FrameQueue *queue) {
    PlayLock lock(&queue->mutex);
    queue->stopping = true;
    SignalAll(&queue->changed);
}

std::vector<std::string> TakeQueueMessages(FrameQueue *queue) {
    PlayLock lock(&queue->mutex);
    std::vector<std::string> taken;
    // Swapping hands over the messages and empties the queue's list in one step under the lock.
    taken.swap(queue->messages);
    return taken;
}
