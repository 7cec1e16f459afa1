// The container reader's findings on whole and damaged fixed parts: the
// decoder and the mixer build their own refusals on these, so each finding
// must name exactly the fault that is there.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "format/container/container_reader.h"

namespace {

// The file image that ReadMemory serves to the reader as its byte source.
struct MemoryFile {
    std::vector<uint8_t> bytes;
};

// Refuses any read that would run past the end. Checking offset against the size first keeps size
// - offset from wrapping, and comparing count with the bytes left avoids overflowing offset +
// count. For example, size 10, offset 8 and count 4 fails because 4 > 2, while a zero-count read
// at offset 10 succeeds.
bool ReadMemory(void *context, uint64_t offset, uint32_t count, void *out) {
    const auto *file = static_cast<const MemoryFile *>(context);
    if (offset > file->bytes.size() || count > file->bytes.size() - offset) return false;
    memcpy(out, file->bytes.data() + offset, count);
    return true;
}

// Holds a pointer to the file, so the MemoryFile must outlive every use of the returned value.
ContainerBytes BytesOf(MemoryFile *file) { return ContainerBytes{file, file->bytes.size(), ReadMemory}; }

// A header, a one-track table and an index of `frames` records of 8 bytes.
MemoryFile SmallFile(uint32_t frames, uint32_t capacity) {
    // Value-initialised, so every field not set below starts at zero.
    ContainerHeader h{};
    memcpy(h.magic, kQuarvMagic, 4);
    h.frameCount = frames;
    h.capacity = capacity;
    h.largestFrame = 8;
    h.width = 16;
    h.height = 16;
    h.rateNum = 25;
    h.rateDen = 1;
    h.trackCount = 1;
    // The frame data begins after the header, the track table and an index sized by capacity
    // rather than by frameCount.
    const uint64_t data = FrameDataOffset(h.trackCount, h.capacity);
    MemoryFile file;
    file.bytes.resize(data + 8 * uint64_t{frames});
    // Set only after the resize because it depends on the total file size.
    h.sizeMinus8 = static_cast<uint32_t>(file.bytes.size() - 8);
    SerializeHeader(h, file.bytes.data());
    // Written just after the header, these come back from ReadContainerTracks as
    // maxPacketPcmBytes, rateAndFlags and trackId.
    const uint32_t table[3] = {4410, 22050, 7};
    for (uint32_t i = 0; i < 3; ++i) StoreLe32(&file.bytes[kHeaderBytes + 4 * i], table[i]);
    // Writes frames + 1 entries, the last marking the end of the data, with entry f at data + 8f.
    // For frames 3 the words are data, data+8, data+16 and data+24, which is the file size. Only
    // entry 0 carries the low bit, which ReadsAWholeFile expects back as a key frame.
    for (uint32_t f = 0; f <= frames; ++f)
        StoreLe32(&file.bytes[IndexOffset(1) + 4 * f], static_cast<uint32_t>(data + 8 * f) | (f == 0 ? 1u : 0u));
    return file;
}

// Overwrites one raw word of a one-track index; entry must not exceed the frame count, or the
// write lands beyond the index.
void SetIndexEntry(MemoryFile *file, uint32_t entry, uint32_t word) {
    StoreLe32(&file->bytes[IndexOffset(1) + 4 * entry], word);
}

// One element per index entry in walk order; the three vectors always grow together.
struct Walk {
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> faults;
    std::vector<bool> keys;
};

// Ignores its second argument and returns true for every entry.
bool Record(void *context, uint32_t, uint32_t offset, bool key, uint32_t faults) {
    auto *walk = static_cast<Walk *>(context);
    walk->offsets.push_back(offset);
    walk->faults.push_back(faults);
    walk->keys.push_back(key);
    return true;
}

// Uses EXPECT rather than ASSERT so that a failing read still returns the walk; callers check its
// size themselves.
Walk WalkOf(MemoryFile *file) {
    ContainerHeader h;
    EXPECT_EQ(ReadContainerHeader(BytesOf(file), &h), CONTAINER_OK);
    Walk walk;
    EXPECT_EQ(WalkContainerIndex(BytesOf(file), h, Record, &walk), CONTAINER_OK);
    return walk;
}

TEST(ContainerReader, ReadsAWholeFile) {
    // A capacity of 4 over 3 frames leaves a spare index slot, so the data offset depends on
    // capacity and not on the frame count.
    MemoryFile file = SmallFile(3, 4);
    ContainerHeader h;
    ASSERT_EQ(ReadContainerHeader(BytesOf(&file), &h), CONTAINER_OK);
    EXPECT_EQ(CheckContainerFixedPart(h, file.bytes.size()), CONTAINER_OK);
    TrackEntry track;
    ASSERT_EQ(ReadContainerTracks(BytesOf(&file), h, &track), CONTAINER_OK);
    EXPECT_EQ(track.maxPacketPcmBytes, 4410u);
    EXPECT_EQ(track.rateAndFlags, 22050u);
    EXPECT_EQ(track.trackId, 7u);
    Walk walk = WalkOf(&file);
    // Three frames plus the end entry.
    ASSERT_EQ(walk.offsets.size(), 4u);
    EXPECT_EQ(walk.offsets[0], FrameDataOffset(1, 4));
    EXPECT_TRUE(walk.keys[0]);
    for (uint32_t faults : walk.faults) EXPECT_EQ(faults, 0u);
}

TEST(ContainerReader, NamesTheFaultOfTheMagicAndHeader) {
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
        ContainerStatus expected;
    };
    // The one-frame file is the base; revision alters the last magic byte and foreign alters the
    // first.
    MemoryFile whole = SmallFile(1, 1);
    std::vector<uint8_t> revision = whole.bytes;
    revision[3] = 'z';
    std::vector<uint8_t> foreign = whole.bytes;
    foreign[0] = 'R';
    // An empty file counts as not the format rather than a cut magic. The reader takes 'Q','V' as
    // the start of the magic, so that prefix is cut, while two foreign bytes are refused outright.
    // Twenty bytes hold the whole magic but cut the header.
    const Case cases[] = {
        {"empty", {}, CONTAINER_NOT_QUARV},
        {"cut magic", {'Q', 'V'}, CONTAINER_CUT_MAGIC},
        {"short foreign bytes", {'R', 'I'}, CONTAINER_NOT_QUARV},
        {"foreign magic", foreign, CONTAINER_NOT_QUARV},
        {"unknown revision", revision, CONTAINER_UNKNOWN_REVISION},
        {"cut header", std::vector<uint8_t>(whole.bytes.begin(), whole.bytes.begin() + 20), CONTAINER_CUT_HEADER},
    };
    for (const Case &c : cases) {
        MemoryFile file{c.bytes};
        ContainerHeader h;
        EXPECT_EQ(ReadContainerHeader(BytesOf(&file), &h), c.expected) << c.name;
    }
}

