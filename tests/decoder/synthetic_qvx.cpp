/*
 * Assembles Quarv test files. Each frame's record holds one audio block per track, then its plane
 * payloads. BuildQvxWithPayloads passes the header fields, track entries and records to
 * BuildQuarvFile. BuildQvx fills the planes with test-format payloads, which FakePlaneDecode reads
 * back by adding each payload's delta to the reference.
 */
#include "synthetic_qvx.h"

#include "format/container/container_format.h"
#include "support/quarv_file_builder.h"

namespace {
std::vector<uint8_t> Record(const SyntheticClip &clip, const SyntheticFrame &frame,
                            const std::vector<std::vector<uint8_t>> &planes) {
    std::vector<uint8_t> out;
    for (size_t t = 0; t < clip.trackIds.size(); ++t) {
        std::vector<uint8_t> payload;
        // Only the first track carries the frame's audio words; every other track gets an empty
        // block.
        if (t < 1)
            for (uint32_t word : frame.audioWords) AppendWord(&payload, word);
        AppendAudioBlock(&out, payload);
    }
    // Alpha comes before luma, and both carry a length. Cr and Cb follow bare, and grayscale clips
    // leave them out.
    if (clip.videoFlags & kVideoAlpha) AppendPlaneWithLength(&out, planes[3]);
    AppendPlaneWithLength(&out, planes[0]);
    if (!(clip.videoFlags & kVideoGrayscale)) {
        out.insert(out.end(), planes[1].begin(), planes[1].end());
        out.insert(out.end(), planes[2].begin(), planes[2].end());
    }
    return out;
}
}  // namespace

// Zero words pad the payload after its two header words: delta 5 with 2 extra words gives 16 bytes
// and word 0 = 16.
std::vector<uint8_t> FakePlanePayload(uint8_t delta, uint32_t extraWords) {
    std::vector<uint8_t> payload(8 + 4 * extraWords, 0);
    StoreLe32(&payload[0], static_cast<uint32_t>(payload.size()));
    StoreLe32(&payload[4], delta);
    return payload;
}

size_t FakePlaneDecode(const PlaneDecodeCall &call) {
    // A return of 0 rejects the payload; otherwise the return is the number of bytes consumed.
    if (call.bytes < 8) return 0;
    uint32_t length = LoadLe32(call.data);
    if (length < 8 || (length & 3) || length > call.bytes) return 0;
    uint32_t delta = LoadLe32(call.data + 4);
    if (delta > 255) return 0;
    size_t samples = size_t{call.width} * call.height;
    // Sums wrap modulo 256: a reference of 250 with delta 10 gives 4.
    for (size_t i = 0; i < samples; ++i) call.output[i] = static_cast<uint8_t>(call.reference[i] + delta);
    return length;
}

std::vector<uint8_t> BuildQvx(const SyntheticClip &clip) {
    std::vector<std::vector<std::vector<uint8_t>>> payloads;
    for (const SyntheticFrame &f : clip.frames) {
        payloads.emplace_back();
        // delta % 3 varies the payload size: delta 16 adds one word, making 12 bytes.
        for (uint8_t delta : f.delta) payloads.back().push_back(FakePlanePayload(delta, delta % 3));
    }
    return BuildQvxWithPayloads(clip, payloads);
}

std::vector<uint8_t> BuildQvxWithPayloads(const SyntheticClip &clip,
                                          const std::vector<std::vector<std::vector<uint8_t>>> &payloads) {
    QuarvFileParts parts;
    parts.revision = clip.revision;
    parts.width = clip.width;
    parts.height = clip.height;
    parts.rateNum = clip.rateNum;
    parts.rateDen = clip.rateDen;
    parts.videoFlags = clip.videoFlags;
    parts.capacity = clip.capacity;
    for (uint32_t t = 0; t < clip.trackIds.size(); ++t)
        parts.tracks.push_back(TrackEntry{4096 * (t + 1), 22050 | 0x50000000u, clip.trackIds[t]});
    // payloads[f] must exist for every frame, holding each plane kind that Record indexes under
    // the clip's flags.
    for (size_t f = 0; f < clip.frames.size(); ++f)
        parts.records.push_back(TestRecord{Record(clip, clip.frames[f], payloads[f]), clip.frames[f].key});
    return BuildQuarvFile(parts);
}

SyntheticClip SmallClip(uint32_t videoFlags) {
    SyntheticClip clip;
    clip.width = 21;
    clip.height = 11;
    clip.videoFlags = videoFlags;
    clip.trackIds = {7, 9};
    // Key frames are 0 and 3; only frames 0, 2 and 4 carry audio words.
    clip.frames = {
        {true, {16, 128, 128, 255}, {2000, 0x11111111, 0x22222222}},
        {false, {1, 2, 3, 4}, {}},
        {false, {5, 6, 7, 8}, {300, 0x33333333}},
        {true, {100, 110, 120, 130}, {}},
        {false, {250, 251, 252, 253}, {4}},
    };
    return clip;
}
