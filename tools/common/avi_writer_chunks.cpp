/*
 * Builds, as little-endian bytes, the chunks the AVI writer emits. Header chunks (avih, strh,
 * strf, indx) are filled from the writer's current counts, so the same function can produce them
 * at the start and again when they are patched. Frame and palette change payloads are built from
 * one picture. The indexes read the riffChunks and moviStart of the RIFF being written. Lists are
 * opened by BeginAviList, which leaves a zero length, and closed by EndAviList, which patches that
 * length once the content has been appended.
 */
#include "tools/common/avi_writer_chunks.h"

#include <algorithm>

namespace {
// Data sizes as each chunk's size field gives them; kWaveFormatBytes includes the closing zero
// extra-size half.
constexpr uint32_t kMainHeaderBytes = 56, kStreamHeaderBytes = 56, kBitmapInfoBytes = 40, kWaveFormatBytes = 18;
constexpr uint32_t kSuperIndexHeaderBytes = 24;
// Main header flags, combined in the avih flags word.
constexpr uint32_t kHasIndex = 0x10, kIsInterleaved = 0x100, kTrustChunkType = 0x800;
constexpr uint32_t kPaletteChanges = 0x10000;
// Flags of idx1 entries: palette changes carry kNoTime and every other chunk carries kKeyFrame.
constexpr uint32_t kKeyFrame = 0x10, kNoTime = 0x100;

// 8-bit video carries a full 256-entry palette in its strf and palette changes; other depths carry
// none.
uint32_t AviPaletteEntries(const AviWriterSettings &s) { return s.bitsPerPixel == 8 ? 256 : 0; }
}  // namespace

// Four ASCII bytes, first in the lowest: '0', the stream's digit, then the two kind letters;
// stream 1 with "wb" gives "01wb". Only streams 0 to 9 give a digit.
uint32_t AviChunkTag(uint32_t stream, const char (&kind)[3]) {
    return uint32_t{'0'} | uint32_t{'0' + stream} << 8 | uint32_t{static_cast<uint8_t>(kind[0])} << 16 |
           uint32_t{static_cast<uint8_t>(kind[1])} << 24;
}

// Row bytes rounded up to whole 32-bit words: width 3 at 24 bits gives (72+31)/32*4 = 12, and
// width 5 at 8 bits gives 8.
uint32_t AviFrameStride(const AviWriterSettings &s) { return (s.width * s.bitsPerPixel + 31) / 32 * 4; }
uint32_t AviFrameDataBytes(const AviWriterSettings &s) { return AviFrameStride(s) * s.height; }
// Bytes per sample frame over all channels: 2 channels of 16 bits give 4.
uint32_t AviSoundBlock(const AviWriterSettings &s) { return s.channels * s.bitsPerSample / 8; }
uint32_t AviStreams(const AviWriterSettings &s) { return s.sound ? 2 : 1; }

void AppendAviMainHeader(const AviWriter &w, AviBytes *b) {
    const AviWriterSettings &s = w.settings;
    b->Tag("avih");
    b->Word(kMainHeaderBytes);
    // Microseconds per frame: 25/1 frames a second gives 1000000/25 = 40000.
    b->Word(static_cast<uint32_t>(uint64_t{s.rateDen} * 1000000 / s.rateNum));
    // Frame bytes times frames per second, plus sound bytes per second, clamped to 32 bits below.
    uint64_t perSecond = (uint64_t{AviFrameDataBytes(s)} * s.rateNum / s.rateDen) +
                         (s.sound ? uint64_t{s.sampleRate} * AviSoundBlock(s) : 0);
    b->Word(static_cast<uint32_t>(std::min<uint64_t>(perSecond, UINT32_MAX)));
    b->Word(0);
    b->Word(kHasIndex | kIsInterleaved | kTrustChunkType);
    // Only the first RIFF's frames; the video stream header's length takes every frame.
    b->Word(w.firstRiffFrames);
    b->Word(0);
    b->Word(AviStreams(s));
    b->Word(w.largestChunk);
    b->Word(s.width);
    b->Word(s.height);
    b->Zeros(16);
}

