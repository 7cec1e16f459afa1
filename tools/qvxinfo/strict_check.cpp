/*
 * Checks a Quarv container strictly and collects every inconsistency as a finding, each with its
 * byte offset and an error or warning flag. The header is read and the fixed part checked first. A
 * failure there ends the check with a single finding, because the later steps rely on the counts.
 * Otherwise the layout check reports through AddLayoutFinding and the index walk copies every
 * entry with its fault bits. Each record is then checked against its length words, and the largest
 * PCM count seen for each track is compared with the track table. Finally the findings are sorted
 * by offset.
 */
#include "tools/qvxinfo/strict_check.h"

#include <algorithm>
#include <cstdio>

#include "format/container/container_check.h"
#include "format/container/frame_record.h"

namespace {
// The byte offset of the header's frame count, where a count above the capacity is reported.
constexpr uint64_t kFrameCountField = 8;

struct Findings {
    std::vector<StrictFinding> list;
    void Add(bool error, uint64_t offset, const std::string &text) {
        list.push_back(StrictFinding{error, offset, text});
    }
};

std::string Num(uint64_t v) { return std::to_string(v); }

std::string Hex(uint64_t v) {
    char text[24];
    // At least eight hex digits, zero-padded, so 5 becomes 0x00000005.
    snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(v));
    return text;
}

// Maps a failed header status to its message. The two statuses that only the fixed-part check
// returns, and any value not listed, fall back to the generic unreadable text.
const char *HeaderStatusText(ContainerStatus status) {
    switch (status) {
    case CONTAINER_OK: break;
    case CONTAINER_NOT_QUARV: return "not a Quarv file: it does not start with \"QVX\"";
    case CONTAINER_CUT_MAGIC: return "the file ends inside its first 4 bytes";
    case CONTAINER_UNKNOWN_REVISION: return "\"QVX\" of a revision other than f to i";
    case CONTAINER_CUT_HEADER: return "the file ends inside the 44-byte header";
    case CONTAINER_FRAMES_OVER_CAPACITY: break;
    case CONTAINER_CUT_FIXED_PART: break;
    case CONTAINER_UNREADABLE: return "the file cannot be read";
    }
    return "the file cannot be read";
}

// Bit n of an index-entry finding's mask selects text n, so the order of these texts is tied to
// the bit positions.
const char *const kEntryFaultTexts[] = {
    "points before the place of the first record",
    "is not on a word boundary",
    "is not where the records begin",
    "points before the entry in front of it",
    "equals the entry in front of it: an empty record",
    "makes a record longer than the header's largest frame",
    "points past the end of the file",
};

void AddIndexEntry(Findings *f, const ContainerFinding &c) {
    // Adds one error per set bit, all at the entry's offset: a mask of 0b101 gives two findings,
    // with texts 0 and 2.
    for (uint32_t bit = 0; bit < sizeof kEntryFaultTexts / sizeof kEntryFaultTexts[0]; ++bit)
        if (c.found & (1u << bit)) f->Add(true, c.offset, "index entry " + Num(c.item) + " " + kEntryFaultTexts[bit]);
}

