/*
 * Makes and takes apart Quarv files for the mixer's tests. MakeTestQvx fills a TestQvx with seeded
 * random packets and planes. BuildQvx turns it into file bytes through BuildQuarvFile: each record
 * holds the frame's audio blocks in track order, then its video bytes. ParseQvx splits such a file
 * again using only the header counts, track table and index.
 */
#include "support/opaque_qvx.h"

#include <algorithm>
#include <random>

#include "support/quarv_file_builder.h"
#include "support/temp_dir.h"

namespace {
std::vector<uint8_t> RandomBytes(std::mt19937 &rng, size_t count) {
    std::vector<uint8_t> bytes(count);
    for (uint8_t &b : bytes) b = static_cast<uint8_t>(rng());
    return bytes;
}
}  // namespace

// Stores word little-endian at offset; the four bytes from offset on must already exist.
void PutWordAt(std::vector<uint8_t> &bytes, size_t offset, uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(word >> (8 * i));
}

TestQvx MakeTestQvx(uint32_t frames, const std::vector<uint32_t> &trackIds, uint32_t seed) {
    std::mt19937 rng(seed);
    TestQvx q;
    q.capacity = frames;
    // Every track starts with largestPcm 0 and a rate word of 22050 with the bits 0x70000000 set.
    for (uint32_t id : trackIds) q.tracks.push_back(TestTrack{0, 22050 | 0x70000000u, id});
    for (uint32_t f = 0; f < frames; ++f) {
        TestFrame frame;
        // Frames 0, 5, 10 and so on are key frames.
        frame.key = f % 5 == 0;
        for (TestTrack &t : q.tracks) {
            std::vector<uint8_t> packet;
            // Frames 2, 5, 8 and so on give every track an empty packet, which BuildQvx writes as
            // a single zero length word.
            if (f % 3 != 2) {
                // The leading word is drawn from 1000 to 8999 and raises the track's largestPcm.
                // Then come 4 to 160 random bytes, always a multiple of 4.
                uint32_t pcm = 1000 + rng() % 8000;
                t.largestPcm = std::max(t.largestPcm, pcm);
                AppendWord(&packet, pcm);
                std::vector<uint8_t> coded = RandomBytes(rng, 4 * (1 + rng() % 40));
                packet.insert(packet.end(), coded.begin(), coded.end());
            }
            frame.audio.push_back(packet);
        }
        // The luma plane is 4 to 800 bytes and the chroma part 0 to 396, both multiples of 4. The
        // length word adds 4 to count itself.
        uint32_t luma = 4 * (1 + rng() % 200), chroma = 4 * (rng() % 100);
        AppendWord(&frame.video, luma + 4);
        std::vector<uint8_t> planes = RandomBytes(rng, luma + chroma);
        frame.video.insert(frame.video.end(), planes.begin(), planes.end());
        q.frames.push_back(frame);
    }
    return q;
}

std::vector<uint8_t> BuildQvx(const TestQvx &q) {
    QuarvFileParts parts;
    parts.revision = q.revision;
    parts.width = q.width;
    parts.height = q.height;
    parts.rateNum = q.rateNum;
    parts.rateDen = q.rateDen;
    parts.videoFlags = q.flags;
    parts.capacity = q.capacity;
    for (const TestTrack &t : q.tracks) parts.tracks.push_back(TrackEntry{t.largestPcm, t.rateAndFlags, t.id});
    for (const TestFrame &frame : q.frames) {
        TestRecord record{{}, frame.key};
        for (const std::vector<uint8_t> &packet : frame.audio) AppendAudioBlock(&record.bytes, packet);
        record.bytes.insert(record.bytes.end(), frame.video.begin(), frame.video.end());
        parts.records.push_back(record);
    }
    return BuildQuarvFile(parts);
}

ParsedQvx ParseQvx(const std::vector<uint8_t> &file) {
    ParsedQvx p;
    // Header: 4 magic bytes and ten words make 44 bytes; a shorter file gives an empty ParsedQvx.
    if (file.size() < 44) return p;
    p.magic.assign(file.begin(), file.begin() + 4);
    for (int i = 0; i < 10; ++i) p.words[i] = WordAt(file, 4 + 4 * i);
    uint32_t tracks = p.words[H_TRACKS], frames = p.words[H_FRAMES];
    // The track table is read as three arrays in turn, each holding one field for every track.
    for (uint32_t t = 0; t < tracks; ++t)
        p.tracks.push_back(TestTrack{WordAt(file, 44 + 4 * t), WordAt(file, 44 + 4 * (tracks + t)),
                                     WordAt(file, 44 + 4 * (2 * tracks + t))});
    // The index starts after the header and 12 bytes per track, and has capacity + 1 words.
    size_t indexAt = 44 + 12 * size_t{tracks};
    for (uint32_t f = 0; f <= p.words[H_CAPACITY]; ++f) p.index.push_back(WordAt(file, indexAt + 4 * f));
    for (uint32_t f = 0; f < frames; ++f) {
        // The low bit of an index word is the key flag, so it is masked off: 0x1A1 is a key frame
        // at 0x1A0. A frame ends where the next entry begins.
        size_t at = p.index[f] & ~1u, end = p.index[f + 1] & ~1u;
        std::vector<std::vector<uint8_t>> blocks;
        for (uint32_t t = 0; t < tracks; ++t) {
            // Each audio block takes its length word plus 4 bytes for the word itself. Whatever is
            // left up to the frame's end is the video.
            size_t length = 4 + WordAt(file, at);
            blocks.emplace_back(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + length));
            at += length;
        }
        p.audio.push_back(blocks);
        p.video.emplace_back(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(end));
    }
    return p;
}
