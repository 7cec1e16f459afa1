#include "tools/quarvplay/core/frame_queue.h"

#include <chrono>
#include <utility>

bool PushDecodedFrame(FrameQueue *queue, DecodedFrame frame) {
    std::unique_lock<std::mutex> lock(queue->mutex);
    auto stale = [&] { return queue->stopping || queue->generation != frame.generation; };
    queue->changed.wait(lock, [&] { return stale() || queue->frames.size() < queue->capacity; });
    if (stale()) return false;
    queue->frames.push_back(std::move(frame));
    queue->changed.notify_all();
    return true;
}

uint32_t TakeSeekRequest(FrameQueue *queue, uint32_t *generation) {
    std::lock_guard<std::mutex> lock(queue->mutex);
    uint32_t seek = queue->seekTo;
    queue->seekTo = kNoSeek;
    *generation = queue->generation;
    return seek;
}

bool WaitForSeekOrStop(FrameQueue *queue) {
    std::unique_lock<std::mutex> lock(queue->mutex);
    queue->changed.wait(lock, [&] { return queue->stopping || queue->seekTo != kNoSeek; });
    return queue->stopping;
}

bool QueueStopping(FrameQueue *queue) {
    std::lock_guard<std::mutex> lock(queue->mutex);
    return queue->stopping;
}

void AddQueueMessage(FrameQueue *queue, const std::string &message) {
    std::lock_guard<std::mutex> lock(queue->mutex);
    queue->messages.push_back(message);
}

bool PeekDecodedFrame(FrameQueue *queue, uint64_t waitMicroseconds, DecodedFrame *front) {
    std::unique_lock<std::mutex> lock(queue->mutex);
    if (queue->frames.empty() && waitMicroseconds > 0)
        queue->changed.wait_for(lock, std::chrono::microseconds(waitMicroseconds),
                                [&] { return !queue->frames.empty(); });
    if (queue->frames.empty()) return false;
    const DecodedFrame &f = queue->frames.front();
    front->end = f.end;
    front->frame = f.frame;
    front->generation = f.generation;
    front->width = f.width;
    front->height = f.height;
    return true;
}

void PopDecodedFrame(FrameQueue *queue, DecodedFrame *front) {
    std::lock_guard<std::mutex> lock(queue->mutex);
    if (queue->frames.empty()) return;
    *front = std::move(queue->frames.front());
    queue->frames.pop_front();
    queue->changed.notify_all();
}

size_t QueuedFrames(FrameQueue *queue) {
    std::lock_guard<std::mutex> lock(queue->mutex);
    return queue->frames.size();
}

void RequestSeek(FrameQueue *queue, uint32_t frame) {
    std::lock_guard<std::mutex> lock(queue->mutex);
    queue->frames.clear();
    ++queue->generation;
    queue->seekTo = frame;
    queue->changed.notify_all();
}

void RequestStop(FrameQueue *queue) {
    std::lock_guard<std::mutex> lock(queue->mutex);
    queue->stopping = true;
    queue->changed.notify_all();
}

std::vector<std::string> TakeQueueMessages(FrameQueue *queue) {
    std::lock_guard<std::mutex> lock(queue->mutex);
    std::vector<std::string> taken;
    taken.swap(queue->messages);
    return taken;
}