std::string LayoutText(const ContainerFinding &c) {
    switch (c.kind) {
    case FINDING_SIZE_FIELD:
        return "the header's size field says " + Num(c.found) + " bytes; the file has " + Num(c.expected);
    case FINDING_LARGEST_FRAME:
        return "the header's largest frame is " + Num(c.found) + " bytes; the largest record is " + Num(c.expected);
    // The field is told apart by its offset: 20 means the width, and any other offset means the
    // height. The rate below works the same way with 28.
    case FINDING_EMPTY_PICTURE: return std::string("the picture's ") + (c.offset == 20 ? "width" : "height") + " is 0";
    case FINDING_ZERO_RATE:
        return std::string("the frame rate's ") + (c.offset == 28 ? "numerator" : "denominator") + " is 0";
    case FINDING_UNREDUCED_RATE:
        return "the frame rate " + Num(c.found) + "/" + Num(c.expected) + " is not in lowest terms";
    case FINDING_VIDEO_FLAGS: return "the video flags set undefined bits " + Hex(c.found);
    case FINDING_TRACK_FLAGS: return "track " + Num(c.item) + "'s rate word sets undefined bits " + Hex(c.found);
    case FINDING_TRACK_NO_CODER:
        return "track " + Num(c.item) + "'s rate word " + Hex(c.found) + " names no audio coder";
    case FINDING_END_KEY: return "index entry " + Num(c.item) + " ends the last record but carries the key-frame bit";
    case FINDING_RECORDS_END:
        return "index entry " + Num(c.item) + " ends the records at byte " + Num(c.found) + "; the file ends at " +
               Num(c.expected);
    case FINDING_INDEX_ENTRY: break;
    }
    return "";
}

// Callback for CheckContainerLayout, and returning true lets the check go on. A finding is a
// warning only when IsContainerWarning says so, and an error otherwise.
bool AddLayoutFinding(void *context, const ContainerFinding &c) {
    auto *f = static_cast<Findings *>(context);
    if (c.kind == FINDING_INDEX_ENTRY)
        AddIndexEntry(f, c);
    else
        f->Add(!IsContainerWarning(c.kind), c.offset, LayoutText(c));
    return true;
}

struct IndexCopy {
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> faults;
};

// Callback for WalkContainerIndex. The key-frame flag is ignored, and the caller sizes both
// vectors before the walk.
bool CopyEntry(void *context, uint32_t entry, uint32_t offset, bool, uint32_t faults) {
    auto *copy = static_cast<IndexCopy *>(context);
    copy->offsets[entry] = offset;
    copy->faults[entry] = faults;
    return true;
}

// An entry that says nothing trustworthy about where a record lies.
constexpr uint32_t kNoRecordBound = INDEX_BEFORE_DATA | INDEX_BEFORE_PREVIOUS | INDEX_PAST_END | INDEX_MISALIGNED;

std::string RecordFaultText(RecordFault fault, uint32_t track) {
    switch (fault) {
    case RECORD_OK: break;
    case RECORD_AUDIO_BLOCK:
        return "the length word of track " + Num(track) +
               "'s audio block runs past the record or is not a whole number of words";
    case RECORD_ALPHA_PLANE: return "the alpha plane's length word does not fit the record";
    case RECORD_LUMA_PLANE: return "the luma plane's length word does not fit the record";
    case RECORD_GREY_LEFT_OVER: return "a greyscale record has bytes after its luma plane";
    }
    return "";
}

// Each record against its length words, and the largest PCM count each
// track's packets announce (the word after a packet's length, when it has one).
void CheckRecords(const ContainerBytes &bytes, const ContainerHeader &h, const IndexCopy &index,
                  std::vector<uint32_t> *largestPcm, Findings *f) {
    std::vector<uint8_t> record;
    for (uint32_t frame = 0; frame < h.frameCount; ++frame) {
        // Record f runs from entry f to entry f + 1, so the index holds one more entry than there
        // are frames.
        uint32_t start = index.offsets[frame], end = index.offsets[frame + 1];
        // A record is skipped when either of its bounding entries has a fault that leaves its
        // position meaningless, or when the record is empty or reversed.
        if (((index.faults[frame] | index.faults[frame + 1]) & kNoRecordBound) || end <= start) continue;
        record.resize(end - start);
        // A record that cannot be read is skipped without a finding.
        if (!bytes.readAt(bytes.context, start, end - start, record.data())) continue;
        FrameRecordLayout layout;
        uint32_t at = 0, track = 0;
        RecordFault fault =
            FindFrameRecordFault(record.data(), end - start, h.trackCount, h.videoFlags, &layout, &at, &track);
        // The fault's position inside the record is added to the record's start to give a file
        // offset.
        if (fault != RECORD_OK)
            f->Add(true, uint64_t{start} + at, "frame " + Num(frame) + ": " + RecordFaultText(fault, track));
        uint32_t blockAt = 0;
        for (uint32_t t = 0; t < h.trackCount; ++t) {
            RecordSpan payload;
            // Audio blocks are walked in track order from the start of the record. The walk stops
            // at the first block that cannot be read, so later tracks are not measured for this
            // frame.
            if (!NextAudioBlock(record.data(), end - start, &blockAt, &payload)) break;
            // A payload shorter than four bytes has no PCM count word and is left out of the
            // maximum.
            if (payload.size >= 4) {
                uint32_t pcm = LoadLe32(record.data() + payload.offset);
                if (pcm > (*largestPcm)[t]) (*largestPcm)[t] = pcm;
            }
        }
    }
}

