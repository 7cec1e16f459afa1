#include "decoder/file/container_reader.h"

#include "quarvdec.h"

namespace {
// Bounds that keep the table and index sizes inside 32-bit byte counts.
constexpr uint32_t kMaxTracks = 0xFFFFFF;
constexpr uint32_t kMaxCapacity = 0x3FFFFFFE;

// What the decoder refuses in an index entry: records out of order, empty or
// off word boundaries. Records past the end only shorten the file.
constexpr uint32_t kRefusedIndexFaults =
    INDEX_BEFORE_DATA | INDEX_MISALIGNED | INDEX_FIRST_NOT_AT_DATA | INDEX_BEFORE_PREVIOUS | INDEX_SAME_AS_PREVIOUS;

bool ReadSourceAt(void *context, uint64_t offset, uint32_t count, void *out) {
    return ReadAt(*static_cast<const ByteSource *>(context), offset, count, out);
}

int StatusOf(ContainerStatus status) {
    switch (status) {
    case CONTAINER_OK: return QVXD_OK;
    case CONTAINER_NOT_QUARV: return QVXD_ERR_NOT_QUARV;
    case CONTAINER_UNKNOWN_REVISION: return QVXD_ERR_REVISION;
    case CONTAINER_FRAMES_OVER_CAPACITY: return QVXD_ERR_HEADER;
    case CONTAINER_CUT_MAGIC:
    case CONTAINER_CUT_HEADER:
    case CONTAINER_CUT_FIXED_PART:
    case CONTAINER_UNREADABLE: return QVXD_ERR_TRUNCATED;
    }
    return QVXD_ERR_TRUNCATED;
}

// The decoder keeps two reconstructions of every plane, and sizes its tables
// from the header: fields that could make it allocate absurdly are refused.
int CheckHeader(const ContainerHeader &h) {
    if (h.width == 0 || h.height == 0 || h.width > kMaxDecodeWidth) return QVXD_ERR_HEADER;
    if (uint64_t{(h.width + 7) & ~7u} * ((uint64_t{h.height} + 7) & ~uint64_t{7}) > kMaxDecodeLumaSamples)
        return QVXD_ERR_HEADER;
    if (h.rateNum == 0 || h.rateDen == 0) return QVXD_ERR_HEADER;
    if (h.frameCount > h.capacity) return QVXD_ERR_HEADER;
    if (h.trackCount > kMaxTracks || h.capacity > kMaxCapacity) return QVXD_ERR_HEADER;
    return QVXD_OK;
}

struct IndexReading {
    ContainerIndex *index;
    uint32_t faults;
};

// Entries below the frame count carry the key bit; the entry at the frame
// count is the end of the last record. A header rewritten while a frame was
// being compressed can carry that frame's key bit on the end entry, so the
// bit is dropped there rather than refused.
bool KeepIndexEntry(void *context, uint32_t entry, uint32_t offset, bool key, uint32_t faults) {
    auto *reading = static_cast<IndexReading *>(context);
    ContainerIndex *out = reading->index;
    if (entry < out->header.frameCount) out->key[entry] = key ? 1 : 0;
    out->recordStart[entry] = offset;
    reading->faults |= faults;
    return true;
}

uint32_t CountPresentFrames(const ContainerIndex &c) {
    uint32_t frames = c.header.frameCount;
    uint32_t present = 0;
    while (present < frames && c.recordStart[present + 1] <= c.fileSize) ++present;
    return present;
}
}  // namespace

int ReadContainer(const ByteSource &source, ContainerIndex *out) {
    *out = ContainerIndex{};
    out->fileSize = source.size;
    const ContainerBytes bytes{const_cast<ByteSource *>(&source), source.size, ReadSourceAt};
    int status = StatusOf(ReadContainerHeader(bytes, &out->header));
    if (status == QVXD_OK) status = CheckHeader(out->header);
    if (status == QVXD_OK) status = StatusOf(CheckContainerFixedPart(out->header, source.size));
    if (status != QVXD_OK) return status;
    out->frameDataOffset = FrameDataOffset(out->header.trackCount, out->header.capacity);
    out->tracks.resize(out->header.trackCount);
    status = StatusOf(ReadContainerTracks(bytes, out->header, out->tracks.data()));
    if (status != QVXD_OK) return status;
    out->recordStart.resize(size_t{out->header.frameCount} + 1);
    out->key.resize(out->header.frameCount);
    IndexReading reading{out, 0};
    status = StatusOf(WalkContainerIndex(bytes, out->header, KeepIndexEntry, &reading));
    if (status != QVXD_OK) return status;
    if (out->header.frameCount > 0 && (reading.faults & kRefusedIndexFaults)) return QVXD_ERR_INDEX;
    out->framesPresent = CountPresentFrames(*out);
    return QVXD_OK;
}
