#include "tools/common/avi_writer.h"

#include <algorithm>

#include "format/bits/byte_order.h"
#include "format/io/file_position.h"
#include "tools/common/avi_format.h"

namespace {
constexpr uint32_t kMainHeaderBytes = 56, kStreamHeaderBytes = 56, kBitmapInfoBytes = 40, kWaveFormatBytes = 18;
constexpr uint32_t kDmlhBytes = 248;
constexpr uint32_t kSuperIndexHeaderBytes = 24, kSuperIndexEntryBytes = 16;
constexpr uint32_t kMostParts = 512;  // RIFFs a file can have: 512 GB at the usual limit
constexpr uint32_t kStandardIndexHeaderBytes = 24, kStandardIndexEntryBytes = 8;
constexpr uint32_t kIdx1EntryBytes = 16;
constexpr uint32_t kHasIndex = 0x10, kIsInterleaved = 0x100, kTrustChunkType = 0x800;
constexpr uint32_t kPaletteChanges = 0x10000;
constexpr uint32_t kKeyFrame = 0x10, kNoTime = 0x100;
constexpr uint32_t kVideo = 0, kSound = 1;

// Bytes put together for one write.
struct Bytes {
    std::vector<uint8_t> data;
    void Word(uint32_t v) {
        data.resize(data.size() + 4);
        StoreLe32(&data[data.size() - 4], v);
    }
    void Half(uint32_t v) {
        data.resize(data.size() + 2);
        StoreLe16(&data[data.size() - 2], static_cast<uint16_t>(v));
    }
    void Tag(const char (&t)[5]) { Word(RiffTag(t)); }
    void Zeros(size_t n) { data.resize(data.size() + n, 0); }
};

uint32_t Tag(uint32_t stream, const char (&kind)[3]) {
    return uint32_t{'0'} | uint32_t{'0' + stream} << 8 | uint32_t{static_cast<uint8_t>(kind[0])} << 16 |
           uint32_t{static_cast<uint8_t>(kind[1])} << 24;
}

uint32_t FrameStride(const AviWriterSettings &s) { return (s.width * s.bitsPerPixel + 31) / 32 * 4; }
uint32_t FrameDataBytes(const AviWriterSettings &s) { return FrameStride(s) * s.height; }
uint32_t SoundBlock(const AviWriterSettings &s) { return s.channels * s.bitsPerSample / 8; }
uint32_t Streams(const AviWriterSettings &s) { return s.sound ? 2 : 1; }
uint32_t PaletteEntries(const AviWriterSettings &s) { return s.bitsPerPixel == 8 ? 256 : 0; }

bool Write(AviWriter *w, const std::vector<uint8_t> &bytes) {
    if (fwrite(bytes.data(), 1, bytes.size(), w->file) != bytes.size()) return false;
    w->at += bytes.size();
    return true;
}

bool PatchAt(AviWriter *w, uint64_t at, const std::vector<uint8_t> &bytes) {
    return SeekTo(w->file, w->start + at) && fwrite(bytes.data(), 1, bytes.size(), w->file) == bytes.size() &&
           SeekTo(w->file, w->start + w->at);
}

bool PatchWord(AviWriter *w, uint64_t at, uint32_t value) {
    Bytes b;
    b.Word(value);
    return PatchAt(w, at, b.data);
}

// A chunk's or list's length: what follows its 8-byte header.
bool PatchLength(AviWriter *w, uint64_t header) {
    return PatchWord(w, header + 4, static_cast<uint32_t>(w->at - header - 8));
}

void MainHeader(const AviWriter &w, Bytes *b) {
    const AviWriterSettings &s = w.settings;
    b->Tag("avih");
    b->Word(kMainHeaderBytes);
    b->Word(static_cast<uint32_t>(uint64_t{s.rateDen} * 1000000 / s.rateNum));
    uint64_t perSecond =
        (uint64_t{FrameDataBytes(s)} * s.rateNum / s.rateDen) + (s.sound ? uint64_t{s.sampleRate} * SoundBlock(s) : 0);
    b->Word(static_cast<uint32_t>(std::min<uint64_t>(perSecond, UINT32_MAX)));
    b->Word(0);
    b->Word(kHasIndex | kIsInterleaved | kTrustChunkType);
    b->Word(w.firstRiffFrames);
    b->Word(0);
    b->Word(Streams(s));
    b->Word(w.largestChunk);
    b->Word(s.width);
    b->Word(s.height);
    b->Zeros(16);
}

void StreamHeader(const AviWriter &w, uint32_t stream, Bytes *b) {
    const AviWriterSettings &s = w.settings;
    bool video = stream == kVideo;
    b->Tag("strh");
    b->Word(kStreamHeaderBytes);
    b->Word(video ? RiffTag("vids") : RiffTag("auds"));
    b->Word(video ? RiffTag("DIB ") : 0);
    b->Word(video && s.bitsPerPixel == 8 ? kPaletteChanges : 0);
    b->Word(0);  // priority, language
    b->Word(0);
    b->Word(video ? s.rateDen : SoundBlock(s));
    b->Word(video ? s.rateNum : s.sampleRate * SoundBlock(s));
    b->Word(0);
    b->Word(video ? w.frames : static_cast<uint32_t>(w.soundBytes / SoundBlock(s)));
    b->Word(video ? FrameDataBytes(s) : w.largestChunk);
    b->Word(0xFFFFFFFF);  // quality: the default
    b->Word(video ? 0 : SoundBlock(s));
    b->Half(0);
    b->Half(0);
    b->Half(video ? s.width : 0);
    b->Half(video ? s.height : 0);
}

void VideoFormat(const AviWriterSettings &s, const std::vector<uint32_t> &palette, Bytes *b) {
    b->Tag("strf");
    b->Word(kBitmapInfoBytes + 4 * PaletteEntries(s));
    b->Word(kBitmapInfoBytes);
    b->Word(s.width);
    b->Word(s.height);  // positive: rows stored bottom first
    b->Half(1);
    b->Half(s.bitsPerPixel);
    b->Word(0);
    b->Word(FrameDataBytes(s));
    b->Word(0);
    b->Word(0);
    b->Word(PaletteEntries(s));
    b->Word(0);
    for (uint32_t i = 0; i < PaletteEntries(s); ++i) b->Word(i < palette.size() ? palette[i] & 0xFFFFFF : 0);
}

void SoundFormat(const AviWriterSettings &s, Bytes *b) {
    b->Tag("strf");
    b->Word(kWaveFormatBytes);
    b->Half(1);  // PCM
    b->Half(s.channels);
    b->Word(s.sampleRate);
    b->Word(s.sampleRate * SoundBlock(s));
    b->Half(SoundBlock(s));
    b->Half(s.bitsPerSample);
    b->Half(0);
}

void SuperIndex(const AviWriter &w, uint32_t stream, Bytes *b) {
    const std::vector<uint8_t> &entries = w.superIndex[stream];
    b->Tag("indx");
    b->Word(kSuperIndexHeaderBytes + kMostParts * kSuperIndexEntryBytes);
    b->Half(4);  // longs per entry
    b->data.push_back(0);
    b->data.push_back(0);  // an index of indexes
    b->Word(static_cast<uint32_t>(entries.size() / kSuperIndexEntryBytes));
    b->Word(stream == kVideo ? Tag(kVideo, "db") : Tag(kSound, "wb"));
    b->Zeros(12);
    b->data.insert(b->data.end(), entries.begin(), entries.end());
    b->Zeros(kMostParts * kSuperIndexEntryBytes - entries.size());
}

uint64_t List(Bytes *b, const char (&type)[5], const char (&tag)[5] = "LIST") {
    uint64_t at = b->data.size();
    b->Tag(tag);
    b->Word(0);
    b->Tag(type);
    return at;
}

void EndList(Bytes *b, uint64_t at) { StoreLe32(&b->data[at + 4], static_cast<uint32_t>(b->data.size() - at - 8)); }

// Everything up to the first movie list, remembering where the parts that
// are patched at the end lie.
Bytes Headers(AviWriter *w) {
    Bytes b;
    List(&b, "AVI ", "RIFF");
    uint64_t hdrl = List(&b, "hdrl");
    w->avihAt = b.data.size();
    MainHeader(*w, &b);
    for (uint32_t stream = 0; stream < Streams(w->settings); ++stream) {
        uint64_t strl = List(&b, "strl");
        w->strhAt[stream] = b.data.size();
        StreamHeader(*w, stream, &b);
        if (stream == kVideo) w->videoFormatAt = b.data.size();
        stream == kVideo ? VideoFormat(w->settings, w->firstPalette, &b) : SoundFormat(w->settings, &b);
        w->indxAt[stream] = b.data.size();
        SuperIndex(*w, stream, &b);
        EndList(&b, strl);
    }
    uint64_t odml = List(&b, "odml");
    w->dmlhAt = b.data.size();
    b.Tag("dmlh");
    b.Word(kDmlhBytes);
    b.Word(0);
    b.Zeros(kDmlhBytes - 4);
    EndList(&b, odml);
    EndList(&b, hdrl);
    return b;
}

bool StartMovie(AviWriter *w, bool first) {
    Bytes b;
    w->riffStart = first ? 0 : w->at;
    if (!first) List(&b, "AVIX", "RIFF");
    w->moviStart = w->at + b.data.size();
    List(&b, "movi");
    w->riffChunks.clear();
    w->riffFrames = 0;
    w->riffSoundBytes = 0;
    ++w->riffs;
    return Write(w, b.data);
}

bool CheckSettings(const AviWriterSettings &s, std::string *error) {
    bool depth = s.bitsPerPixel == 8 || s.bitsPerPixel == 24 || s.bitsPerPixel == 32;
    bool sound = !s.sound || ((s.channels == 1 || s.channels == 2) && (s.bitsPerSample == 8 || s.bitsPerSample == 16) &&
                              s.sampleRate > 0);
    if (!depth || !sound || s.width == 0 || s.height == 0 || s.width > 65535 || s.height > 65535 || s.rateNum == 0 ||
        s.rateDen == 0) {
        *error =
            "an AVI file is written with 8, 24 or 32-bit frames of 1 to 65535 pixels each way, a frame rate, "
            "and sound (if any) of 8 or 16 bits in 1 or 2 channels.";
        return false;
    }
    return true;
}

bool SamePalette(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b) {
    for (size_t i = 0; i < 256; ++i)
        if (((i < a.size() ? a[i] : 0) & 0xFFFFFF) != ((i < b.size() ? b[i] : 0) & 0xFFFFFF)) return false;
    return true;
}

bool CheckFrame(const AviWriter &w, const Picture *truecolour, const IndexedPicture *indexed, size_t pcmBytes,
                std::string *error) {
    const AviWriterSettings &s = w.settings;
    bool wantIndexed = s.bitsPerPixel == 8;
    bool given = wantIndexed ? indexed && !truecolour : truecolour && !indexed;
    uint32_t width = indexed ? indexed->width : truecolour ? truecolour->width : 0;
    uint32_t height = indexed ? indexed->height : truecolour ? truecolour->height : 0;
    size_t count = indexed ? indexed->indices.size() : truecolour ? truecolour->pixels.size() : 0;
    if (!given || width != s.width || height != s.height || count != size_t{width} * height) {
        *error = wantIndexed ? "an 8-bit AVI file's frames are indexed pictures of the file's size."
                             : "a 24 or 32-bit AVI file's frames are true colour pictures of the file's size.";
        return false;
    }
    if (pcmBytes > 0 && (!s.sound || pcmBytes % SoundBlock(s) != 0 || pcmBytes > UINT32_MAX / 2)) {
        *error = "the sound given with an AVI frame does not fit the file's sound format.";
        return false;
    }
    return true;
}

bool PaletteChanges(const AviWriter &w, const IndexedPicture *indexed) {
    return indexed && w.frames > 0 && !SamePalette(w.palette, indexed->palette);
}

uint64_t ChunkBytes(uint64_t data) { return 8 + data + (data & 1); }

// The bytes the RIFF being written ends with: its standard indexes, and for
// the first one "idx1" too, once the given chunks are added.
uint64_t IndexBytes(const AviWriter &w, uint32_t moreChunks, uint32_t moreSound) {
    uint64_t video = w.riffFrames + 1, sound = 0;
    for (const AviIndexEntry &e : w.riffChunks) sound += e.tag == Tag(kSound, "wb");
    sound += moreSound;
    uint64_t bytes = ChunkBytes(kStandardIndexHeaderBytes + kStandardIndexEntryBytes * video);
    if (sound) bytes += ChunkBytes(kStandardIndexHeaderBytes + kStandardIndexEntryBytes * sound);
    if (w.riffs == 1) bytes += ChunkBytes(kIdx1EntryBytes * (w.riffChunks.size() + moreChunks));
    return bytes;
}

void AddChunk(AviWriter *w, Bytes *b, uint32_t tag, const uint8_t *data, size_t size) {
    w->riffChunks.push_back(AviIndexEntry{tag, w->at + b->data.size(), static_cast<uint32_t>(size)});
    b->Word(tag);
    b->Word(static_cast<uint32_t>(size));
    b->data.insert(b->data.end(), data, data + size);
    if (size & 1) b->data.push_back(0);
    w->largestChunk = std::max(w->largestChunk, static_cast<uint32_t>(size));
}

std::vector<uint8_t> PaletteChange(const std::vector<uint32_t> &palette) {
    Bytes b;
    b.data = {0, 0, 0, 0};  // from entry 0, all 256 (0), no flags
    for (size_t i = 0; i < 256; ++i) {
        uint32_t entry = i < palette.size() ? palette[i] : 0;
        b.data.insert(b.data.end(), {static_cast<uint8_t>(entry >> 16), static_cast<uint8_t>(entry >> 8),
                                     static_cast<uint8_t>(entry), 0});
    }
    return b.data;
}

// Rows bottom first, each padded to whole 32-bit words.
std::vector<uint8_t> FrameData(const AviWriterSettings &s, const Picture *truecolour, const IndexedPicture *indexed) {
    const uint32_t stride = FrameStride(s), bytes = s.bitsPerPixel / 8;
    std::vector<uint8_t> out(FrameDataBytes(s), 0);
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
std::vector<uint8_t> StandardIndex(const AviWriter &w, uint32_t stream) {
    uint32_t tag = stream == kVideo ? Tag(kVideo, "db") : Tag(kSound, "wb");
    uint32_t entries = 0;
    for (const AviIndexEntry &e : w.riffChunks) entries += e.tag == tag;
    if (entries == 0) return {};
    std::vector<uint8_t> b(8 + kStandardIndexHeaderBytes + kStandardIndexEntryBytes * size_t{entries}, 0);
    StoreLe32(&b[0], stream == kVideo ? RiffTag("ix00") : RiffTag("ix01"));
    StoreLe32(&b[4], static_cast<uint32_t>(b.size() - 8));
    StoreLe16(&b[8], 2);  // longs per entry
    b[11] = 1;            // an index of chunks
    StoreLe32(&b[12], entries);
    StoreLe32(&b[16], tag);
    StoreLe32(&b[20], static_cast<uint32_t>(w.moviStart));
    StoreLe32(&b[24], static_cast<uint32_t>(w.moviStart >> 32));
    size_t at = 8 + kStandardIndexHeaderBytes;
    for (const AviIndexEntry &e : w.riffChunks) {
        if (e.tag != tag) continue;
        StoreLe32(&b[at], static_cast<uint32_t>(e.offset + 8 - w.moviStart));
        StoreLe32(&b[at + 4], e.size);
        at += kStandardIndexEntryBytes;
    }
    return b;
}

std::vector<uint8_t> OldIndex(const AviWriter &w) {
    Bytes b;
    b.Tag("idx1");
    b.Word(static_cast<uint32_t>(kIdx1EntryBytes * w.riffChunks.size()));
    for (const AviIndexEntry &e : w.riffChunks) {
        b.Word(e.tag);
        b.Word((e.tag >> 16) == (Tag(kVideo, "pc") >> 16) ? kNoTime : kKeyFrame);
        b.Word(static_cast<uint32_t>(e.offset - (w.moviStart + 8)));
        b.Word(e.size);
    }
    return b.data;
}

bool WriteStandardIndexes(AviWriter *w) {
    for (uint32_t stream = 0; stream < Streams(w->settings); ++stream) {
        std::vector<uint8_t> index = StandardIndex(*w, stream);
        if (index.empty()) continue;
        uint8_t entry[kSuperIndexEntryBytes];
        StoreLe32(entry, static_cast<uint32_t>(w->at));
        StoreLe32(entry + 4, static_cast<uint32_t>(w->at >> 32));
        StoreLe32(entry + 8, static_cast<uint32_t>(index.size()));
        StoreLe32(entry + 12, stream == kVideo ? w->riffFrames
                                               : static_cast<uint32_t>(w->riffSoundBytes / SoundBlock(w->settings)));
        w->superIndex[stream].insert(w->superIndex[stream].end(), entry, entry + sizeof entry);
        if (!Write(w, index)) return false;
    }
    return true;
}

bool EndRiff(AviWriter *w, std::string *error) {
    if (w->superIndex[kVideo].size() >= kMostParts * kSuperIndexEntryBytes) {
        *error = "the AVI file has grown past the " + std::to_string(kMostParts) + " parts its index has room for.";
        return false;
    }
    bool ok = WriteStandardIndexes(w) && PatchLength(w, w->moviStart);
    if (w->riffs == 1) {
        w->firstRiffFrames = w->frames;
        ok = ok && Write(w, OldIndex(*w));
    }
    ok = ok && PatchLength(w, w->riffStart);
    if (!ok) *error = "cannot write the AVI file's index.";
    return ok;
}

bool PatchHeaders(AviWriter *w) {
    Bytes main, dmlh;
    MainHeader(*w, &main);
    bool ok = PatchAt(w, w->avihAt, main.data);
    for (uint32_t stream = 0; stream < Streams(w->settings); ++stream) {
        Bytes header, index;
        StreamHeader(*w, stream, &header);
        SuperIndex(*w, stream, &index);
        ok = ok && PatchAt(w, w->strhAt[stream], header.data) && PatchAt(w, w->indxAt[stream], index.data);
    }
    Bytes format;
    VideoFormat(w->settings, w->firstPalette, &format);
    return ok && PatchAt(w, w->videoFormatAt, format.data) && PatchWord(w, w->dmlhAt + 8, w->frames);
}
}  // namespace

bool StartAvi(AviWriter *w, FILE *file, const AviWriterSettings &s, std::string *error) {
    if (!CheckSettings(s, error)) return false;
    *w = AviWriter{};
    w->file = file;
    w->settings = s;
    Bytes headers = Headers(w);
    if (!FilePosition(file, &w->start) || !Write(w, headers.data) || !StartMovie(w, true)) {
        *error = "cannot write the AVI file's headers.";
        return false;
    }
    return true;
}

bool AddAviFrame(AviWriter *w, const Picture *truecolour, const IndexedPicture *indexed, const uint8_t *pcm,
                 size_t pcmBytes, std::string *error) {
    if (!CheckFrame(*w, truecolour, indexed, pcmBytes, error)) return false;
    bool paletteChange = PaletteChanges(*w, indexed);
    uint64_t bytes = ChunkBytes(FrameDataBytes(w->settings)) + (paletteChange ? ChunkBytes(4 + 4 * 256) : 0) +
                     (pcmBytes ? ChunkBytes(pcmBytes) : 0);
    uint32_t chunks = 1 + paletteChange + (pcmBytes > 0);
    if (!w->riffChunks.empty() &&
        w->at - w->riffStart + bytes + IndexBytes(*w, chunks, pcmBytes > 0) > w->settings.riffLimit &&
        !(EndRiff(w, error) && StartMovie(w, false)))
        return false;
    Bytes b;
    if (indexed && (w->frames == 0 || paletteChange)) {
        if (w->frames == 0) w->firstPalette = indexed->palette;
        w->palette = indexed->palette;
    }
    if (paletteChange) {
        std::vector<uint8_t> change = PaletteChange(indexed->palette);
        AddChunk(w, &b, Tag(kVideo, "pc"), change.data(), change.size());
    }
    std::vector<uint8_t> frame = FrameData(w->settings, truecolour, indexed);
    AddChunk(w, &b, Tag(kVideo, "db"), frame.data(), frame.size());
    if (pcmBytes) AddChunk(w, &b, Tag(kSound, "wb"), pcm, pcmBytes);
    if (!Write(w, b.data)) {
        *error = "cannot write an AVI frame.";
        return false;
    }
    ++w->frames;
    ++w->riffFrames;
    w->soundBytes += pcmBytes;
    w->riffSoundBytes += pcmBytes;
    return true;
}

bool FinishAvi(AviWriter *w, std::string *error) {
    if (w->frames == 0) {
        *error = "an AVI file needs at least one frame.";
        return false;
    }
    if (!EndRiff(w, error)) return false;
    if (!PatchHeaders(w)) {
        *error = "cannot finish the AVI file's headers.";
        return false;
    }
    return true;
}
