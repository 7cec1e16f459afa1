#include "decoder/file/container_reader.h"

#include <cstring>

#include "quarvdec.h"

namespace {
constexpr uint32_t kMaxTracks = 0xFFFFFF;
constexpr uint32_t kMaxCapacity = 0x3FFFFFFE;

int CheckMagic(const ByteSource &source) {
    uint8_t magic[4] = {};
    if (!ReadAt(source, 0, 4, magic)) {
        // A few bytes that begin like a Quarv file are a truncated one.
        uint32_t present = static_cast<uint32_t>(source.size);
        bool prefix = present > 0 && ReadAt(source, 0, present, magic) && memcmp(magic, "QVX", present) == 0;
        return prefix ? QVXD_ERR_TRUNCATED : QVXD_ERR_NOT_QUARV;
    }
    if (memcmp(magic, "QVX", 3) != 0) return QVXD_ERR_NOT_QUARV;
    if (!IsKnownRevision(reinterpret_cast<const char *>(magic))) return QVXD_ERR_REVISION;
    return QVXD_OK;
}

int CheckHeader(const ContainerHeader &h) {
    if (h.width == 0 || h.height == 0 || h.width > kMaxDecodeWidth) return QVXD_ERR_HEADER;
    if (uint64_t{(h.width + 7) & ~7u} * ((uint64_t{h.height} + 7) & ~uint64_t{7}) > kMaxDecodeLumaSamples)
        return QVXD_ERR_HEADER;
    if (h.rateNum == 0 || h.rateDen == 0) return QVXD_ERR_HEADER;
    if (h.frameCount > h.capacity) return QVXD_ERR_HEADER;
    // Bounds that keep the table and index sizes inside 32-bit byte counts.
    if (h.trackCount > kMaxTracks || h.capacity > kMaxCapacity) return QVXD_ERR_HEADER;
    return QVXD_OK;
}

int ReadTracks(const ByteSource &source, ContainerIndex *out) {
    uint32_t count = out->header.trackCount;
    std::vector<uint8_t> table(TrackTableBytes(count));
    if (!ReadAt(source, kHeaderBytes, static_cast<uint32_t>(table.size()), table.data())) return QVXD_ERR_TRUNCATED;
    out->tracks.resize(count);
    ParseTrackTable(table.data(), count, out->tracks.data());
    return QVXD_OK;
}

// Entries below the frame count carry the key bit; the entry at the frame
// count is the end of the last record. A header rewritten while a frame was
// being compressed can carry that frame's key bit on the end entry, so the
// bit is dropped there rather than refused.
int ReadIndex(const ByteSource &source, ContainerIndex *out) {
    uint32_t frames = out->header.frameCount;
    std::vector<uint8_t> words(4 * (size_t{frames} + 1));
    if (!ReadAt(source, IndexOffset(out->header.trackCount), static_cast<uint32_t>(words.size()), words.data()))
        return QVXD_ERR_TRUNCATED;
    out->recordStart.resize(size_t{frames} + 1);
    out->key.resize(frames);
    for (uint32_t f = 0; f <= frames; ++f) {
        uint32_t entry = LoadLe32(&words[4 * size_t{f}]);
        if (f < frames) out->key[f] = entry & 1;
        out->recordStart[f] = entry & ~1u;
    }
    if (frames == 0) return QVXD_OK;
    for (uint32_t f = 0; f <= frames; ++f) {
        uint32_t start = out->recordStart[f];
        if (start < out->frameDataOffset || (start & 3) != 0) return QVXD_ERR_INDEX;
        if (f > 0 && start <= out->recordStart[f - 1]) return QVXD_ERR_INDEX;
    }
    if (out->recordStart[0] != out->frameDataOffset) return QVXD_ERR_INDEX;
    return QVXD_OK;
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
    int status = CheckMagic(source);
    if (status != QVXD_OK) return status;
    uint8_t header[kHeaderBytes];
    if (!ReadAt(source, 0, kHeaderBytes, header)) return QVXD_ERR_TRUNCATED;
    ParseHeader(header, &out->header);
    status = CheckHeader(out->header);
    if (status != QVXD_OK) return status;
    // The whole index is written when the file is created, so a file shorter
    // than its fixed part is truncated (and a huge capacity cannot make us
    // allocate more than the file holds).
    out->frameDataOffset = FrameDataOffset(out->header.trackCount, out->header.capacity);
    if (out->frameDataOffset > source.size) return QVXD_ERR_TRUNCATED;
    status = ReadTracks(source, out);
    if (status == QVXD_OK) status = ReadIndex(source, out);
    if (status != QVXD_OK) return status;
    out->framesPresent = CountPresentFrames(*out);
    return QVXD_OK;
}