TEST(ContainerReader, ChecksTheFixedPartAgainstTheFile) {
    MemoryFile file = SmallFile(2, 2);
    ContainerHeader h;
    ASSERT_EQ(ReadContainerHeader(BytesOf(&file), &h), CONTAINER_OK);
    // Three frames cannot fit an index with capacity 2.
    ContainerHeader overfull = h;
    overfull.frameCount = 3;
    EXPECT_EQ(CheckContainerFixedPart(overfull, file.bytes.size()), CONTAINER_FRAMES_OVER_CAPACITY);
    // One byte short of where frame data starts is enough to cut the fixed part.
    EXPECT_EQ(CheckContainerFixedPart(h, FrameDataOffset(1, 2) - 1), CONTAINER_CUT_FIXED_PART);
    // Tables of a damaged header may lie far beyond 32-bit offsets.
    ContainerHeader huge = h;
    // With both counts near 2^32, the check must still report a cut part instead of letting the
    // size wrap to something small.
    huge.trackCount = 0xFFFFFFFFu;
    huge.capacity = 0xFFFFFFFEu;
    EXPECT_EQ(CheckContainerFixedPart(huge, file.bytes.size()), CONTAINER_CUT_FIXED_PART);
}

TEST(ContainerReader, NamesEveryFaultOfAnIndexEntry) {
    // Files below hold 3 frames, so the index has entries 0 to 3 and the last is the end mark.
    const uint32_t data = static_cast<uint32_t>(FrameDataOffset(1, 3));
    struct Case {
        const char *name;
        uint32_t entry;
        uint32_t word;
        uint32_t faults;
    };
    // Traced against data, data+8, data+16, data+24. data-4 at entry 0 is both before the data and
    // not at it. data+12 at entry 1 makes record 0 12 bytes against largestFrame 8. data+4 at
    // entry 2 falls behind entry 1 at data+8. data+1000 at entry 3 passes the end, and record 2
    // from data+16 is also too long.
    const Case cases[] = {
        {"first before the data", 0, data - 4, INDEX_BEFORE_DATA | INDEX_FIRST_NOT_AT_DATA},
        {"first after the data", 0, data + 4, INDEX_FIRST_NOT_AT_DATA},
        {"misaligned", 1, data + 6, INDEX_MISALIGNED},
        {"empty record", 1, data, INDEX_SAME_AS_PREVIOUS},
        {"backwards", 2, data + 4, INDEX_BEFORE_PREVIOUS},
        {"longer than the largest frame", 1, data + 12, INDEX_RECORD_OVER_LARGEST},
        {"past the end", 3, data + 1000, INDEX_PAST_END | INDEX_RECORD_OVER_LARGEST},
    };
    for (const Case &c : cases) {
        MemoryFile file = SmallFile(3, 3);
        SetIndexEntry(&file, c.entry, c.word);
        Walk walk = WalkOf(&file);
        // All four entries are reported even when one is faulty, and only the altered entry's
        // faults are compared.
        ASSERT_EQ(walk.faults.size(), 4u) << c.name;
        EXPECT_EQ(walk.faults[c.entry], c.faults) << c.name;
    }
}

}  // namespace
