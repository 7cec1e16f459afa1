/*
 * Encodes FLC chunks into a growing byte vector. BeginChunk reserves a 6-byte header and EndChunk
 * pads the chunk and patches its size, so each Append call wraps its data between them. Byte runs
 * code every line of a frame anew. The word delta compares two frames line by line, packs each
 * changed line into packets in a scratch vector, and folds unchanged lines into skip words. All
 * multi-byte values are little-endian.
 */
#include "tools/common/flc_chunks.h"

#include <cstddef>

#include "format/bits/byte_order.h"

namespace {
constexpr size_t kChunkHeaderBytes = 6;
// Counts are signed bytes: a repeat reaches at most 127, while a byte literal may reach 128
// because its negated count, -128, still fits.
constexpr uint32_t kLongestRun = 127, kLongestLiteral = 128, kLongestWordRun = 127;
constexpr uint32_t kMostSkip = 254;  // bytes, even so that words stay aligned
// In line-op words, top bits 11 mark a skip of lines and 10 mark the last byte of an odd-width
// line; 00 leaves a packet count.
constexpr uint16_t kSkipLines = 0xC000, kLastByte = 0x8000;

// Returns the chunk's offset in out, which EndChunk needs; the size bytes stay zero until then.
size_t BeginChunk(uint16_t type, std::vector<uint8_t> *out) {
    size_t at = out->size();
    out->resize(at + kChunkHeaderBytes);
    StoreLe16(&(*out)[at + 4], type);
    return at;
}

void EndChunk(size_t at, std::vector<uint8_t> *out) {
    // An odd-length chunk gets one zero pad byte, and the stored size counts it, so the next chunk
    // starts at an even offset.
    if ((out->size() - at) & 1) out->push_back(0);
    StoreLe32(&(*out)[at], static_cast<uint32_t>(out->size() - at));
}

void PushWord(std::vector<uint8_t> *out, uint32_t word) {
    out->push_back(static_cast<uint8_t>(word));
    out->push_back(static_cast<uint8_t>(word >> 8));
}

// Gives the length of the run of equal bytes starting at at. It is at least 1 and is capped by
// most and by the line's end.
uint32_t SameBytes(const uint8_t *line, uint32_t at, uint32_t width, uint32_t most) {
    uint32_t n = 1;
    while (at + n < width && n < most && line[at + n] == line[at]) ++n;
    return n;
}

// A line as byte runs: a positive count repeats the byte after it, a
// negative one copies that many bytes. Returns the packet count.
uint32_t PackByteRuns(const uint8_t *line, uint32_t width, std::vector<uint8_t> *out) {
    // Example: A A B C C C C packs as -3 A A B, then 4 C, two packets in all, because a pair is
    // cheaper inside a literal than as a run of its own.
    uint32_t packets = 0;
    for (uint32_t at = 0; at < width; ++packets) {
        uint32_t run = SameBytes(line, at, width, kLongestRun);
        if (run >= 3) {
            out->push_back(static_cast<uint8_t>(run));
            out->push_back(line[at]);
            at += run;
            continue;
        }
        uint32_t end = at;
        while (end < width && end - at < kLongestLiteral && SameBytes(line, end, width, 3) < 3) ++end;
        // A run below 3 at at means the loop above has already advanced at least once; this line
        // only guarantees that each packet takes at least one byte.
        if (end == at) end = at + 1;
        // A count of -128 is stored as 0x80, which readers take as 128 literal bytes.
        out->push_back(static_cast<uint8_t>(-static_cast<int32_t>(end - at)));
        out->insert(out->end(), line + at, line + end);
        at = end;
    }
    return packets;
}

// Words are little-endian, so the left pixel is the low byte.
uint32_t WordAt(const uint8_t *line, uint32_t word) { return line[2 * word] | uint32_t{line[2 * word + 1]} << 8; }

uint32_t SameWords(const uint8_t *line, uint32_t at, uint32_t words) {
    uint32_t n = 1;
    while (at + n < words && n < kLongestWordRun && WordAt(line, at + n) == WordAt(line, at)) ++n;
    return n;
}

// The packets of one line's changed words: a column skip in bytes, then a
// count (positive: that many words follow; negative: one word repeated).
uint32_t PackWordDelta(const uint8_t *before, const uint8_t *line, uint32_t words, std::vector<uint8_t> *out) {
    // packets counts every skip-and-count pair, including the filler pairs used for long skips.
    uint32_t packets = 0, at = 0;
    auto changed = [&](uint32_t w) { return WordAt(before, w) != WordAt(line, w); };
    while (true) {
        uint32_t skip = 0;
        while (at < words && !changed(at)) ++at, ++skip;
        // The unchanged words at the end of a line need no packet.
        if (at == words) return packets;
        // A skip byte holds at most 254 columns, so longer skips become filler packets of 254
        // columns and zero words. Example: 300 unchanged words (600 columns) become 254, 254, then
        // 92.
        for (; 2 * skip > kMostSkip; skip -= kMostSkip / 2, ++packets) {
            out->push_back(static_cast<uint8_t>(kMostSkip));
            out->push_back(0);
        }
        out->push_back(static_cast<uint8_t>(2 * skip));
        ++packets;
        uint32_t run = SameWords(line, at, words);
        // Two or more equal words go out as one word with a negated count.
        if (run >= 2) {
            out->push_back(static_cast<uint8_t>(-static_cast<int32_t>(run)));
            PushWord(out, WordAt(line, at));
            at += run;
            continue;
        }
        // A literal stops at an unchanged word, so the next packet can skip it, or where a run of
        // three equal words begins.
        uint32_t end = at;
        while (end < words && end - at < kLongestWordRun && changed(end) && SameWords(line, end, words) < 3) ++end;
        if (end == at) end = at + 1;
        out->push_back(static_cast<uint8_t>(end - at));
        for (uint32_t w = at; w < end; ++w) PushWord(out, WordAt(line, w));
        at = end;
    }
}

// Flushes the pending skipped lines as skip words of at most 0x3FFF lines each. Each word holds
// the count negated in 14 bits, so one line gives 0xFFFF and 0x3FFF lines give 0xC001.
void PushSkippedLines(uint32_t *skipped, std::vector<uint8_t> *out) {
    for (; *skipped > 0;) {
        uint32_t n = *skipped > 0x3FFF ? 0x3FFF : *skipped;
        PushWord(out, (kSkipLines | ((0x10000 - n) & 0x3FFF)) & 0xFFFF);
        *skipped -= n;
    }
}
}  // namespace

