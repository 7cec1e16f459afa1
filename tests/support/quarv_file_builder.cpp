/*
 * Lays out Quarv file bytes from their parts. After the header come the track table, an index of
 * capacity + 1 words, and the records back to back. Each index entry is its record's offset with
 * the low bit set for key frames. The header's size, frame count, largest record and capacity are
 * worked out from the records.
 */
#include "support/quarv_file_builder.h"

#include <cstddef>

#include "format/container/container_format.h"

void AppendWord(std::vector<uint8_t> *record, uint32_t word) {
    uint8_t bytes[4];
    StoreLe32(bytes, word);
    record->insert(record->end(), bytes, bytes + 4);
}

void AppendAudioBlock(std::vector<uint8_t> *record, const std::vector<uint8_t> &payload) {
    AppendWord(record, static_cast<uint32_t>(payload.size()));
    record->insert(record->end(), payload.begin(), payload.end());
}

// Unlike an audio block's word, this length counts itself: a 100-byte plane gets the word 104.
void AppendPlaneWithLength(std::vector<uint8_t> *record, const std::vector<uint8_t> &plane) {
    AppendWord(record, static_cast<uint32_t>(plane.size()) + 4);
    record->insert(record->end(), plane.begin(), plane.end());
}

std::vector<uint8_t> BuildQuarvFile(const QuarvFileParts &parts) {
    const uint32_t tracks = static_cast<uint32_t>(parts.tracks.size());
    const uint32_t frames = static_cast<uint32_t>(parts.records.size());
    // The capacity is raised to the frame count when it is lower.
    const uint32_t capacity = parts.capacity > frames ? parts.capacity : frames;
    uint32_t offset = static_cast<uint32_t>(FrameDataOffset(tracks, capacity));
    // Entry frames holds the end offset; entries past it stay zero.
    std::vector<uint32_t> index(size_t{capacity} + 1, 0);
    uint32_t largest = 0;
    for (uint32_t f = 0; f < frames; ++f) {
        const uint32_t size = static_cast<uint32_t>(parts.records[f].bytes.size());
        index[f] = offset | (parts.records[f].key ? 1u : 0u);
        offset += size;
        if (size > largest) largest = size;
    }
    index[frames] = offset;
    // The size field is the whole length less 8, the magic and this word.
    const ContainerHeader h{{'Q', 'V', 'X', parts.revision},
                            offset - 8,
                            frames,
                            largest,
                            capacity,
                            parts.width,
                            parts.height,
                            parts.rateNum,
                            parts.rateDen,
                            parts.videoFlags,
                            tracks};
    std::vector<uint8_t> out(kHeaderBytes);
    SerializeHeader(h, out.data());
    // The table is written array by array, each array holding one word of every track.
    for (uint32_t array = 0; array < kTrackTableArrays; ++array)
        for (const TrackEntry &track : parts.tracks) AppendWord(&out, TrackTableWord(track, array));
    for (uint32_t word : index) AppendWord(&out, word);
    for (const TestRecord &record : parts.records) out.insert(out.end(), record.bytes.begin(), record.bytes.end());
    return out;
}
