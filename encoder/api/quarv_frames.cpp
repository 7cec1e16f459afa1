// Handing in frames, flushing, aborting and closing an encoder instance.
#include <cstring>

#include "encoder/driver/encoder_instance.h"
#include "encoder/driver/frame_driver.h"
#include "encoder/driver/header_writer.h"
#include "encoder/driver/stream_lock.h"
#include "encoder/input/frame_convert.h"
#include "encoder/platform/allocator.h"
#include "encoder/platform/atomics.h"
#include "encoder/report/messages.h"
#include "encoder/report/report.h"

namespace {
bool AcceptsFrames(EncoderInstance *e) {
    return e && e->status.framesWritten != e->status.totalFrames && AtomicLoad32(&e->cancelState) == CANCEL_NONE &&
           !e->status.errorFlag;
}

// Moves the finished temporary file onto the output name.
void PublishOutput(EncoderInstance *e) {
    EncoderStatus &s = e->status;
    if (OsDeleteFile(s.outputName) == OS_DELETE_FAILED) {
        ReportError(e->progress, &s, msg::kCannotOverwrite, s.outputName, s.tempName);
        return;
    }
    if (!OsRenameFile(s.tempName, s.outputName)) ReportError(e->progress, &s, msg::kCannotRename);
}
}  // namespace

extern "C" QUARV_API void QUARV_CALL QuarvMakePutVideo(EncoderInstance *e, uint32_t targetBytes, uint32_t maxBytes,
                                                       int32_t keyFrame, const void *pixels) {
    if (!AcceptsFrames(e) || !pixels) return;
    PlaneSet target = e->queue[e->queuedCount];
    if (!(e->status.formatFlags & FLAG_ALPHA)) target.planes[PLANE_ALPHA] = nullptr;
    ConvertFrame(target, pixels, e->pitch, e->status.width, e->status.height);
    QueueFrame(e, keyFrame, targetBytes, maxBytes);
}

extern "C" QUARV_API int32_t QUARV_CALL QuarvMakeFlush(EncoderInstance *e) {
    if (!e || !RewriteHeader(e)) return 0;
    AcquireStreamUser(e);
    StreamFlush(e->stream, true);
    ReleaseStreamUser(e);
    return 1;
}

extern "C" QUARV_API void QUARV_CALL QuarvMakeAbort(EncoderInstance *e) {
    if (e) AtomicStore32(&e->cancelState, CANCEL_ABORT);
}

extern "C" QUARV_API uint64_t QUARV_CALL QuarvMakeClose(EncoderInstance *e, int32_t discard) {
    if (!e) return 0;
    if (!e->status.errorFlag && !discard) {
        if (AtomicLoad32(&e->cancelState) == CANCEL_NONE && e->queuedCount > 0) DriveFrames(e, true);
        // A frame abandoned by an abort fails the instance; the rest is written.
        if (!e->status.errorFlag) QuarvMakeFlush(e);
    }
    bool failed = e->status.errorFlag != 0;
    for (uint32_t t = 0; t < e->trackCount; ++t) FreeAudioTrack(&e->tracks[t]);

    AcquireStreamUser(e);
    uint64_t size = StreamSize(e->stream);
    // A short write anywhere, the final header and buffer included, means the
    // file on disk is not the file described: never publish it.
    bool complete = CloseFileStream(e->stream);
    e->stream = nullptr;
    if (!discard && !complete) {  // also when a frame's write fell short
        ReportError(e->progress, &e->status, msg::kShortWrite, e->status.tempName);
        failed = true;
    }
    if (failed || discard)
        OsDeleteFile(e->status.tempName);
    else
        PublishOutput(e);
    ReleaseStreamUser(e);

    memset(e, 0, sizeof *e);
    AlignedFree(e);
    return failed ? 0 : size;
}
