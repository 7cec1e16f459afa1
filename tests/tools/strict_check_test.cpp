// qvxinfo --check on damaged files: one case per fault, each with the
// finding it must produce first, at the byte of the word at fault.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "format/bits/byte_order.h"
#include "support/quarv_file_builder.h"
#include "tools/common/container_file.h"
#include "tools/qvxinfo/strict_check.h"

namespace {
// One track and three colour frames of 32 bytes: an audio block (a PCM count
// and 8 coded bytes), the luma plane behind its length word, 4 chroma bytes.
// The track table lies at 44, the index at 56 (entries 56, 60, 64, 68), the
// records at 72, 104 and 136; the file ends at 168.
constexpr uint32_t kPcm[3] = {1000, 3000, 2000};

// Every fault case starts from a fresh copy of this file. The track entry's 3000 matches the
// largest PCM count in kPcm, which the check compares against each packet.
std::vector<uint8_t> CleanFile() {
    QuarvFileParts parts;
    parts.tracks.push_back(TrackEntry{3000, 22050 | 0x50000000u, 1});
    for (uint32_t f = 0; f < 3; ++f) {
        TestRecord record{{}, f != 1};
        std::vector<uint8_t> packet;
        // A packet is a PCM count word padded to 12 bytes with the frame number. AppendAudioBlock
        // puts its length word before it, so each audio block takes 16 bytes of the record.
        AppendWord(&packet, kPcm[f]);
        packet.resize(12, static_cast<uint8_t>(f));
        AppendAudioBlock(&record.bytes, packet);
        AppendPlaneWithLength(&record.bytes, std::vector<uint8_t>(8, 0x55));
        record.bytes.resize(record.bytes.size() + 4, 0x66);
        parts.records.push_back(record);
    }
    return BuildQuarvFile(parts);
}

// Writes and reads little-endian words at a byte offset, as the header and index use.
void Put(std::vector<uint8_t> &f, size_t at, uint32_t word) { StoreLe32(&f[at], word); }
uint32_t At(const std::vector<uint8_t> &f, size_t at) { return LoadLe32(&f[at]); }

// errors and warnings count all findings of the damaged file, not only the first.
struct FaultCase {
    const char *name;
    std::function<void(std::vector<uint8_t> &)> damage;
    uint64_t offset;   // of the first finding
    const char *says;  // part of its text
    size_t errors, warnings;
};

// Offsets used: 4 size field, 8 frame count, 12 largest frame, 20 width, 28 and 32 the frame rate,
// 36 video flags, 40 track count, 44 and 48 the track entry, and 56 to 68 the index.
const FaultCase kCases[] = {
    {"size field over the file", [](std::vector<uint8_t> &f) { Put(f, 4, At(f, 4) + 4); }, 4,
     "the header's size field says 172 bytes; the file has 168", 1, 0},
    {"bytes after the last record", [](std::vector<uint8_t> &f) { f.resize(f.size() + 4); }, 4,
     "the header's size field says 168 bytes; the file has 172", 2, 0},
    {"largest frame overstated", [](std::vector<uint8_t> &f) { Put(f, 12, 36); }, 12,
     "the header's largest frame is 36 bytes; the largest record is 32", 1, 0},
    {"largest frame understated", [](std::vector<uint8_t> &f) { Put(f, 12, 28); }, 12,
     "the header's largest frame is 28 bytes; the largest record is 32", 1, 0},
    {"largest packet overstated", [](std::vector<uint8_t> &f) { Put(f, 44, 3004); }, 44,
     "track 0's largest packet is 3004 PCM bytes in the table; its largest packet holds 3000", 1, 0},
    {"undefined video flag", [](std::vector<uint8_t> &f) { Put(f, 36, 0x00000001); }, 36,
     "the video flags set undefined bits 0x00000001", 1, 0},
    {"undefined track flag", [](std::vector<uint8_t> &f) { Put(f, 48, At(f, 48) | 0x00010000u); }, 48,
     "track 0's rate word sets undefined bits 0x00010000", 1, 0},
    {"track without a coder", [](std::vector<uint8_t> &f) { Put(f, 48, 22050 | 0x40000000u); }, 48,
     "track 0's rate word 0x40005622 names no audio coder", 1, 0},
    {"key bit on the end entry", [](std::vector<uint8_t> &f) { Put(f, 68, At(f, 68) | 1); }, 68,
     "index entry 3 ends the last record but carries the key-frame bit", 1, 0},
    // Records 0 and 1 lose their bounds, and with record 1 the largest
    // packet; the index now describes a record of 34 bytes.
    {"index entry off a word boundary", [](std::vector<uint8_t> &f) { Put(f, 60, At(f, 60) + 2); }, 12,
     "the header's largest frame is 32 bytes; the largest record is 34", 3, 0},
    // Record 1 is empty and record 2 swallows it.
    {"empty record", [](std::vector<uint8_t> &f) { Put(f, 64, At(f, 60)); }, 12,
     "the header's largest frame is 32 bytes; the largest record is 64", 2, 0},
    {"records ending before the file", [](std::vector<uint8_t> &f) { Put(f, 68, 164); }, 68,
     "index entry 3 ends the records at byte 164; the file ends at 168", 1, 0},
    {"greyscale flag over colour records", [](std::vector<uint8_t> &f) { Put(f, 36, 0x20000u); }, 100,
     "frame 0: a greyscale record has bytes after its luma plane", 3, 0},
    {"luma length word past the record", [](std::vector<uint8_t> &f) { Put(f, 120, 400); }, 120,
     "frame 1: the luma plane's length word does not fit the record", 1, 0},
    {"audio block of odd length", [](std::vector<uint8_t> &f) { Put(f, 72, 10); }, 72,
     "frame 0: the length word of track 0's audio block runs past the record or is not a whole number of words", 1, 0},
    {"unreduced frame rate", [](std::vector<uint8_t> &f) { Put(f, 28, 60), Put(f, 32, 2); }, 28,
     "the frame rate 60/2 is not in lowest terms", 0, 1},
    {"frame rate denominator 0", [](std::vector<uint8_t> &f) { Put(f, 32, 0); }, 32,
     "the frame rate's denominator is 0", 1, 0},
    {"picture width 0", [](std::vector<uint8_t> &f) { Put(f, 20, 0); }, 20, "the picture's width is 0", 1, 0},
    {"more frames than the index holds", [](std::vector<uint8_t> &f) { Put(f, 8, 4); }, 8,
     "the header counts 4 frames; its index holds 3", 1, 0},
    {"track table past the end", [](std::vector<uint8_t> &f) { Put(f, 40, 1000); }, 44,
     "the track table and index need 12060 bytes; the file has 168", 1, 0},
    {"not a Quarv file", [](std::vector<uint8_t> &f) { f[0] = 'R'; }, 0,
     "not a Quarv file: it does not start with \"QVX\"", 1, 0},
    {"last record cut", [](std::vector<uint8_t> &f) { f.resize(164); }, 4,
     "the header's size field says 168 bytes; the file has 164", 3, 0},
};

TEST(StrictCheck, ACleanFileHasNoFindings) {
    std::vector<uint8_t> file = CleanFile();
    ASSERT_EQ(file.size(), 168u);
    std::vector<StrictFinding> findings = CheckQuarvFileStrictly(ContainerBytesOfMemory(&file));
    // Any finding on the clean file fails the test with its offset and text.
    for (const StrictFinding &f : findings) ADD_FAILURE() << f.offset << ": " << f.text;
}

TEST(StrictCheck, EachFaultIsFoundAtItsOffset) {
    for (const FaultCase &c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = CleanFile();
        c.damage(file);
        std::vector<StrictFinding> findings = CheckQuarvFileStrictly(ContainerBytesOfMemory(&file));
        // Only the first finding is matched exactly; the others count toward the error and warning
        // totals, and all of them print if a total is off.
        ASSERT_FALSE(findings.empty());
        EXPECT_EQ(findings[0].offset, c.offset) << findings[0].text;
        EXPECT_EQ(findings[0].text, c.says);
        size_t errors = 0;
        for (const StrictFinding &f : findings) errors += f.error ? 1 : 0;
        std::string all;
        for (const StrictFinding &f : findings) all += std::to_string(f.offset) + ": " + f.text + "\n";
        EXPECT_EQ(errors, c.errors) << all;
        EXPECT_EQ(findings.size() - errors, c.warnings) << all;
    }
}
}  // namespace
