#include "synthetic_qvx.h"

#include "format/container/container_format.h"

namespace {
void Append(std::vector<uint8_t> &out, uint32_t word) {
    uint8_t bytes[4];
    StoreLe32(bytes, word);
    out.insert(out.end(), bytes, bytes + 4);
}

void AppendPlane(std::vector<uint8_t> &out, const std::vector<uint8_t> &payload, bool lengthWord) {
    if (lengthWord) Append(out, static_cast<uint32_t>(payload.size()) + 4);
    out.insert(out.end(), payload.begin(), payload.end());
}

std::vector<uint8_t> Record(const SyntheticClip &clip, const SyntheticFrame &frame,
                            const std::vector<std::vector<uint8_t>> &planes) {
    std::vector<uint8_t> out;
    for (size_t t = 0; t < clip.trackIds.size(); ++t) {
        const std::vector<uint32_t> *words = t < 1 ? &frame.audioWords : nullptr;
        uint32_t count = words ? static_cast<uint32_t>(words->size()) : 0;
        Append(out, 4 * count);
        for (uint32_t i = 0; i < count; ++i) Append(out, (*words)[i]);
    }
    if (clip.videoFlags & 0x100000u) AppendPlane(out, planes[3], true);
    AppendPlane(out, planes[0], true);
    if (!(clip.videoFlags & 0x20000u)) {
        AppendPlane(out, planes[1], false);
        AppendPlane(out, planes[2], false);
    }
    return out;
}
}  // namespace

std::vector<uint8_t> FakePlanePayload(uint8_t delta, uint32_t extraWords) {
    std::vector<uint8_t> payload(8 + 4 * extraWords, 0);
    StoreLe32(&payload[0], static_cast<uint32_t>(payload.size()));
    StoreLe32(&payload[4], delta);
    return payload;
}

size_t FakePlaneDecode(const PlaneDecodeCall &call) {
    if (call.bytes < 8) return 0;
    uint32_t length = LoadLe32(call.data);
    if (length < 8 || (length & 3) || length > call.bytes) return 0;
    uint32_t delta = LoadLe32(call.data + 4);
    if (delta > 255) return 0;
    size_t samples = size_t{call.width} * call.height;
    for (size_t i = 0; i < samples; ++i) call.output[i] = static_cast<uint8_t>(call.reference[i] + delta);
    return length;
}

std::vector<uint8_t> BuildQvx(const SyntheticClip &clip) {
    std::vector<std::vector<std::vector<uint8_t>>> payloads;
    for (const SyntheticFrame &f : clip.frames) {
        payloads.emplace_back();
        for (uint8_t delta : f.delta) payloads.back().push_back(FakePlanePayload(delta, delta % 3));
    }
    return BuildQvxWithPayloads(clip, payloads);
}

std::vector<uint8_t> BuildQvxWithPayloads(const SyntheticClip &clip,
                                          const std::vector<std::vector<std::vector<uint8_t>>> &payloads) {
    uint32_t tracks = static_cast<uint32_t>(clip.trackIds.size());
    uint32_t frames = static_cast<uint32_t>(clip.frames.size());
    uint32_t capacity = clip.capacity ? clip.capacity : frames;
    std::vector<std::vector<uint8_t>> records;
    for (size_t f = 0; f < clip.frames.size(); ++f) records.push_back(Record(clip, clip.frames[f], payloads[f]));
    uint32_t offset = static_cast<uint32_t>(FrameDataOffset(tracks, capacity));
    std::vector<uint32_t> index(capacity + 1, 0);
    uint32_t largest = 0;
    for (uint32_t f = 0; f < frames; ++f) {
        index[f] = offset | (clip.frames[f].key ? 1 : 0);
        offset += static_cast<uint32_t>(records[f].size());
        if (records[f].size() > largest) largest = static_cast<uint32_t>(records[f].size());
    }
    index[frames] = offset;
    ContainerHeader h{{'Q', 'V', 'X', clip.revision}, offset - 8, frames, largest, capacity, clip.width,
                      clip.height, clip.rateNum, clip.rateDen, clip.videoFlags, tracks};
    std::vector<uint8_t> out(kHeaderBytes);
    SerializeHeader(h, out.data());
    for (uint32_t t = 0; t < tracks; ++t) Append(out, 4096 * (t + 1));
    for (uint32_t t = 0; t < tracks; ++t) Append(out, 22050 | 0x50000000u);
    for (uint32_t t = 0; t < tracks; ++t) Append(out, clip.trackIds[t]);
    for (uint32_t word : index) Append(out, word);
    for (const auto &r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

SyntheticClip SmallClip(uint32_t videoFlags) {
    SyntheticClip clip;
    clip.width = 21;
    clip.height = 11;
    clip.videoFlags = videoFlags;
    clip.trackIds = {7, 9};
    clip.frames = {
        {true, {16, 128, 128, 255}, {2000, 0x11111111, 0x22222222}},
        {false, {1, 2, 3, 4}, {}},
        {false, {5, 6, 7, 8}, {300, 0x33333333}},
        {true, {100, 110, 120, 130}, {}},
        {false, {250, 251, 252, 253}, {4}},
    };
    return clip;
}
