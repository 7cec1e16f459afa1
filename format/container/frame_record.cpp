#include "format/container/frame_record.h"

#include "format/container/container_format.h"
#include "quarvdec.h"

namespace {
// An audio block's length word counts the bytes after it. Moves *at past the
// block.
bool TakeBlock(const uint8_t *record, uint32_t size, uint32_t *at, RecordSpan *payload) {
    if (size - *at < 4) return false;
    uint32_t length = LoadLe32(record + *at);
    *at += 4;
    if ((length & 3) != 0 || length > size - *at) return false;
    *payload = RecordSpan{*at, length};
    *at += length;
    return true;
}

// A plane's length word counts itself.
bool TakePlane(const uint8_t *record, uint32_t size, uint32_t *at, RecordSpan *plane) {
    if (size - *at < 4) return false;
    uint32_t word = LoadLe32(record + *at);
    if (word < 4 || (word & 3) != 0 || word - 4 > size - *at - 4) return false;
    *plane = RecordSpan{*at + 4, word - 4};
    *at += word;
    return true;
}
}  // namespace

int SplitFrameRecord(const uint8_t *record, uint32_t size, uint32_t trackCount, uint32_t videoFlags,
                     FrameRecordLayout *out) {
    *out = FrameRecordLayout{};
    uint32_t at = 0;
    for (uint32_t t = 0; t < trackCount; ++t) {
        RecordSpan block;
        if (!TakeBlock(record, size, &at, &block)) return QVXD_ERR_FRAME;
    }
    out->audio = RecordSpan{0, at};
    if ((videoFlags & QVXD_FLAG_ALPHA) && !TakePlane(record, size, &at, &out->alpha)) return QVXD_ERR_FRAME;
    if (!TakePlane(record, size, &at, &out->luma)) return QVXD_ERR_FRAME;
    if (videoFlags & QVXD_FLAG_GRAYSCALE) return at == size ? QVXD_OK : QVXD_ERR_FRAME;
    out->chroma = RecordSpan{at, size - at};
    return QVXD_OK;
}

RecordSpan AudioBlockOfTrack(const uint8_t *record, uint32_t t) {
    uint32_t at = 0;
    for (uint32_t u = 0; u < t; ++u) at += 4 + LoadLe32(record + at);
    return RecordSpan{at, 4 + LoadLe32(record + at)};
}
