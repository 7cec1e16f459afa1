// Reading the fixed part of a Quarv file: the magic, the header, the track
// table and the frame index. The reader reports what it finds in detail; the
// decoder and the mixer each decide which findings they refuse, and with what
// result, so the rules for reading bytes are written once while what each
// accepts stays its own.
#pragma once

#include <cstdint>

#include "format/container/container_format.h"
#include "format/container/track_table.h"

// Where the bytes come from: a file, a part of one (a video inside a larger
// file starts at an offset) or memory. Offsets count from the header.
struct ContainerBytes {
    void *context;
    uint64_t size;  // bytes from the header to the end
    // Delivers all of [offset, offset + count) or returns false.
    bool (*readAt)(void *context, uint64_t offset, uint32_t count, void *out);
};

enum ContainerStatus {
    CONTAINER_OK = 0,
    CONTAINER_NOT_QUARV,             // no "QVX" at the start
    CONTAINER_CUT_MAGIC,             // fewer than 4 bytes, all of them a magic's beginning
    CONTAINER_UNKNOWN_REVISION,      // "QVX" and a revision letter no reader knows
    CONTAINER_CUT_HEADER,            // the header runs past the end
    CONTAINER_FRAMES_OVER_CAPACITY,  // more frames than the index can hold
    CONTAINER_CUT_FIXED_PART,        // the track table or the index runs past the end
    CONTAINER_UNREADABLE,            // bytes inside the file could not be read
};

// Reads the magic and the header.
ContainerStatus ReadContainerHeader(const ContainerBytes &bytes, ContainerHeader *header);

// Whether the frame count fits the index and the track table and the whole
// index lie inside the file: what the reads below rely on.
ContainerStatus CheckContainerFixedPart(const ContainerHeader &header, uint64_t size);

// Reads the track table of a header CheckContainerFixedPart accepted into
// tracks (header.trackCount entries).
ContainerStatus ReadContainerTracks(const ContainerBytes &bytes, const ContainerHeader &header, TrackEntry *tracks);

// What may be wrong with one index entry; several can hold at once.
enum IndexEntryFault : uint32_t {
    INDEX_BEFORE_DATA = 1u << 0,          // points before the first record's place
    INDEX_MISALIGNED = 1u << 1,           // not on a word boundary
    INDEX_FIRST_NOT_AT_DATA = 1u << 2,    // entry 0 is not where the records begin
    INDEX_BEFORE_PREVIOUS = 1u << 3,      // a record of negative length
    INDEX_SAME_AS_PREVIOUS = 1u << 4,     // an empty record
    INDEX_RECORD_OVER_LARGEST = 1u << 5,  // a record longer than the header's largest frame
    INDEX_PAST_END = 1u << 6,             // the record ends beyond the end of the file
};

// Called for entries 0 .. frameCount in order (entry 0 alone when the file
// has no frames, where it bounds nothing) with the entry's offset (key bit removed), its key bit and its
// faults. Returning false ends the walk.
typedef bool (*IndexEntryVisit)(void *context, uint32_t entry, uint32_t offset, bool key, uint32_t faults);

// Walks the index of a header CheckContainerFixedPart accepted, a few thousand
// entries at a time, without allocating.
ContainerStatus WalkContainerIndex(const ContainerBytes &bytes, const ContainerHeader &header, IndexEntryVisit visit,
                                   void *context);