void AppendFlcPalette(const std::vector<uint32_t> &palette, std::vector<uint8_t> *out) {
    size_t at = BeginChunk(kFlcColour256, out);
    PushWord(out, 1);  // one packet: skip none, all 256 entries
    out->push_back(0);
    out->push_back(0);
    for (size_t i = 0; i < 256; ++i) {
        // Entries past the palette's end are written black. Each entry's bits 16-23, 8-15 and 0-7
        // are written in that order, and its top byte is dropped.
        uint32_t entry = i < palette.size() ? palette[i] : 0;
        for (int shift = 16; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(entry >> shift));
    }
    EndChunk(at, out);
}

void AppendFlcByteRuns(const IndexedPicture &frame, std::vector<uint8_t> *out) {
    size_t at = BeginChunk(kFlcByteRuns, out);
    for (uint32_t r = 0; r < frame.height; ++r) {
        // This is a placeholder for the line's packet count, which is known only after packing.
        size_t countAt = out->size();
        out->push_back(0);
        uint32_t packets = PackByteRuns(&frame.indices[size_t{r} * frame.width], frame.width, out);
        // The count is a byte; readers go by the width, and 0 says "too many".
        (*out)[countAt] = static_cast<uint8_t>(packets < 256 ? packets : 0);
    }
    EndChunk(at, out);
}

void AppendFlcDeltaWords(const IndexedPicture &before, const IndexedPicture &frame, std::vector<uint8_t> *out) {
    // Equal index vectors produce no chunk at all; the writer takes an empty result to mean an
    // unchanged frame.
    if (before.indices == frame.indices) return;
    size_t at = BeginChunk(kFlcDeltaWords, out);
    // The chunk's first word counts the lines that carry packets; it is patched after the loop.
    size_t linesAt = out->size();
    PushWord(out, 0);
    // The word count per line rounds down; an odd width's last byte is sent separately as a 0x8000
    // op word.
    uint32_t lines = 0, skipped = 0, words = frame.width / 2;
    std::vector<uint8_t> packets;
    for (uint32_t r = 0; r < frame.height; ++r) {
        const uint8_t *old = &before.indices[size_t{r} * frame.width], *now = &frame.indices[size_t{r} * frame.width];
        bool lastChanged = (frame.width & 1) && old[frame.width - 1] != now[frame.width - 1];
        packets.clear();
        uint32_t count = PackWordDelta(old, now, words, &packets);
        // An unchanged line costs nothing until the next changed one, where PushSkippedLines
        // writes it out. Unchanged lines at the bottom are never written.
        if (count == 0 && !lastChanged) {
            ++skipped;
            continue;
        }
        // The skip words must come before the line's last-byte word and packet count, which is the
        // order readers take them in.
        PushSkippedLines(&skipped, out);
        if (lastChanged) PushWord(out, kLastByte | now[frame.width - 1]);
        PushWord(out, count);
        out->insert(out->end(), packets.begin(), packets.end());
        ++lines;
    }
    StoreLe16(&(*out)[linesAt], static_cast<uint16_t>(lines));
    EndChunk(at, out);
}
