/*
 * Builds, serialises and parses small synthetic QVX files for tests. MakeTestQvx fills a TestQvx
 * from a seeded generator, BuildQvx lays it out as bytes, and ParseQvx splits bytes back into
 * header words, track entries, the frame index and per-frame audio and video blocks. PutWordAt
 * lets a test overwrite one word of a built file. All words are written low byte first.
 */
#include "synthetic_qvx.h"

#include <algorithm>
#include <random>

#include "support/temp_dir.h"

namespace {
void AppendWord(std::vector<uint8_t> &out, uint32_t word) {
    // Writes the word little-endian, low byte first, the order PutWordAt also uses.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

std::vector<uint8_t> RandomBytes(std::mt19937 &rng, size_t count) {
    std::vector<uint8_t> bytes(count);
    for (uint8_t &b : bytes) b = static_cast<uint8_t>(rng());
    return bytes;
}
}  // namespace

// Overwrites four bytes in place without growing the vector, so offset + 4 must not exceed
// bytes.size().
void PutWordAt(std::vector<uint8_t> &bytes, size_t offset, uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(word >> (8 * i));
}

TestQvx MakeTestQvx(uint32_t frames, const std::vector<uint32_t> &trackIds, uint32_t seed) {
    std::mt19937 rng(seed);
    TestQvx q;
    q.capacity = frames;
    // Every track starts with largestPcm 0, raised below to the largest packet word it receives.
    for (uint32_t id : trackIds) q.tracks.push_back(TestTrack{0, 22050 | 0x70000000u, id});
    for (uint32_t f = 0; f < frames; ++f) {
        TestFrame frame;
        frame.key = f % 5 == 0;
        for (TestTrack &t : q.tracks) {
            std::vector<uint8_t> packet;
            // Every third frame (f % 3 == 2) gives each track an empty packet. Otherwise a packet
            // is a word in 1000..8999 followed by 4 to 160 random bytes in multiples of 4.
            if (f % 3 != 2) {
                uint32_t pcm = 1000 + rng() % 8000;
                t.largestPcm = std::max(t.largestPcm, pcm);
                AppendWord(packet, pcm);
                std::vector<uint8_t> coded = RandomBytes(rng, 4 * (1 + rng() % 40));
                packet.insert(packet.end(), coded.begin(), coded.end());
            }
            frame.audio.push_back(packet);
        }
        // The video starts with the word luma + 4, then luma + chroma random bytes. Both sizes are
        // multiples of 4 (luma 4..800, chroma 0..396), so each record stays word-aligned.
        uint32_t luma = 4 * (1 + rng() % 200), chroma = 4 * (rng() % 100);
        AppendWord(frame.video, luma + 4);
        std::vector<uint8_t> planes = RandomBytes(rng, luma + chroma);
        frame.video.insert(frame.video.end(), planes.begin(), planes.end());
        q.frames.push_back(frame);
    }
    return q;
}

std::vector<uint8_t> BuildQvx(const TestQvx &q) {
    uint32_t tracks = static_cast<uint32_t>(q.tracks.size()), frames = static_cast<uint32_t>(q.frames.size());
    // Capacity is at least the frame count; index slots past frames + 1 remain zero.
    uint32_t capacity = std::max(q.capacity, frames);
    std::vector<uint8_t> records;
    std::vector<uint32_t> index(capacity + 1, 0);
    // The header is 4 magic bytes plus 10 words (44 bytes), then three words per track and
    // capacity + 1 index words; with one track and capacity 2 the records start at 44 + 12 + 12 =
    // 68.
    uint32_t dataOffset = 44 + 12 * tracks + 4 * (capacity + 1), largest = 0;
    for (uint32_t f = 0; f < frames; ++f) {
        uint32_t start = dataOffset + static_cast<uint32_t>(records.size());
        for (const std::vector<uint8_t> &packet : q.frames[f].audio) {
            AppendWord(records, static_cast<uint32_t>(packet.size()));
            records.insert(records.end(), packet.begin(), packet.end());
        }
        records.insert(records.end(), q.frames[f].video.begin(), q.frames[f].video.end());
        uint32_t end = dataOffset + static_cast<uint32_t>(records.size());
        // For frames from MakeTestQvx every start is a multiple of 4, so bit 0 is free to carry
        // the key flag. The end written to index[f + 1] is overwritten by the next frame's start,
        // which holds the same offset with that frame's flag.
        index[f] = start | (q.frames[f].key ? 1 : 0);
        index[f + 1] = end;
        largest = std::max(largest, end - start);
    }
    std::vector<uint8_t> out = {'Q', 'V', 'X', static_cast<uint8_t>(q.revision)};
    uint32_t size = dataOffset + static_cast<uint32_t>(records.size());
    // The first word is the whole file size less 8, so one frame of 100 record bytes with the
    // 68-byte layout above stores 160.
    for (uint32_t w : {size - 8, frames, largest, capacity, q.width, q.height, q.rateNum, q.rateDen, q.flags, tracks})
        AppendWord(out, w);
    // Track fields are stored as three parallel arrays: all largest PCM words, then all rate
    // words, then all ids.
    for (const TestTrack &t : q.tracks) AppendWord(out, t.largestPcm);
    for (const TestTrack &t : q.tracks) AppendWord(out, t.rateAndFlags);
    for (const TestTrack &t : q.tracks) AppendWord(out, t.id);
    for (uint32_t w : index) AppendWord(out, w);
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

ParsedQvx ParseQvx(const std::vector<uint8_t> &file) {
    ParsedQvx p;
    // Under 44 bytes there is no full header, and the result keeps its default-constructed
    // contents.
    if (file.size() < 44) return p;
    p.magic.assign(file.begin(), file.begin() + 4);
    for (int i = 0; i < 10; ++i) p.words[i] = WordAt(file, 4 + 4 * i);
    uint32_t tracks = p.words[H_TRACKS], frames = p.words[H_FRAMES];
    for (uint32_t t = 0; t < tracks; ++t)
        p.tracks.push_back(TestTrack{WordAt(file, 44 + 4 * t), WordAt(file, 44 + 4 * (tracks + t)),
                                     WordAt(file, 44 + 4 * (2 * tracks + t))});
    size_t indexAt = 44 + 12 * size_t{tracks};
    for (uint32_t f = 0; f <= p.words[H_CAPACITY]; ++f) p.index.push_back(WordAt(file, indexAt + 4 * f));
    for (uint32_t f = 0; f < frames; ++f) {
        // Bit 0 of each index entry is the key flag and is masked off to get byte offsets.
        size_t at = p.index[f] & ~1u, end = p.index[f + 1] & ~1u;
        std::vector<std::vector<uint8_t>> blocks;
        for (uint32_t t = 0; t < tracks; ++t) {
            // Each audio block keeps its leading length word, so a packet of n bytes yields a
            // block of n + 4 bytes and an empty packet a 4-byte block; the bytes left up to the
            // frame's end form the video.
            size_t length = 4 + WordAt(file, at);
            blocks.emplace_back(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + length));
            at += length;
        }
        p.audio.push_back(blocks);
        p.video.emplace_back(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(end));
    }
    return p;
}
