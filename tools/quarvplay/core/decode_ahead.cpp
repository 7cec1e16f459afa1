/*
 * Runs the thread that decodes a file's frames in order into queued pictures, pacing itself by
 * simulated reading when /m sets a byte rate. Each pass takes any seek and the generation to stamp
 * frames with, checks for a stop, waits for the next frame's bytes, decodes and pushes.
 */
#include "tools/quarvplay/core/decode_ahead.h"

#include <string>

#include "tools/quarvplay/core/presentation.h"

namespace {

// /m: the record of frame must have been read before it is decoded.
void WaitForRecord(DecodeAheadJob *job, uint32_t frame) {
    QvxFrame record;
    // Without a byte rate there is nothing to wait for; otherwise the wait lasts until the frame's
    // last byte, offset plus size, has arrived.
    if (job->reading.bytesPerSecond && QvxGetFrame(job->decoder, frame, &record) == QVXD_OK)
        WaitForBytes(&job->reading, record.offset + record.bytes);
}

// A seek starts reading again from the key frame the decoder starts at.
void SeekTo(DecodeAheadJob *job, uint32_t target, uint32_t *next) {
    QvxFrame record;
    uint32_t key = target;
    while (key > 0 && QvxGetFrame(job->decoder, key, &record) == QVXD_OK && !record.key) --key;
    if (QvxGetFrame(job->decoder, key, &record) == QVXD_OK) RestartReadingAt(&job->reading, record.offset);
    // Every frame from the key up to the target must have arrived before the decoder can reach the
    // target.
    for (uint32_t f = key; f < target; ++f) WaitForRecord(job, f);
    int status = QvxSeekFrame(job->decoder, target);
    if (status < 0) AddQueueMessage(job->queue, "frame " + std::to_string(target) + ": " + QvxStatusText(status));
    *next = target;
}

void *DecodeAhead(void *argument) {
    DecodeAheadJob &job = *static_cast<DecodeAheadJob *>(argument);
    uint32_t next = 0, generation = 0;
    for (;;) {
        uint32_t seek = TakeSeekRequest(job.queue, &generation);
        if (seek != kNoSeek) SeekTo(&job, seek, &next);
        if (QueueStopping(job.queue)) return nullptr;
        WaitForRecord(&job, next);
        QvxPicture picture;
        int status = QvxDecodeNextFrame(job.decoder, &picture);
        DecodedFrame decoded;
        decoded.generation = generation;
        // At the end a marker is queued and the thread sleeps until a seek restarts it or a stop
        // ends it.
        if (status == QVXD_END) {
            decoded.end = true;
            PushDecodedFrame(job.queue, std::move(decoded));
            if (WaitForSeekOrStop(job.queue)) return nullptr;
            continue;
        }
        // A failed frame is reported through the queue and passed over, so playback goes on.
        if (status != QVXD_OK) {
            AddQueueMessage(job.queue, "frame " + std::to_string(next) + ": " + QvxStatusText(status));
            ++next;
            continue;
        }
        // The decoder's own frame number sets next, so the following wait tracks where decoding
        // really is.
        next = picture.frame + 1;
        decoded.frame = picture.frame;
        PresentPicture(picture, job.scaling, job.planes, &decoded.pixels);
        PresentedSize(job.scaling, picture.width[QVXD_PLANE_Y], picture.height[QVXD_PLANE_Y], &decoded.width,
                      &decoded.height);
        PushDecodedFrame(job.queue, std::move(decoded));
    }
}

}  // namespace

bool StartDecodeAhead(DecodeAheadJob *job, PlayThread *thread) { return StartPlayThread(thread, DecodeAhead, job); }