void AppendAviStreamHeader(const AviWriter &w, uint32_t stream, AviBytes *b) {
    const AviWriterSettings &s = w.settings;
    bool video = stream == kAviVideo;
    b->Tag("strh");
    b->Word(kStreamHeaderBytes);
    b->Word(video ? RiffTag("vids") : RiffTag("auds"));
    b->Word(video ? RiffTag("DIB ") : 0);
    // Palette changes are flagged only for 8-bit video, the only stream that writes "00pc" chunks.
    b->Word(video && s.bitsPerPixel == 8 ? kPaletteChanges : 0);
    b->Word(0);  // priority, language
    b->Word(0);
    // Rate over scale gives frames per second for video; for sound, scale is one block and rate is
    // bytes per second, so the length below is counted in blocks.
    b->Word(video ? s.rateDen : AviSoundBlock(s));
    b->Word(video ? s.rateNum : s.sampleRate * AviSoundBlock(s));
    b->Word(0);
    b->Word(video ? w.frames : static_cast<uint32_t>(w.soundBytes / AviSoundBlock(s)));
    b->Word(video ? AviFrameDataBytes(s) : w.largestChunk);
    b->Word(0xFFFFFFFF);  // quality: the default
    b->Word(video ? 0 : AviSoundBlock(s));
    // The frame rectangle: left and top 0, right and bottom the picture's size for video.
    b->Half(0);
    b->Half(0);
    b->Half(video ? s.width : 0);
    b->Half(video ? s.height : 0);
}

void AppendAviVideoFormat(const AviWriterSettings &s, const std::vector<uint32_t> &palette, AviBytes *b) {
    b->Tag("strf");
    // The 40-byte bitmap header plus 4 bytes for each palette entry: 1064 bytes for 8-bit video
    // and 40 for other depths.
    b->Word(kBitmapInfoBytes + 4 * AviPaletteEntries(s));
    b->Word(kBitmapInfoBytes);
    b->Word(s.width);
    b->Word(s.height);  // positive: rows stored bottom first
    b->Half(1);
    b->Half(s.bitsPerPixel);
    b->Word(0);
    b->Word(AviFrameDataBytes(s));
    b->Word(0);
    b->Word(0);
    b->Word(AviPaletteEntries(s));
    b->Word(0);
    // The top byte of each entry is cleared so the reserved byte is zero; entries missing from
    // palette are written as 0.
    for (uint32_t i = 0; i < AviPaletteEntries(s); ++i) b->Word(i < palette.size() ? palette[i] & 0xFFFFFF : 0);
}

void AppendAviSoundFormat(const AviWriterSettings &s, AviBytes *b) {
    b->Tag("strf");
    b->Word(kWaveFormatBytes);
    b->Half(1);  // PCM
    b->Half(s.channels);
    b->Word(s.sampleRate);
    // Average bytes a second: 44100 Hz with 4-byte blocks gives 176400.
    b->Word(s.sampleRate * AviSoundBlock(s));
    b->Half(AviSoundBlock(s));
    b->Half(s.bitsPerSample);
    b->Half(0);
}

void AppendAviSuperIndex(const AviWriter &w, uint32_t stream, AviBytes *b) {
    const std::vector<uint8_t> &entries = w.superIndex[stream];
    b->Tag("indx");
    // Sized for kAviMostParts entries, 24 + 512*16 = 8216 bytes, however many are filled. The
    // chunk written at the start therefore keeps its size when it is rewritten at the end; unused
    // entries stay zero.
    b->Word(kSuperIndexHeaderBytes + kAviMostParts * kAviSuperIndexEntryBytes);
    b->Half(4);  // longs per entry
    b->data.push_back(0);
    b->data.push_back(0);  // an index of indexes
    b->Word(static_cast<uint32_t>(entries.size() / kAviSuperIndexEntryBytes));
    b->Word(stream == kAviVideo ? AviChunkTag(kAviVideo, "db") : AviChunkTag(kAviSound, "wb"));
    b->Zeros(12);
    b->data.insert(b->data.end(), entries.begin(), entries.end());
    b->Zeros(kAviMostParts * kAviSuperIndexEntryBytes - entries.size());
}

// Writes tag, a zero length and type, and returns the tag's offset in b for EndAviList.
uint64_t BeginAviList(AviBytes *b, const char (&type)[5], const char (&tag)[5]) {
    uint64_t at = b->data.size();
    b->Tag(tag);
    b->Word(0);
    b->Tag(type);
    return at;
}

void EndAviList(AviBytes *b, uint64_t at) {
    // The length counts everything after the tag and length words, including the type: 100 bytes
    // after "movi" give 104.
    StoreLe32(&b->data[at + 4], static_cast<uint32_t>(b->data.size() - at - 8));
}

