#include "encoder/driver/header_writer.h"

#include <cstring>

#include "encoder/driver/stream_lock.h"
#include "format/container/container_format.h"
#include "format/container/track_table.h"

namespace {
ContainerHeader HeaderOf(const EncoderInstance *e) {
    ContainerHeader h{};
    memcpy(h.magic, kQuarvMagic, 4);
    h.capacity = e->status.totalFrames;
    h.width = e->status.width;
    h.height = e->status.height;
    h.rateNum = e->status.rateNum;
    h.rateDen = e->status.rateDen;
    h.videoFlags = (e->scalingMode & 15) << kVideoScalingShift | e->status.formatFlags;
    h.trackCount = e->trackCount;
    return h;
}

void WriteTrackTable(EncoderInstance *e) {
    for (uint32_t array = 0; array < kTrackTableArrays; ++array)
        for (uint32_t t = 0; t < e->trackCount; ++t)
            StreamWriteWord(e->stream, TrackTableWord(TrackEntryOf(e->tracks[t]), array));
}

// While a frame is being compressed its entry already holds its start and
// key bit; in the file that entry is the end of the last record, which never
// carries the key bit.
void WriteIndex(EncoderInstance *e) {
    uint32_t entries = e->status.totalFrames + 1;
    uint32_t end = e->status.framesWritten;
    for (uint32_t i = 0; i < entries; ++i)
        StreamWriteWord(e->stream, i == end ? e->frameIndex[i] & ~1u : e->frameIndex[i]);
}
}  // namespace

void WriteProvisionalHeader(EncoderInstance *e) {
    AcquireStreamUser(e);
    uint8_t header[kHeaderBytes];
    SerializeHeader(HeaderOf(e), header);
    StreamWrite(e->stream, header, kHeaderBytes);
    WriteTrackTable(e);
    WriteIndex(e);
    ReleaseStreamUser(e);
}

bool RewriteHeader(EncoderInstance *e) {
    if (!AcquireStreamRewrite(e, kRewriteTimeoutMs)) return false;
    uint64_t size = StreamSize(e->stream);
    uint64_t resume = StreamPosition(e->stream);
    // The index goes to the file before the header counts the frames it
    // describes: a process killed between the two leaves the old count over
    // an index that covers it, never a count beyond the index.
    StreamSeek(e->stream, kHeaderBytes);
    WriteTrackTable(e);
    WriteIndex(e);
    StreamSeek(e->stream, 4);
    StreamWriteWord(e->stream, static_cast<uint32_t>(size - 8));
    StreamWriteWord(e->stream, e->status.framesWritten);
    StreamWriteWord(e->stream, e->largestFrame);
    StreamSeek(e->stream, resume);
    ReleaseStreamRewrite(e);
    return true;
}
