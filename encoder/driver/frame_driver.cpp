/*
 * Frames wait in a look-ahead queue. QueueFrame fills a slot and fixes its key flag and estimate.
 * When the queue is full, or the last frame has arrived, it calls DriveFrames. DriveFrames opens
 * one budget window, then compresses and writes frames oldest first, updating the index and frame
 * count under the stream lock. It then recycles the used slots, clamps the bit bank and may
 * checkpoint.
 */
#include "encoder/driver/frame_driver.h"

#include <cstdint>

#include "encoder/driver/checkpoint.h"
#include "encoder/driver/frame_budget.h"
#include "encoder/driver/frame_estimates.h"
#include "encoder/driver/frame_pipeline.h"
#include "encoder/driver/progress.h"
#include "encoder/driver/record_writer.h"
#include "encoder/driver/stream_lock.h"
#include "encoder/platform/atomics.h"
#include "encoder/report/messages.h"

namespace {
// Used planes go to the end of the queue, the waiting frames keep their order.
void RecycleSlots(EncoderInstance *e, uint32_t used) {
    // The last used slot trades planes with previous, so previous holds the newest compressed
    // input for the next frame's change estimate.
    PlaneSet spent = e->previous;
    e->previous = e->queue[used - 1];
    e->queue[used - 1] = spent;
    PlaneSet rotated[kQueueSlots];
    uint32_t depth = e->lookAhead;
    // Rotates by used, so the spent buffers move to the end. For example, with depth 4 and used 1,
    // queue becomes old 1, 2, 3, 0.
    for (uint32_t i = 0; i < depth; ++i) rotated[i] = e->queue[(i + used) % depth];
    for (uint32_t i = 0; i < depth; ++i) e->queue[i] = rotated[i];
    for (uint32_t i = used; i < e->queuedCount; ++i) {
        e->queueTarget[i - used] = e->queueTarget[i];
        e->queueMaximum[i - used] = e->queueMaximum[i];
        e->queueKey[i - used] = e->queueKey[i];
        e->queueEstimate[i - used] = e->queueEstimate[i];
    }
    e->queuedCount -= used;
}
}  // namespace

void SetFrameObserver(EncoderInstance *e, void (*observer)(void *, const EncoderInstance *, uint32_t), void *context) {
    e->frameObserver = observer;
    e->observerContext = context;
}

void QueueFrame(EncoderInstance *e, int32_t key, uint32_t target, uint32_t maximum) {
    uint32_t slot = e->queuedCount;
    e->queueTarget[slot] = target;
    e->queueMaximum[slot] = maximum;
    // A keyInterval of 0 disables periodic keys.
    if (e->keyInterval && --e->keyCountdown <= 0) key = 1;
    // The file's first frame is always a key.
    if (e->status.framesWritten + slot == 0) key = 1;
    e->queueKey[slot] = key ? 1 : 0;
    if (key) e->keyCountdown = e->keyInterval;
    // Must follow the key flag, which selects the estimate.
    e->queueEstimate[slot] = FrameEstimate(e, slot);
    e->queuedCount += 1;
    bool last = e->status.framesWritten + e->queuedCount == e->status.totalFrames;
    if (e->queuedCount == e->lookAhead || last) DriveFrames(e, last);
}

void DriveFrames(EncoderInstance *e, bool final) {
    uint32_t n = final ? e->queuedCount : 1;
    Window w = OpenWindow(e);
    int64_t bank = e->bitBank;
    uint32_t processed = 0;
    for (uint32_t k = 0; k < n; ++k) {
        uint32_t f = e->status.framesWritten;
        // Everything a header rewrite reads (index, counts, the stream) changes
        // only under the users lock.
        AcquireStreamUser(e);
        uint64_t start = StreamPosition(e->stream);
        // The low bit of the index entry carries the key flag.
        e->frameIndex[f] = static_cast<uint32_t>(start) | (e->queueKey[k] ? 1u : 0u);
        ReleaseStreamUser(e);
        ReportProgress(e, static_cast<int32_t>(f), msg::kCompressing);
        uint32_t budget = FrameBudget(e, w, k);
        uint32_t sizes[PLANE_KINDS] = {}, sads[PLANE_KINDS] = {};
        if (!CompressFramePlanes(e, k, budget, sizes, sads)) {
            // On failure the bank keeps only the frames finished in this call. The queue is left
            // as it is, and no checkpoint is taken.
            e->bitBank = static_cast<int32_t>(bank);
            e->status.errorFlag = 1;
            return;
        }
        AcquireStreamUser(e);
        uint64_t spent = WriteFrameRecord(e, f, start, sizes);
        uint64_t end = StreamPosition(e->stream);
        bool writeFailed = e->stream->writeError != 0;
        // The index entry and the frame count advance only after a complete write, so a header
        // rewrite never counts a frame whose record failed.
        if (!writeFailed) {
            e->frameIndex[f + 1] = static_cast<uint32_t>(end);
            e->status.framesWritten += 1;
        }
        ReleaseStreamUser(e);
        w.avail -= static_cast<int64_t>(spent);
        bank += int64_t{e->queueTarget[k]} - static_cast<int64_t>(spent);
        processed = k + 1;
        if (writeFailed) {
            e->status.errorFlag = 1;
            break;
        }
        w.sumEst -= w.est[k];
        if (e->frameObserver) e->frameObserver(e->observerContext, e, f);
        if (AtomicLoad32(&e->cancelState) != CANCEL_NONE) break;
    }
    RecycleSlots(e, processed ? processed : 1);
    int64_t bound = static_cast<int64_t>(w.sumTargets);
    if (bound > INT32_MAX) bound = INT32_MAX;
    // The bank is clamped to plus or minus the window's targets, capped at INT32_MAX. For example,
    // targets of 100000 and a bank of 150000 give 100000.
    e->bitBank = static_cast<int32_t>(bank > bound ? bound : bank < -bound ? -bound : bank);
    Checkpoint(e);
}
