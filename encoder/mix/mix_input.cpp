#include "encoder/mix/mix_input.h"

namespace {
constexpr uint32_t kIndexChunkWords = 1024;

uint64_t IndexStart(const ContainerHeader &h) { return kHeaderBytes + 12 * uint64_t{h.trackCount}; }

uint32_t WordOf(const uint8_t *bytes) { return LoadLe32(bytes); }
}  // namespace

uint64_t MixFrameDataOffset(const ContainerHeader &h) { return IndexStart(h) + 4 * (uint64_t{h.capacity} + 1); }

MixInputFault ReadMixInputHeader(FileStream *stream, uint32_t startOffset, MixInput *in) {
    in->stream = stream;
    in->start = startOffset;
    in->largestRecord = 0;
    uint64_t fileBytes = StreamSize(stream);
    if (startOffset > 0 && startOffset >= fileBytes) return MIX_INPUT_OFFSET_PAST_END;
    in->bytes = fileBytes - startOffset;
    uint8_t bytes[kHeaderBytes] = {};
    StreamSeek(stream, startOffset);
    uint32_t got = StreamRead(stream, bytes, kHeaderBytes);
    ParseHeader(bytes, &in->header);
    if (got < 4 || !IsKnownRevision(in->header.magic)) return MIX_INPUT_NOT_QUARV;
    if (got < kHeaderBytes) return MIX_INPUT_TRUNCATED;
    if (in->header.frameCount > in->header.capacity) return MIX_INPUT_BAD_HEADER;
    if (MixFrameDataOffset(in->header) > in->bytes) return MIX_INPUT_TRUNCATED;
    return MIX_INPUT_OK;
}

MixInputFault ScanMixInputIndex(MixInput *in) {
    const ContainerHeader &h = in->header;
    StreamSeek(in->stream, in->start + IndexStart(h));
    uint8_t chunk[4 * kIndexChunkWords];
    uint64_t previous = MixFrameDataOffset(h);
    uint32_t largest = 0;
    // Entries 0 .. frameCount bound the records; later ones are unused.
    uint64_t entries = h.frameCount ? uint64_t{h.frameCount} + 1 : 0;
    for (uint64_t read = 0; read < entries;) {
        uint32_t words = static_cast<uint32_t>(entries - read < kIndexChunkWords ? entries - read : kIndexChunkWords);
        if (StreamRead(in->stream, chunk, 4 * words) != 4 * words) return MIX_INPUT_TRUNCATED;
        for (uint32_t i = 0; i < words; ++i, ++read) {
            uint64_t offset = WordOf(chunk + 4 * i) & ~1u;
            if (offset < previous) return MIX_INPUT_BAD_INDEX;
            if (read > 0) {
                uint64_t length = offset - previous;
                if (length > h.largestFrame) return MIX_INPUT_RECORD_TOO_LARGE;
                if (length > largest) largest = static_cast<uint32_t>(length);
            }
            if (offset > in->bytes) return MIX_INPUT_TRUNCATED;
            previous = offset;
        }
    }
    in->largestRecord = largest;
    return MIX_INPUT_OK;
}

bool ReadMixInputTables(const MixInput &in, uint32_t *largestPcm, uint32_t *rateAndFlags, uint32_t *ids,
                        uint32_t *index) {
    const ContainerHeader &h = in.header;
    StreamSeek(in.stream, in.start + kHeaderBytes);
    uint32_t *arrays[3] = {largestPcm, rateAndFlags, ids};
    bool complete = true;
    for (uint32_t *words : arrays) {
        uint32_t bytes = 4 * h.trackCount;  // the header check bounded it by the file
        complete = complete && StreamRead(in.stream, words, bytes) == bytes;
    }
    uint32_t indexBytes = 4 * (h.capacity + 1);
    complete = complete && StreamRead(in.stream, index, indexBytes) == indexBytes;
    if (!complete) return false;
    // The words were read in file order; make them numbers on any host.
    for (uint32_t *words : arrays)
        for (uint32_t t = 0; t < h.trackCount; ++t) words[t] = WordOf(reinterpret_cast<uint8_t *>(&words[t]));
    for (uint32_t f = 0; f <= h.capacity; ++f) index[f] = WordOf(reinterpret_cast<uint8_t *>(&index[f]));
    return true;
}

MixInputFault MixRecordSpan(const MixInput &in, const uint32_t *index, uint32_t frame, uint64_t *offset,
                            uint32_t *length) {
    uint64_t start = index[frame] & ~1u, end = index[frame + 1] & ~1u;
    if (start < MixFrameDataOffset(in.header) || end < start) return MIX_INPUT_BAD_INDEX;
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
        if (length - at < 4) return MIX_INPUT_BAD_AUDIO_BLOCK;
        uint32_t follow = WordOf(record + at);
        // A block of odd words would shift the records after a removed track
        // off word boundaries (and onto the index's key bit).
        if (follow % 4 != 0 || follow > length - at - 4) return MIX_INPUT_BAD_AUDIO_BLOCK;
        at += 4 + follow;
    }
    blockStart[trackCount] = at;
    return MIX_INPUT_OK;
}
