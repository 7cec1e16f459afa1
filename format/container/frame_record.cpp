/*
 * Walks a frame record's length words: one audio block per track, then the alpha plane when
 * flagged, then the luma plane, leaving whatever follows as chroma. Each step checks that its
 * length word fits the bytes left before moving the cursor, and FindFrameRecordFault stops at the
 * first that does not.
 */
#include "format/container/frame_record.h"

#include "format/container/container_format.h"

namespace {
bool NextPlane(const uint8_t *record, uint32_t size, uint32_t *at, RecordSpan *plane) {
    if (size - *at < 4) return false;
    uint32_t word = LoadLe32(record + *at);
    // The word counts itself: 12 gives an 8-byte plane at *at + 4; comparing word - 4 with the
    // room after the word avoids overflowing *at + word.
    if (word < 4 || (word & 3) != 0 || word - 4 > size - *at - 4) return false;
    *plane = RecordSpan{*at + 4, word - 4};
    *at += word;
    return true;
}
}  // namespace

bool NextAudioBlock(const uint8_t *record, uint32_t size, uint32_t *at, RecordSpan *payload) {
    if (size - *at < 4) return false;
    uint32_t length = LoadLe32(record + *at);
    // A block of odd words would shift the records after it off word
    // boundaries (and a mixer removing a track onto the index's key bit).
    if ((length & 3) != 0 || length > size - *at - 4) return false;
    *payload = RecordSpan{*at + 4, length};
    *at += 4 + length;
    return true;
}

RecordFault FindFrameRecordFault(const uint8_t *record, uint32_t size, uint32_t trackCount, uint32_t videoFlags,
                                 FrameRecordLayout *out, uint32_t *at, uint32_t *track) {
    *out = FrameRecordLayout{};
    *at = 0;
    *track = 0;
    for (uint32_t t = 0; t < trackCount; ++t) {
        RecordSpan block;
        *track = t;
        if (!NextAudioBlock(record, size, at, &block)) return RECORD_AUDIO_BLOCK;
    }
    out->audio = RecordSpan{0, *at};
    if ((videoFlags & kVideoAlpha) && !NextPlane(record, size, at, &out->alpha)) return RECORD_ALPHA_PLANE;
    if (!NextPlane(record, size, at, &out->luma)) return RECORD_LUMA_PLANE;
    // A greyscale record must end exactly with its luma plane.
    if (videoFlags & kVideoGrayscale) return *at == size ? RECORD_OK : RECORD_GREY_LEFT_OVER;
    out->chroma = RecordSpan{*at, size - *at};
    return RECORD_OK;
}

bool SplitFrameRecord(const uint8_t *record, uint32_t size, uint32_t trackCount, uint32_t videoFlags,
                      FrameRecordLayout *out) {
    uint32_t at, track;
    return FindFrameRecordFault(record, size, trackCount, videoFlags, out, &at, &track) == RECORD_OK;
}

RecordSpan AudioBlockOfTrack(const uint8_t *record, uint32_t t) {
    uint32_t at = 0;
    // No length word is checked here; the record must already have passed SplitFrameRecord.
    for (uint32_t u = 0; u < t; ++u) at += 4 + LoadLe32(record + at);
    return RecordSpan{at, 4 + LoadLe32(record + at)};
}
