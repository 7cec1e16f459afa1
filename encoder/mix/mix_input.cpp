#include "encoder/mix/mix_input.h"

namespace {
// What the mixer refuses in an index entry: a record that starts before the
// one in front of it, or before the records begin.
constexpr uint32_t kOutOfOrderFaults = INDEX_BEFORE_DATA | INDEX_BEFORE_PREVIOUS;

bool ReadStreamAt(void *context, uint64_t offset, uint32_t count, void *out) {
    const MixInput *in = static_cast<const MixInput *>(context);
    StreamSeek(in->stream, in->start + offset);
    return StreamRead(in->stream, out, count) == count;
}

ContainerBytes BytesOf(MixInput *in) { return ContainerBytes{in, in->bytes, ReadStreamAt}; }

struct IndexScan {
    MixInputFault fault;
    uint32_t previous;
    uint32_t largest;
};

bool ScanEntry(void *context, uint32_t entry, uint32_t offset, bool, uint32_t faults) {
    auto *scan = static_cast<IndexScan *>(context);
    if (faults & kOutOfOrderFaults)
        scan->fault = MIX_INPUT_BAD_INDEX;
    else if (faults & INDEX_RECORD_OVER_LARGEST)
        scan->fault = MIX_INPUT_RECORD_TOO_LARGE;
    else if (faults & INDEX_PAST_END)
        scan->fault = MIX_INPUT_TRUNCATED;
    if (scan->fault != MIX_INPUT_OK) return false;
    if (entry > 0 && offset - scan->previous > scan->largest) scan->largest = offset - scan->previous;
    scan->previous = offset;
    return true;
}

// What a mix would carry into its output. The file size and the largest
// frame it writes afresh, and bytes after the last record it leaves behind,
// so such faults of the input do no harm.
bool CarriedIntoTheMix(ContainerFindingKind kind) {
    return !IsContainerWarning(kind) && kind != FINDING_SIZE_FIELD && kind != FINDING_LARGEST_FRAME &&
           kind != FINDING_RECORDS_END;
}

bool KeepFirstError(void *context, const ContainerFinding &finding) {
    if (!CarriedIntoTheMix(finding.kind)) return true;
    *static_cast<ContainerFinding *>(context) = finding;
    return false;
}

// The entry as the file holds it, key bit included; faults are checked
// again record by record, since the file may change under the mix.
bool KeepIndexEntry(void *context, uint32_t entry, uint32_t offset, bool key, uint32_t) {
    static_cast<uint32_t *>(context)[entry] = offset | (key ? 1u : 0u);
    return true;
}
}  // namespace

MixInputFault ReadMixInputHeader(FileStream *stream, uint32_t startOffset, MixInput *in) {
    in->stream = stream;
    in->start = startOffset;
    in->largestRecord = 0;
    uint64_t fileBytes = StreamSize(stream);
    if (startOffset > 0 && startOffset >= fileBytes) return MIX_INPUT_OFFSET_PAST_END;
    in->bytes = fileBytes - startOffset;
    switch (ReadContainerHeader(BytesOf(in), &in->header)) {
    case CONTAINER_OK: break;
    case CONTAINER_CUT_HEADER:
    case CONTAINER_UNREADABLE: return MIX_INPUT_TRUNCATED;
    default: return MIX_INPUT_NOT_QUARV;
    }
    switch (CheckContainerFixedPart(in->header, in->bytes)) {
    case CONTAINER_OK: return MIX_INPUT_OK;
    case CONTAINER_FRAMES_OVER_CAPACITY: return MIX_INPUT_BAD_HEADER;
    default: return MIX_INPUT_TRUNCATED;
    }
}

MixInputFault ScanMixInputIndex(MixInput *in) {
    // Entries 0 .. frameCount bound the records; without frames, nothing.
    if (in->header.frameCount == 0) return MIX_INPUT_OK;
    IndexScan scan{MIX_INPUT_OK, 0, 0};
    if (WalkContainerIndex(BytesOf(in), in->header, ScanEntry, &scan) != CONTAINER_OK) return MIX_INPUT_TRUNCATED;
    if (scan.fault == MIX_INPUT_OK) in->largestRecord = scan.largest;
    return scan.fault;
}

MixInputFault CheckMixInputLayout(MixInput *in, ContainerFinding *first) {
    // A Quarv file at an offset may be followed by more of the larger file.
    ContainerEnd end = in->start == 0 ? CONTAINER_ENDS_FILE : CONTAINER_INSIDE_FILE;
    ContainerFinding none{};
    *first = none;
    first->offset = UINT64_MAX;
    if (CheckContainerLayout(BytesOf(in), in->header, end, KeepFirstError, first) != CONTAINER_OK)
        return MIX_INPUT_TRUNCATED;
    return first->offset == UINT64_MAX ? MIX_INPUT_OK : MIX_INPUT_BAD_LAYOUT;
}

bool ReadMixInputTables(const MixInput &in, TrackEntry *tracks, uint32_t *index) {
    ContainerBytes bytes = BytesOf(const_cast<MixInput *>(&in));
    return ReadContainerTracks(bytes, in.header, tracks) == CONTAINER_OK &&
           WalkContainerIndex(bytes, in.header, KeepIndexEntry, index) == CONTAINER_OK;
}

MixInputFault MixRecordSpan(const MixInput &in, const uint32_t *index, uint32_t frame, uint64_t *offset,
                            uint32_t *length) {
    uint64_t start = index[frame] & ~1u, end = index[frame + 1] & ~1u;
    if (start < FrameDataOffset(in.header.trackCount, in.header.capacity) || end < start) return MIX_INPUT_BAD_INDEX;
    if (end > in.bytes) return MIX_INPUT_TRUNCATED;
    if (end - start > in.largestRecord) return MIX_INPUT_RECORD_TOO_LARGE;
    *offset = in.start + start;
    *length = static_cast<uint32_t>(end - start);
    return MIX_INPUT_OK;
}

MixInputFault FindAudioBlocks(const uint8_t *record, uint32_t length, uint32_t trackCount, uint32_t *blockStart) {
    uint32_t at = 0;
    for (uint32_t t = 0; t < trackCount; ++t) {
        blockStart[t] = at;
        RecordSpan payload;
        if (!NextAudioBlock(record, length, &at, &payload)) return MIX_INPUT_BAD_AUDIO_BLOCK;
    }
    blockStart[trackCount] = at;
    return MIX_INPUT_OK;
}

MixInputFault CheckRecordPlanes(const uint8_t *record, uint32_t length, const ContainerHeader &header) {
    FrameRecordLayout layout;
    return SplitFrameRecord(record, length, header.trackCount, header.videoFlags, &layout) ? MIX_INPUT_OK
                                                                                           : MIX_INPUT_BAD_RECORD;
}
