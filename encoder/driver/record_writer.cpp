/*
 * Writes one frame record at the stream's position and keeps the instance's largest-frame and
 * output-size fields current. Alpha and luma go through WritePlane, each behind a length word. Cr
 * and Cb follow back to back at their exact sizes.
 */
#include "encoder/driver/record_writer.h"

#include "encoder/audio/audio_packet.h"
#include "format/container/frame_record.h"

namespace {
// The write covers PaddedPlaneBytes(bytes), so the output buffer must hold that padding too.
void WritePlane(FileStream *s, const uint8_t *data, uint32_t bytes, bool withLength) {
    if (withLength) StreamWriteWord(s, PlaneLengthWord(bytes));
    StreamWrite(s, data, PaddedPlaneBytes(bytes));
}
}  // namespace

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
    // largestFrame counts the whole record, audio included, for the first frame as well.
    if (end - start > e->largestFrame) e->largestFrame = static_cast<uint32_t>(end - start);
    e->status.outputSize = static_cast<uint32_t>(StreamSize(s));
    // The first frame carries the audio lead, which is not charged to it.
    return end - (frame == 0 ? afterAudio : start);
}