// 4 header bytes and 256 four-byte entries, 1028 bytes in all. Each entry's bits 16 to 23 come
// first, then bits 8 to 15, then 0 to 7, then a zero flags byte: the reverse of the strf palette's
// order.
std::vector<uint8_t> AviPaletteChangeData(const std::vector<uint32_t> &palette) {
    AviBytes b;
    b.data = {0, 0, 0, 0};  // from entry 0, all 256 (0), no flags
    for (size_t i = 0; i < 256; ++i) {
        uint32_t entry = i < palette.size() ? palette[i] : 0;
        b.data.insert(b.data.end(), {static_cast<uint8_t>(entry >> 16), static_cast<uint8_t>(entry >> 8),
                                     static_cast<uint8_t>(entry), 0});
    }
    return b.data;
}

// Rows bottom first, each padded to whole 32-bit words.
std::vector<uint8_t> AviFrameData(const AviWriterSettings &s, const Picture *truecolour,
                                  const IndexedPicture *indexed) {
    // out starts zeroed so row padding stays zero; picture row r goes to stored row height-1-r.
    const uint32_t stride = AviFrameStride(s), bytes = s.bitsPerPixel / 8;
    std::vector<uint8_t> out(AviFrameDataBytes(s), 0);
    for (uint32_t r = 0; r < s.height; ++r) {
        uint8_t *row = &out[size_t{s.height - 1 - r} * stride];
        if (indexed) {
            std::copy_n(&indexed->indices[size_t{r} * s.width], s.width, row);
            continue;
        }
        const uint32_t *pixels = &truecolour->pixels[size_t{r} * s.width];
        for (uint32_t c = 0; c < s.width; ++c)
            for (uint32_t b = 0; b < bytes; ++b) row[c * bytes + b] = static_cast<uint8_t>(pixels[c] >> (8 * b));
    }
    return out;
}

// An empty vector for a stream without chunks in this RIFF.
std::vector<uint8_t> AviStandardIndex(const AviWriter &w, uint32_t stream) {
    uint32_t tag = stream == kAviVideo ? AviChunkTag(kAviVideo, "db") : AviChunkTag(kAviSound, "wb");
    uint32_t entries = 0;
    // Only the stream's data tag is counted, so "00pc" chunks never enter ix00.
    for (const AviIndexEntry &e : w.riffChunks) entries += e.tag == tag;
    if (entries == 0) return {};
    std::vector<uint8_t> b(8 + kAviStandardIndexHeaderBytes + kAviStandardIndexEntryBytes * size_t{entries}, 0);
    StoreLe32(&b[0], stream == kAviVideo ? RiffTag("ix00") : RiffTag("ix01"));
    // Length excludes the chunk's own 8-byte tag and size.
    StoreLe32(&b[4], static_cast<uint32_t>(b.size() - 8));
    StoreLe16(&b[8], 2);  // longs per entry
    b[11] = 1;            // an index of chunks
    StoreLe32(&b[12], entries);
    StoreLe32(&b[16], tag);
    // The base offset is moviStart as a 64-bit value, split into two words; entries are 32-bit
    // offsets from it.
    StoreLe32(&b[20], static_cast<uint32_t>(w.moviStart));
    StoreLe32(&b[24], static_cast<uint32_t>(w.moviStart >> 32));
    size_t at = 8 + kAviStandardIndexHeaderBytes;
    for (const AviIndexEntry &e : w.riffChunks) {
        if (e.tag != tag) continue;
        // Points at the chunk's data: moviStart 1000 and a header at 1012 give 1012+8-1000 = 20.
        StoreLe32(&b[at], static_cast<uint32_t>(e.offset + 8 - w.moviStart));
        StoreLe32(&b[at + 4], e.size);
        at += kAviStandardIndexEntryBytes;
    }
    return b;
}

std::vector<uint8_t> AviOldIndex(const AviWriter &w) {
    AviBytes b;
    b.Tag("idx1");
    b.Word(static_cast<uint32_t>(kAviIdx1EntryBytes * w.riffChunks.size()));
    for (const AviIndexEntry &e : w.riffChunks) {
        b.Word(e.tag);
        // Only the kind letters in the upper half are compared, so a "pc" chunk of any stream gets
        // kNoTime.
        b.Word((e.tag >> 16) == (AviChunkTag(kAviVideo, "pc") >> 16) ? kNoTime : kKeyFrame);
        // Measured from the "movi" type word at moviStart+8: a header at 1012 with moviStart 1000
        // gives 4.
        b.Word(static_cast<uint32_t>(e.offset - (w.moviStart + 8)));
        b.Word(e.size);
    }
    return b.data;
}
