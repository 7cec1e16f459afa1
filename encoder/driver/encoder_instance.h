// All state of one compression. Its first fields are the published status
// block; everything else is carved from the same single allocation.
#pragma once

#include <cstdint>

#include "encoder/audio/audio_track.h"
#include "encoder/container/file_stream.h"
#include "encoder/video/bitstream/plane_cost_model.h"
#include "format/video/plane_set.h"
#include "quarvmake.h"

constexpr uint32_t kQueueSlots = 64;
constexpr uint32_t kOutputStreamBuffer = 0x20000;  // 128 KB

enum CancelState { CANCEL_NONE = 0, CANCEL_AFTER_FRAME = 1, CANCEL_ABORT = 2 };

struct EncoderInstance {
    EncoderStatus status;  // must stay first: callers cast the instance to it

    // Frame bookkeeping.
    uint32_t *frameIndex;  // totalFrames + 1 entries
    int32_t pitch;
    uint32_t lookAhead;  // 2..64
    PlaneGeometry geometry;
    AudioTrackState *tracks;
    uint32_t trackCount;
    int32_t keyInterval;
    int32_t keyCountdown;
    uint32_t scalingMode;  // 0..15 reach the header
    int32_t speedLevel;    // 0..QUARVMAKE_FASTEST_SPEED; 0, the exact analysis, unless set
    FileStream *stream;

    // The look-ahead queue: slots 0 .. queuedCount - 1 wait, oldest first.
    uint32_t queuedCount;
    uint32_t queueTarget[kQueueSlots];
    uint32_t queueMaximum[kQueueSlots];
    int32_t queueKey[kQueueSlots];
    // A frame's complexity estimate depends only on it and the frame before
    // it, so it is taken once, when the frame is queued.
    uint32_t queueEstimate[kQueueSlots];
    PlaneSet queue[kQueueSlots];
    PlaneSet previous;  // converted input of the last compressed frame

    // Two reconstructions per plane kind; [kind][reconIndex] is the reference.
    uint8_t *recon[PLANE_KINDS][2];
    uint32_t reconIndex;
    uint8_t *output[PLANE_KINDS];
    uint32_t outputCapacity[PLANE_KINDS];

    int32_t bitBank;
    uint32_t largestFrame;
    PlaneCostModel costModels[PLANE_KINDS];

    // Test hook: called after each frame record is written and indexed.
    void (*frameObserver)(void *context, const EncoderInstance *e, uint32_t frame);
    void *observerContext;

    int32_t cancelState;  // CancelState; written by the callback or another thread
    ProgressCallback progress;
    uint32_t nextCheckpointSize;
    uint32_t nextCheckpointTime;

    // Changed only by locked increments: see stream_lock.h.
    uint8_t users;
    uint8_t rewriteRequests;
    // Two users (frame writing and the flush of QuarvMakeFlush on another
    // thread) must not share the stream either; the counters alone let them.
    uint8_t userBusy;
};

inline EncoderStatus *Status(EncoderInstance *e) { return &e->status; }

// What the file codes besides luma.
inline bool Grayscale(const EncoderInstance *e) { return (e->status.formatFlags & FLAG_GRAYSCALE) != 0; }
inline bool HasAlpha(const EncoderInstance *e) { return (e->status.formatFlags & FLAG_ALPHA) != 0; }