void CheckPacketFields(const ContainerBytes &bytes, const ContainerHeader &h, const std::vector<uint32_t> &largestPcm,
                       Findings *f) {
    for (uint32_t t = 0; t < h.trackCount; ++t) {
        uint8_t word[4];
        // The track table follows the header directly, four bytes per track, so track 2's word is
        // at kHeaderBytes + 8.
        uint64_t at = kHeaderBytes + 4 * uint64_t{t};
        // If the table cannot be read, the comparison ends without a finding.
        if (!bytes.readAt(bytes.context, at, 4, word)) return;
        // Any difference is an error, whether the table states more or less than the largest
        // packet actually holds.
        if (LoadLe32(word) != largestPcm[t])
            f->Add(true, at,
                   "track " + Num(t) + "'s largest packet is " + Num(LoadLe32(word)) +
                       " PCM bytes in the table; its largest packet holds " + Num(largestPcm[t]));
    }
}
}  // namespace

std::vector<StrictFinding> CheckQuarvFileStrictly(const ContainerBytes &bytes) {
    Findings f;
    ContainerHeader h;
    ContainerStatus status = ReadContainerHeader(bytes, &h);
    if (status != CONTAINER_OK) {
        f.Add(true, 0, HeaderStatusText(status));
        return f.list;
    }
    status = CheckContainerFixedPart(h, bytes.size);
    if (status == CONTAINER_FRAMES_OVER_CAPACITY) {
        f.Add(true, kFrameCountField,
              "the header counts " + Num(h.frameCount) + " frames; its index holds " + Num(h.capacity));
        return f.list;
    }
    if (status != CONTAINER_OK) {
        f.Add(true, kHeaderBytes,
              "the track table and index need " + Num(FrameDataOffset(h.trackCount, h.capacity)) +
                  " bytes; the file has " + Num(bytes.size));
        return f.list;
    }
    // frameCount + 1 entries, because the last entry ends the final record.
    IndexCopy index{std::vector<uint32_t>(size_t{h.frameCount} + 1), std::vector<uint32_t>(size_t{h.frameCount} + 1)};
    // If the layout check or the index walk fails outright, a generic unreadable finding is added
    // after whatever the layout check had already reported.
    if (CheckContainerLayout(bytes, h, CONTAINER_ENDS_FILE, AddLayoutFinding, &f) != CONTAINER_OK ||
        WalkContainerIndex(bytes, h, CopyEntry, &index) != CONTAINER_OK) {
        f.Add(true, kHeaderBytes, HeaderStatusText(CONTAINER_UNREADABLE));
        return f.list;
    }
    std::vector<uint32_t> largestPcm(h.trackCount, 0);
    CheckRecords(bytes, h, index, &largestPcm, &f);
    CheckPacketFields(bytes, h, largestPcm, &f);
    // stable_sort keeps findings at the same offset in the order they were added, such as several
    // faults of one index entry, which stay in bit order.
    std::stable_sort(f.list.begin(), f.list.end(),
                     [](const StrictFinding &a, const StrictFinding &b) { return a.offset < b.offset; });
    return f.list;
}
