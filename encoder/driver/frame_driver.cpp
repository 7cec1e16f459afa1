#include "encoder/driver/frame_driver.h"

#include <cstdint>
#include <cstdlib>

#include "encoder/report/messages.h"
#include "encoder/driver/stream_lock.h"
#include "encoder/audio/audio_packet.h"
#include "encoder/driver/header_writer.h"
#include "encoder/platform/atomics.h"
#include "encoder/video/analysis/cost_estimates.h"
#include "encoder/video/analysis/histogram_bytes.h"
#include "encoder/driver/frame_pipeline.h"
#include "encoder/driver/progress.h"
#include "format/container/frame_record.h"

namespace {
constexpr uint32_t kCheckpointBytes = 200000;
constexpr uint32_t kCheckpointMs = 60000;
constexpr uint32_t kChangeThreshold = 2;

bool Grayscale(const EncoderInstance *e) { return (e->status.formatFlags & FLAG_GRAYSCALE) != 0; }
bool HasAlpha(const EncoderInstance *e) { return (e->status.formatFlags & FLAG_ALPHA) != 0; }

uint32_t PlaneSamples(const EncoderInstance *e, int kind) {
    const PlaneGeometry &g = e->geometry;
    return kind == PLANE_Y || kind == PLANE_ALPHA ? g.lumaWidth * g.lumaHeight : g.chromaWidth * g.chromaHeight;
}

bool PlaneCoded(const EncoderInstance *e, int kind) {
    if (kind == PLANE_CR || kind == PLANE_CB) return !Grayscale(e);
    return kind == PLANE_Y || HasAlpha(e);
}

// Key frames weigh 1.5 times their raw estimate; other frames count only
// what changed against the frame before them in the queue.
uint32_t FrameEstimate(const EncoderInstance *e, uint32_t slot) {
    uint32_t sum = 0;
    const PlaneSet &frame = e->queue[slot];
    const PlaneSet &before = slot ? e->queue[slot - 1] : e->previous;
    for (int kind = 0; kind < PLANE_KINDS; ++kind) {
        if (!PlaneCoded(e, kind)) continue;
        uint32_t samples = PlaneSamples(e, kind);
        sum += e->queueKey[slot] ? PlaneBytesEstimate(frame.planes[kind], samples)
                                 : ChangedBytesEstimate(frame.planes[kind], before.planes[kind], samples);
    }
    return e->queueKey[slot] ? (3 * sum) >> 1 : sum;
}

// The coded size the audio still due over the window is expected to take,
// from each track's running compression ratio.
uint64_t AudioEstimate(const EncoderInstance *e, uint32_t framesLeft) {
    uint64_t total = 0;
    for (uint32_t t = 0; t < e->trackCount; ++t) {
        const AudioTrackState &s = e->tracks[t];
        uint64_t due = uint64_t{framesLeft} * s.bytesPerSecond * e->status.rateDen / e->status.rateNum;
        uint64_t pcm = due < s.remainingBytes ? due : s.remainingBytes;
        total += pcm * s.packedBytes / s.pcmBytesSeen;
    }
    return total;
}

// Twice the bytes the block-type symbols alone are expected to cost.
uint32_t BlockTypeFloor(const EncoderInstance *e) {
    const PlaneGeometry &g = e->geometry;
    uint32_t lumaSamples = g.lumaWidth * g.lumaHeight, chromaSamples = g.chromaWidth * g.chromaHeight;
    uint32_t lumaSymbols = (lumaSamples >> 8) + (lumaSamples >> 6);
    uint32_t chromaSymbols = (chromaSamples >> 8) + (chromaSamples >> 6);
    auto cost = [&](int kind) { return static_cast<uint32_t>(e->costModels[kind].blockTypeCost); };
    uint32_t units = cost(PLANE_Y) * lumaSymbols;
    if (HasAlpha(e)) units += cost(PLANE_ALPHA) * lumaSymbols;
    if (!Grayscale(e)) units += (cost(PLANE_CR) + cost(PLANE_CB)) * chromaSymbols;
    return (2 * units) >> 11;
}

struct Window {
    uint32_t est[kQueueSlots];
    uint64_t sumEst;
    uint64_t sumTargets;
    int64_t avail;
};

// Budgets above this code exactly as it does: the allocation saturates its
// cost count at 2^31 units (1 MiB), and the high-plane merge subtracts at most
// 2^32 units (2 MiB) before allocating again. A larger budget would only ask
// for scratch memory twice its size, and fail the frame for it.
constexpr uint32_t kLargestUsefulBudget = 4u << 20;

uint32_t FrameBudget(EncoderInstance *e, const Window &w, uint32_t k) {
    int64_t v = w.avail - static_cast<int64_t>(AudioEstimate(e, e->queuedCount - k));
    uint64_t budget = 0;
    if (v > 0) budget = w.sumEst ? uint64_t(v) * w.est[k] / w.sumEst : uint64_t(v) / e->queuedCount;
    for (PlaneCostModel &model : e->costModels) RefreshCostEstimates(&model);
    uint32_t target = e->queueTarget[k], maximum = e->queueMaximum[k];
    if (budget < target / 10) budget = target / 10;
    uint32_t floor = BlockTypeFloor(e);
    if (budget < floor) budget = floor;
    if (budget > maximum) budget = maximum;
    if (budget > kLargestUsefulBudget) budget = kLargestUsefulBudget;
    return static_cast<uint32_t>(budget);
}

void WritePlane(FileStream *s, const uint8_t *data, uint32_t bytes, bool withLength) {
    if (withLength) StreamWriteWord(s, PlaneLengthWord(bytes));
    StreamWrite(s, data, PaddedPlaneBytes(bytes));
}

// Audio blocks of every track, then alpha and luma behind length words,
// then Cr and Cb. Returns the bytes charged to the frame.
uint64_t WriteFrameRecord(EncoderInstance *e, uint32_t frame, uint64_t start, const uint32_t sizes[4]) {
    FileStream *s = e->stream;
    for (uint32_t t = 0; t < e->trackCount; ++t)
        WriteAudioPacket(s, &e->tracks[t], frame, e->status.rateNum, e->status.rateDen, &e->status);
    uint64_t afterAudio = StreamPosition(s);
    if (HasAlpha(e)) WritePlane(s, e->output[PLANE_ALPHA], sizes[PLANE_ALPHA], true);
    WritePlane(s, e->output[PLANE_Y], sizes[PLANE_Y], true);
    if (!Grayscale(e)) {
        StreamWrite(s, e->output[PLANE_CR], sizes[PLANE_CR]);
        StreamWrite(s, e->output[PLANE_CB], sizes[PLANE_CB]);
    }
    uint64_t end = StreamPosition(s);
    if (end - start > e->largestFrame) e->largestFrame = static_cast<uint32_t>(end - start);
    e->status.outputSize = static_cast<uint32_t>(StreamSize(s));
    // The first frame carries the audio lead, which is not charged to it.
    return end - (frame == 0 ? afterAudio : start);
}

// Used planes go to the end of the queue, the waiting frames keep their order.
void RecycleSlots(EncoderInstance *e, uint32_t used) {
    PlaneSet spent = e->previous;
    e->previous = e->queue[used - 1];
    e->queue[used - 1] = spent;
    PlaneSet rotated[kQueueSlots];
    uint32_t depth = e->lookAhead;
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

void Checkpoint(EncoderInstance *e) {
    uint32_t now = OzmTimerRead();
    if (e->status.outputSize <= e->nextCheckpointSize && now <= e->nextCheckpointTime) return;
    e->nextCheckpointSize = e->status.outputSize + kCheckpointBytes;
    e->nextCheckpointTime = now + kCheckpointMs;
    if (!RewriteHeader(e)) return;
    AcquireStreamUser(e);
    StreamFlush(e->stream, true);
    ReleaseStreamUser(e);
}

}  // namespace

void SetFrameObserver(EncoderInstance *e, void (*observer)(void *, const EncoderInstance *, uint32_t),
                      void *context) {
    e->frameObserver = observer;
    e->observerContext = context;
}

uint32_t PlaneBytesEstimate(const uint8_t *plane, uint32_t samples) {
    uint32_t histogram[256] = {};
    for (uint32_t i = 0; i < samples; ++i) ++histogram[plane[i]];
    return HistogramBytes(histogram, samples);
}

uint32_t ChangedBytesEstimate(const uint8_t *plane, const uint8_t *reference, uint32_t samples) {
    uint32_t histogram[256] = {};
    uint32_t changed = 0;
    for (uint32_t i = 0; i < samples; ++i) {
        if (static_cast<uint32_t>(std::abs(plane[i] - reference[i])) <= kChangeThreshold) continue;
        ++histogram[plane[i]];
        ++changed;
    }
    return changed ? HistogramBytes(histogram, changed) : 0;
}

void QueueFrame(EncoderInstance *e, int32_t key, uint32_t target, uint32_t maximum) {
    uint32_t slot = e->queuedCount;
    e->queueTarget[slot] = target;
    e->queueMaximum[slot] = maximum;
    if (e->keyInterval && --e->keyCountdown <= 0) key = 1;
    if (e->status.framesWritten + slot == 0) key = 1;
    e->queueKey[slot] = key ? 1 : 0;
    if (key) e->keyCountdown = e->keyInterval;
    e->queueEstimate[slot] = FrameEstimate(e, slot);
    e->queuedCount += 1;
    bool last = e->status.framesWritten + e->queuedCount == e->status.totalFrames;
    if (e->queuedCount == e->lookAhead || last) DriveFrames(e, last);
}

void DriveFrames(EncoderInstance *e, bool final) {
    uint32_t n = final ? e->queuedCount : 1;
    Window w{};
    for (uint32_t i = 0; i < e->queuedCount; ++i) {
        w.sumTargets += e->queueTarget[i];
        w.est[i] = e->queueEstimate[i];
        w.sumEst += w.est[i];
    }
    w.avail = e->bitBank + static_cast<int64_t>(w.sumTargets);
    int64_t bank = e->bitBank;
    uint32_t processed = 0;
    for (uint32_t k = 0; k < n; ++k) {
        uint32_t f = e->status.framesWritten;
        // Everything a header rewrite reads (index, counts, the stream) changes
        // only under the users lock.
        AcquireStreamUser(e);
        uint64_t start = StreamPosition(e->stream);
        e->frameIndex[f] = static_cast<uint32_t>(start) | (e->queueKey[k] ? 1u : 0u);
        ReleaseStreamUser(e);
        ReportProgress(e, static_cast<int32_t>(f), msg::kCompressing);
        uint32_t budget = FrameBudget(e, w, k);
        uint32_t sizes[PLANE_KINDS] = {}, sads[PLANE_KINDS] = {};
        if (!CompressFramePlanes(e, k, budget, sizes, sads)) {
            e->bitBank = static_cast<int32_t>(bank);
            e->status.errorFlag = 1;
            return;
        }
        AcquireStreamUser(e);
        uint64_t spent = WriteFrameRecord(e, f, start, sizes);
        uint64_t end = StreamPosition(e->stream);
        bool writeFailed = e->stream->writeError != 0;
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
    e->bitBank = static_cast<int32_t>(bank > bound ? bound : bank < -bound ? -bound : bank);
    Checkpoint(e);
}
