// QuarvMake: opens an encoder instance.
#include <cstring>

#include "encoder/driver/encoder_instance.h"
#include "encoder/driver/header_writer.h"
#include "encoder/platform/allocator.h"
#include "encoder/platform/thread_limit.h"
#include "encoder/report/messages.h"
#include "encoder/report/report.h"
#include "format/container/container_format.h"

static_assert(FLAG_GRAYSCALE == kVideoGrayscale && FLAG_ALPHA == kVideoAlpha, "the public flags are the header's");

namespace {
constexpr uint32_t kMaxLumaWidth = 4032;  // a plane's colour count field has 15 bits
constexpr uint32_t kMinLookAhead = 2;
constexpr uint32_t kMaxLookAhead = 64;
// Every later buffer computation (plane size x 11 / 10, twice a plane, the
// frame index) must stay within 32 bits; 2 GB of reservations keeps it so.
constexpr uint64_t kMaxReservedBytes = 0x7FFFFFFF;
// A payload starts with its code-table headers and per-row chunk counts,
// which a tenth of a small plane cannot hold: an 8x8 chroma plane coded raw
// needs more than 70 bytes, and a frame whose plane does not fit fails.
constexpr uint32_t kOutputHeadroom = 8192;

uint32_t Gcd(uint32_t a, uint32_t b) {
    while (b) {
        uint32_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

void ReduceRate(uint32_t *num, uint32_t *den) {
    for (uint32_t g = Gcd(*num, *den); g > 1; g = Gcd(*num, *den)) {
        *num /= g;
        *den /= g;
    }
}

uint32_t ClampLookAhead(int32_t lookAhead) {
    if (lookAhead <= static_cast<int32_t>(kMinLookAhead)) return kMinLookAhead;
    if (lookAhead > static_cast<int32_t>(kMaxLookAhead)) return kMaxLookAhead;
    return static_cast<uint32_t>(lookAhead);
}

// Arguments that cannot be encoded at all are refused before any file exists.
const char *RefusalOf(const char *outputName, uint32_t width, uint32_t height, uint32_t rateNum, uint32_t rateDen,
                      uint32_t trackCount, const AudioTrackDesc *tracks) {
    if (!outputName || strlen(outputName) + 4 > 255) return msg::kNameTooLong;
    if (rateNum == 0 || rateDen == 0) return msg::kBadFrameRate;
    if (width == 0 || height == 0) return msg::kNoPicture;
    if (width > kMaxLumaWidth) return msg::kTooWide;
    if (trackCount && !tracks) return msg::kBadAudioTrack;
    for (uint32_t t = 0; t < trackCount; ++t)
        if (!TrackIsEncodable(tracks[t])) return msg::kBadAudioTrack;
    return nullptr;
}

// The bytes all reservations will take, for refusing sizes that would wrap.
uint64_t ReservedBytes(const PlaneGeometry &g, uint32_t totalFrames, uint32_t lookAhead, uint32_t trackCount) {
    uint64_t luma = uint64_t{g.lumaWidth} * g.lumaHeight;
    uint64_t chroma = uint64_t{g.chromaWidth} * g.chromaHeight;
    uint64_t set = 2 * luma + 2 * chroma;
    uint64_t outputs = 2 * (luma * 11 / 10) + 2 * (chroma * 11 / 10) + 4 * kOutputHeadroom;
    uint64_t index = (uint64_t{totalFrames} + 1) * 4;
    return index + (lookAhead + 3) * set + outputs + uint64_t{trackCount} * sizeof(AudioTrackState) +
           (lookAhead * 4 + 20) * 1024;  // staggers
}

bool ReservePlaneSet(PlaneSet *set, const PlaneGeometry &g) {
    uint32_t luma = g.lumaWidth * g.lumaHeight, chroma = g.chromaWidth * g.chromaHeight;
    return ReserveBuffer(reinterpret_cast<void **>(&set->planes[PLANE_Y]), luma) &&
           ReserveBuffer(reinterpret_cast<void **>(&set->planes[PLANE_CR]), chroma) &&
           ReserveBuffer(reinterpret_cast<void **>(&set->planes[PLANE_CB]), chroma) &&
           ReserveBuffer(reinterpret_cast<void **>(&set->planes[PLANE_ALPHA]), luma);
}

uint32_t PlaneBytes(const PlaneGeometry &g, int kind) {
    return kind == PLANE_Y || kind == PLANE_ALPHA ? g.lumaWidth * g.lumaHeight : g.chromaWidth * g.chromaHeight;
}

// Reserves every buffer of the instance, in the order the allocator staggers them.
bool ReserveInstanceBuffers(EncoderInstance *image) {
    const PlaneGeometry &g = image->geometry;
    bool ok = ReserveBuffer(reinterpret_cast<void **>(&image->frameIndex), (image->status.totalFrames + 1) * 4);
    for (uint32_t slot = 0; ok && slot < image->lookAhead; ++slot) ok = ReservePlaneSet(&image->queue[slot], g);
    ok = ok && ReservePlaneSet(&image->previous, g);
    for (int kind = 0; ok && kind < PLANE_KINDS; ++kind)
        for (int i = 0; ok && i < 2; ++i)
            ok = ReserveBuffer(reinterpret_cast<void **>(&image->recon[kind][i]), PlaneBytes(g, kind));
    for (int kind = 0; ok && kind < PLANE_KINDS; ++kind) {
        image->outputCapacity[kind] = PlaneBytes(g, kind) * 11 / 10 + kOutputHeadroom;
        ok = ReserveBuffer(reinterpret_cast<void **>(&image->output[kind]), image->outputCapacity[kind]);
    }
    ok = ok && ReserveBuffer(reinterpret_cast<void **>(&image->tracks),
                             image->trackCount * static_cast<uint32_t>(sizeof(AudioTrackState)));
    if (!ok) CancelReservations();
    return ok;
}

void FillImage(EncoderInstance *image, int32_t pitch, uint32_t width, uint32_t height, uint32_t totalFrames,
               int32_t keyInterval, uint32_t formatCode, uint32_t rateNum, uint32_t rateDen, uint32_t trackCount,
               int32_t lookAhead, ProgressCallback progress) {
    ReduceRate(&rateNum, &rateDen);
    EncoderStatus &s = image->status;
    s.totalFrames = totalFrames;
    s.width = width;
    s.height = height;
    s.rateNum = rateNum;
    s.rateDen = rateDen;
    s.formatFlags = ((formatCode / 100) % 10 ? FLAG_GRAYSCALE : 0) | (formatCode / 1000 ? FLAG_ALPHA : 0);
    image->scalingMode = formatCode % 100;
    image->pitch = pitch;
    image->lookAhead = ClampLookAhead(lookAhead);
    image->geometry = GeometryFor(width, height);
    image->trackCount = trackCount;
    image->keyInterval = keyInterval;
    image->progress = progress;
}

// Zeroes the index and track states, and the planes too, so that no stage
// ever reads an unwritten byte and output never depends on heap contents.
// Alpha planes of a format without alpha are never read or written: they
// stay untouched, so their pages take no memory.
void ClearInstanceBuffers(EncoderInstance *e) {
    const PlaneGeometry &g = e->geometry;
    memset(e->frameIndex, 0, (size_t{e->status.totalFrames} + 1) * 4);
    memset(e->tracks, 0, e->trackCount * sizeof(AudioTrackState));
    const int kinds = (e->status.formatFlags & FLAG_ALPHA) ? PLANE_KINDS : PLANE_ALPHA;
    auto clearSet = [&](const PlaneSet &set) {
        for (int kind = 0; kind < kinds; ++kind) memset(set.planes[kind], 0, PlaneBytes(g, kind));
    };
    for (uint32_t slot = 0; slot < e->lookAhead; ++slot) clearSet(e->queue[slot]);
    clearSet(e->previous);
    for (int kind = 0; kind < kinds; ++kind)
        for (int i = 0; i < 2; ++i) memset(e->recon[kind][i], 0, PlaneBytes(g, kind));
}

void DiscardTemporary(EncoderInstance *image) {
    CloseFileStream(image->stream);
    OsDeleteFile(image->status.tempName);
}
}  // namespace

extern "C" QUARV_API EncoderInstance *QUARV_CALL QuarvMake(const char *outputName, int32_t pitch, uint32_t width,
                                                           uint32_t height, uint32_t totalFrames, int32_t keyInterval,
                                                           uint32_t formatCode, uint32_t rateNum, uint32_t rateDen,
                                                           uint32_t trackCount, const AudioTrackDesc *tracks,
                                                           int32_t lookAhead, ProgressCallback progress) {
    InitThreadLimit();
    EncoderInstance image;
    memset(&image, 0, sizeof image);
    if (const char *refusal = RefusalOf(outputName, width, height, rateNum, rateDen, trackCount, tracks)) {
        if (outputName && strlen(outputName) < sizeof image.status.outputName)
            strcpy(image.status.outputName, outputName);
        ReportError(progress, &image.status, refusal);
        return nullptr;
    }
    strcpy(image.status.outputName, outputName);
    strcpy(image.status.tempName, outputName);
    strcat(image.status.tempName, ".tmp");

    bool inUse = false;
    image.stream = CreateFileStream(kOutputStreamBuffer, image.status.tempName, true, &inUse);
    if (!image.stream) {
        if (inUse)
            ReportError(progress, &image.status, msg::kTempInUse, image.status.tempName);
        else
            ReportError(progress, &image.status, msg::kCannotCreateTemp);
        return nullptr;
    }
    FillImage(&image, pitch, width, height, totalFrames, keyInterval, formatCode, rateNum, rateDen, trackCount,
              lookAhead, progress);

    // Sizes that cannot be held are refused like memory that cannot be had.
    bool representable = ReservedBytes(image.geometry, totalFrames, image.lookAhead, trackCount) <= kMaxReservedBytes;
    void *block = nullptr;
    if (representable && ReserveInstanceBuffers(&image)) block = AllocateWithReserved(sizeof(EncoderInstance));
    if (!block) {
        ReportError(progress, nullptr, msg::kOutOfMemory);
        DiscardTemporary(&image);
        return nullptr;
    }
    auto *e = static_cast<EncoderInstance *>(block);
    memcpy(e, &image, sizeof image);
    ClearInstanceBuffers(e);
    e->keyCountdown = e->keyInterval;

    for (uint32_t t = 0; t < trackCount; ++t) {
        if (!InitAudioTrack(tracks[t], &e->tracks[t], totalFrames, e->status.rateNum, e->status.rateDen)) {
            for (uint32_t u = 0; u < t; ++u) FreeAudioTrack(&e->tracks[u]);
            ReportError(progress, nullptr, msg::kOutOfMemory);
            DiscardTemporary(e);
            AlignedFree(e);
            return nullptr;
        }
    }
    WriteProvisionalHeader(e);
    // A reader of the growing file, or whatever a crash leaves behind, finds
    // a valid file of 0 frames from the start instead of an empty one.
    StreamFlush(e->stream, false);
    for (PlaneCostModel &model : e->costModels) InitPlaneCostModel(&model);
    return e;
}
