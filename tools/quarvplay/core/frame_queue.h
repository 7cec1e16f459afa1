// The only thing the decode-ahead thread and the presenting side share: a
// small bounded queue of presented pictures, with the requests that go the
// other way (seek, stop), all under one mutex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "tools/quarvplay/core/play_threads.h"

struct DecodedFrame {
    bool end = false;  // no frame: the file has no more
    uint32_t frame = 0;
    uint32_t generation = 0;  // the seek it belongs to
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

constexpr uint32_t kNoSeek = UINT32_MAX;

struct FrameQueue {
    PlayMutex mutex;
    PlayCondition changed;
    std::deque<DecodedFrame> frames;
    size_t capacity = 4;
    uint32_t generation = 0;
    uint32_t seekTo = kNoSeek;
    bool stopping = false;
    std::vector<std::string> messages;  // failed frames, for the presenting side to report
};

// Decode-ahead side. Waits while the queue is full; false (frame dropped)
// when a seek or a stop came since the frame's generation began.
bool PushDecodedFrame(FrameQueue *queue, DecodedFrame frame);
// The seek asked for (clearing it) or kNoSeek, and the generation to stamp
// frames with from now on.
uint32_t TakeSeekRequest(FrameQueue *queue, uint32_t *generation);
// After the end: waits for a seek or a stop. True when stopping.
bool WaitForSeekOrStop(FrameQueue *queue);
bool QueueStopping(FrameQueue *queue);
void AddQueueMessage(FrameQueue *queue, const std::string &message);

// Presenting side.
// Copies the front's number and kind without its pixels; false when empty.
// Waits up to waitMicroseconds for one to come.
bool PeekDecodedFrame(FrameQueue *queue, uint64_t waitMicroseconds, DecodedFrame *front);
void PopDecodedFrame(FrameQueue *queue, DecodedFrame *front);
size_t QueuedFrames(FrameQueue *queue);
void RequestSeek(FrameQueue *queue, uint32_t frame);
void RequestStop(FrameQueue *queue);
std::vector<std::string> TakeQueueMessages(FrameQueue *queue);
