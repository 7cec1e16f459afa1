/*
 * Checks a parsed header, the track table's rate words and the index against each other and
 * against the file's size, passing each disagreement to a callback rather than stopping at the
 * first. CheckContainerLayout checks the header first, then the rate words, then walks the index;
 * during the walk CheckEntry gathers the largest record and where the last record ends, and these
 * are compared with the header afterwards. A Checker shared by all steps holds a stopped flag, set
 * when the callback returns false; after that, findings are dropped and the walks end.
 */
#include "format/container/container_check.h"

#include "format/audio/audio_track_flags.h"

namespace {
constexpr uint32_t kChunkWords = 1024;
// The scaling mode takes the four bits 28..31, so this is 0xF0000000.
constexpr uint32_t kScalingBits = 15u << kVideoScalingShift;
constexpr uint32_t kDefinedVideoFlags = kScalingBits | kVideoGrayscale | kVideoAlpha;
constexpr uint32_t kDefinedTrackFlags = 0xFFFFu | AUDIO_DCT | AUDIO_STEREO | AUDIO_16BIT | AUDIO_RDFT;
// The largest frame is compared as a whole, once, rather than per entry.
constexpr uint32_t kEntryFaults = ~uint32_t{INDEX_RECORD_OVER_LARGEST};
// Faults after which an entry says nothing about a record's length.
constexpr uint32_t kUnorderedFaults = INDEX_BEFORE_DATA | INDEX_BEFORE_PREVIOUS;

// Byte offsets of header words: after the 4-byte magic, word i sits at 4 + 4i in the order
// SerializeHeader writes, so largestFrame, the third word, is at 12.
constexpr uint64_t kHeaderSizeField = 4, kLargestField = 12, kWidthField = 20, kHeightField = 24;
constexpr uint64_t kRateNumField = 28, kRateDenField = 32, kFlagsField = 36;

// Euclid's algorithm: Gcd(50, 2) is 2, so a 50/2 rate is reported as unreduced.
uint32_t Gcd(uint32_t a, uint32_t b) {
    while (b) {
        uint32_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

struct Checker {
    ContainerFindingVisit visit;
    void *context;
    bool stopped;
};

void Find(Checker *c, ContainerFindingKind kind, uint64_t offset, uint32_t item, uint64_t found, uint64_t expected) {
    if (!c->stopped && !c->visit(c->context, ContainerFinding{kind, offset, item, found, expected})) c->stopped = true;
}

uint64_t DeclaredSize(const ContainerHeader &h) { return uint64_t{h.sizeMinus8} + 8; }

void CheckHeaderFields(Checker *c, const ContainerHeader &h, uint64_t size, ContainerEnd end) {
    // The field holds the low 32 bits of the size minus 8.
    bool sizeFits =
        end == CONTAINER_ENDS_FILE ? static_cast<uint32_t>(size - 8) == h.sizeMinus8 : DeclaredSize(h) <= size;
    // When the container ends the file, a file of 4 GiB + 16 bytes passes with a field of 8, as
    // only the low 32 bits are compared; inside a larger file, the declared size only has to fit.
    if (!sizeFits) Find(c, FINDING_SIZE_FIELD, kHeaderSizeField, 0, DeclaredSize(h), size);
    if (h.width == 0) Find(c, FINDING_EMPTY_PICTURE, kWidthField, 0, 0, 0);
    if (h.height == 0) Find(c, FINDING_EMPTY_PICTURE, kHeightField, 0, 0, 0);
    if (h.rateNum == 0) Find(c, FINDING_ZERO_RATE, kRateNumField, 0, 0, 0);
    if (h.rateDen == 0) Find(c, FINDING_ZERO_RATE, kRateDenField, 0, 0, 0);
    if (h.rateNum && h.rateDen && Gcd(h.rateNum, h.rateDen) > 1)
        Find(c, FINDING_UNREDUCED_RATE, kRateNumField, 0, h.rateNum, h.rateDen);
    if (h.videoFlags & ~kDefinedVideoFlags)
        Find(c, FINDING_VIDEO_FLAGS, kFlagsField, 0, h.videoFlags & ~kDefinedVideoFlags, 0);
}

// The rate words: the second array of the table.
bool CheckTrackFlags(Checker *c, const ContainerBytes &bytes, const ContainerHeader &h) {
    uint8_t chunk[4 * kChunkWords];
    for (uint32_t first = 0; first < h.trackCount && !c->stopped; first += kChunkWords) {
        uint32_t count = h.trackCount - first < kChunkWords ? h.trackCount - first : kChunkWords;
        // The second array starts trackCount words past the header: with 3 tracks, track 0's rate
        // word is at 44 + 12 = 56.
        uint64_t at = kHeaderBytes + 4 * (uint64_t{h.trackCount} + first);
        if (!bytes.readAt(bytes.context, at, 4 * count, chunk)) return false;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t word = LoadLe32(chunk + 4 * i);
            if (word & ~kDefinedTrackFlags)
                Find(c, FINDING_TRACK_FLAGS, at + 4 * i, first + i, word & ~kDefinedTrackFlags, 0);
            if ((word & (AUDIO_DCT | AUDIO_RDFT)) == 0) Find(c, FINDING_TRACK_NO_CODER, at + 4 * i, first + i, word, 0);
        }
    }
    return true;
}

struct IndexCheck {
    Checker *checker;
    const ContainerHeader *header;
    uint64_t indexOffset;
    // previous and previousOrdered describe the entry before the current one; a record's length
    // counts only when both of its bounding entries are ordered.
    uint32_t previous;
    bool previousOrdered;
    bool unordered;  // some entry is: lengths then mean nothing
    uint32_t largest;
    uint32_t end;  // where the last record ends
};

bool CheckEntry(void *context, uint32_t entry, uint32_t offset, bool key, uint32_t faults) {
    auto *ic = static_cast<IndexCheck *>(context);
    const uint64_t at = ic->indexOffset + 4 * uint64_t{entry};
    const bool last = entry == ic->header->frameCount;
    // Without frames, entry 0 bounds nothing: only its key bit can be wrong.
    if (ic->header->frameCount > 0 && (faults & kEntryFaults))
        Find(ic->checker, FINDING_INDEX_ENTRY, at, entry, faults & kEntryFaults, 0);
    if (last && key) Find(ic->checker, FINDING_END_KEY, at, entry, 1, 0);
    bool ordered = (faults & kUnorderedFaults) == 0;
    if (!ordered) ic->unordered = true;
    // EntryFaults sets INDEX_BEFORE_PREVIOUS whenever offset < previous, so an ordered pair never
    // wraps here: entries at 1000 and 1400 give a record of 400 bytes.
    if (entry > 0 && ordered && ic->previousOrdered && offset - ic->previous > ic->largest)
        ic->largest = offset - ic->previous;
    ic->previous = offset;
    ic->previousOrdered = ordered;
    if (last) ic->end = offset;
    return !ic->checker->stopped;
}
}  // namespace

bool IsContainerWarning(ContainerFindingKind kind) { return kind == FINDING_UNREDUCED_RATE; }

ContainerStatus CheckContainerLayout(const ContainerBytes &bytes, const ContainerHeader &header, ContainerEnd end,
                                     ContainerFindingVisit visit, void *context) {
    Checker c{visit, context, false};
    CheckHeaderFields(&c, header, bytes.size, end);
    if (!CheckTrackFlags(&c, bytes, header)) return CONTAINER_UNREADABLE;
    if (c.stopped) return CONTAINER_OK;
    IndexCheck ic{&c, &header, IndexOffset(header.trackCount), 0, true, false, 0, 0};
    ContainerStatus status = WalkContainerIndex(bytes, header, CheckEntry, &ic);
    // With no frames there are no records, so neither the largest frame nor the records' end is
    // compared.
    if (status != CONTAINER_OK || c.stopped || header.frameCount == 0) return status;
    // Skipped once any entry is unordered, since the lengths gathered then measure nothing.
    if (!ic.unordered && ic.largest != header.largestFrame)
        Find(&c, FINDING_LARGEST_FRAME, kLargestField, 0, header.largestFrame, ic.largest);
    const uint64_t recordsEnd = end == CONTAINER_ENDS_FILE ? bytes.size : DeclaredSize(header);
    if (ic.end != recordsEnd)
        Find(&c, FINDING_RECORDS_END, IndexOffset(header.trackCount) + 4 * uint64_t{header.frameCount},
             header.frameCount, ic.end, recordsEnd);
    return CONTAINER_OK;
}
