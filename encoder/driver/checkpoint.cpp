/*
 * Both marks are reset before the header rewrite. A failed rewrite therefore skips the flush and
 * waits for the next 200000 bytes or minute.
 */
#include "encoder/driver/checkpoint.h"

#include "encoder/driver/header_writer.h"
#include "encoder/driver/stream_lock.h"

namespace {
constexpr uint32_t kCheckpointBytes = 200000;
constexpr uint32_t kCheckpointMs = 60000;
}  // namespace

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
