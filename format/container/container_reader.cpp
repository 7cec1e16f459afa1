/*
 * Reads a Quarv file's fixed part through a readAt callback, in stack chunks of 1024 words, so no
 * count in a header makes it allocate. Callers go through ReadContainerHeader, then
 * CheckContainerFixedPart, and only then ReadContainerTracks or WalkContainerIndex, whose reads
 * rely on the fixed part lying inside the file. The index walk grades each entry with EntryFaults
 * against the previous entry's offset and leaves the visitor to decide what to refuse.
 */
#include "format/container/container_reader.h"

#include <cstring>

namespace {
constexpr uint32_t kIndexChunkEntries = 1024;

ContainerStatus ReadMagic(const ContainerBytes &bytes) {
    uint8_t magic[4] = {};
    // With 1 to 3 bytes, those present are compared with "QVX": "QV" gives a cut magic, while "QA"
    // or no bytes at all give not a Quarv file.
    if (bytes.size < 4) {
        // A few bytes that begin like a Quarv file are a cut one.
        uint32_t present = static_cast<uint32_t>(bytes.size);
        bool prefix =
            present > 0 && bytes.readAt(bytes.context, 0, present, magic) && memcmp(magic, "QVX", present) == 0;
        return prefix ? CONTAINER_CUT_MAGIC : CONTAINER_NOT_QUARV;
    }
    if (!bytes.readAt(bytes.context, 0, 4, magic)) return CONTAINER_UNREADABLE;
    if (memcmp(magic, "QVX", 3) != 0) return CONTAINER_NOT_QUARV;
    if (!IsKnownRevision(reinterpret_cast<const char *>(magic))) return CONTAINER_UNKNOWN_REVISION;
    return CONTAINER_OK;
}

// For example, 2 tracks and a capacity of 100 put the first record at 44 + 24 + 404 = 472, where
// entry 0 must point.
uint32_t EntryFaults(const ContainerHeader &header, uint64_t size, uint32_t entry, uint32_t offset, uint32_t previous) {
    const uint64_t dataOffset = FrameDataOffset(header.trackCount, header.capacity);
    uint32_t faults = 0;
    if (offset < dataOffset) faults |= INDEX_BEFORE_DATA;
    if ((offset & 3) != 0) faults |= INDEX_MISALIGNED;
    if (entry == 0 && offset != dataOffset) faults |= INDEX_FIRST_NOT_AT_DATA;
    if (entry > 0 && offset < previous) faults |= INDEX_BEFORE_PREVIOUS;
    if (entry > 0 && offset == previous) faults |= INDEX_SAME_AS_PREVIOUS;
    // Tested only when offset exceeds previous, so the subtraction cannot wrap.
    if (entry > 0 && offset > previous && offset - previous > header.largestFrame) faults |= INDEX_RECORD_OVER_LARGEST;
    // An offset equal to the size is allowed: the last record may end exactly at the file's end.
    if (offset > size) faults |= INDEX_PAST_END;
    return faults;
}
}  // namespace

ContainerStatus ReadContainerHeader(const ContainerBytes &bytes, ContainerHeader *header) {
    *header = ContainerHeader{};
    ContainerStatus status = ReadMagic(bytes);
    if (status != CONTAINER_OK) return status;
    uint8_t fields[kHeaderBytes];
    // The magic already fits, so a size of 4 to 43 bytes means a cut header.
    if (bytes.size < kHeaderBytes) return CONTAINER_CUT_HEADER;
    if (!bytes.readAt(bytes.context, 0, kHeaderBytes, fields)) return CONTAINER_UNREADABLE;
    ParseHeader(fields, header);
    return CONTAINER_OK;
}

ContainerStatus CheckContainerFixedPart(const ContainerHeader &header, uint64_t size) {
    if (header.frameCount > header.capacity) return CONTAINER_FRAMES_OVER_CAPACITY;
    // The whole index is written when the file is created, so a file shorter
    // than its fixed part is cut (and a huge capacity cannot make a reader
    // allocate more than the file holds).
    if (FrameDataOffset(header.trackCount, header.capacity) > size) return CONTAINER_CUT_FIXED_PART;
    return CONTAINER_OK;
}

ContainerStatus ReadContainerTracks(const ContainerBytes &bytes, const ContainerHeader &header, TrackEntry *tracks) {
    uint8_t chunk[4 * kIndexChunkEntries];
    // Three words per track, read one array slice at a time.
    for (uint32_t array = 0; array < kTrackTableArrays; ++array) {
        for (uint32_t first = 0; first < header.trackCount; first += kIndexChunkEntries) {
            uint32_t count =
                header.trackCount - first < kIndexChunkEntries ? header.trackCount - first : kIndexChunkEntries;
            // Array a of the table starts a * trackCount words after the header.
            uint64_t at = kHeaderBytes + 4 * (uint64_t{array} * header.trackCount + first);
            if (!bytes.readAt(bytes.context, at, 4 * count, chunk)) return CONTAINER_UNREADABLE;
            for (uint32_t t = 0; t < count; ++t) {
                uint32_t word = LoadLe32(chunk + 4 * t);
                TrackEntry &track = tracks[first + t];
                if (array == 0)
                    track.maxPacketPcmBytes = word;
                else if (array == 1)
                    track.rateAndFlags = word;
                else
                    track.trackId = word;
            }
        }
    }
    return CONTAINER_OK;
}

ContainerStatus WalkContainerIndex(const ContainerBytes &bytes, const ContainerHeader &header, IndexEntryVisit visit,
                                   void *context) {
    uint8_t chunk[4 * kIndexChunkEntries];
    // Computed in 64 bits, so a frame count of 0xFFFFFFFF gives 2^32 entries rather than wrapping
    // to 0.
    const uint64_t entries = uint64_t{header.frameCount} + 1;
    uint32_t previous = 0;
    for (uint64_t first = 0; first < entries; first += kIndexChunkEntries) {
        uint32_t count =
            static_cast<uint32_t>(entries - first < kIndexChunkEntries ? entries - first : kIndexChunkEntries);
        if (!bytes.readAt(bytes.context, IndexOffset(header.trackCount) + 4 * first, 4 * count, chunk))
            return CONTAINER_UNREADABLE;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t entry = static_cast<uint32_t>(first + i);
            uint32_t word = LoadLe32(chunk + 4 * i);
            // Bit 0 of an entry is the key bit; bit 1 is left in the offset, where EntryFaults
            // reports it as misaligned.
            uint32_t offset = word & ~1u;
            if (!visit(context, entry, offset, (word & 1) != 0,
                       EntryFaults(header, bytes.size, entry, offset, previous)))
                return CONTAINER_OK;
            // The next entry is graded against this offset even when this one had faults.
            previous = offset;
        }
    }
    return CONTAINER_OK;
}
