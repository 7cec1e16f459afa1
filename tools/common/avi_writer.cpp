/*
 * Writes an AVI file in the OpenDML layout one frame at a time, with all state in an AviWriter.
 * StartAvi checks the settings, writes the header list filled from an empty writer, remembering
 * where each part to be patched lies, and opens the first movie list. AddAviFrame appends a
 * palette change, the frame and any sound as chunks, each recorded in riffChunks, and when the
 * current RIFF would pass riffLimit it ends that RIFF with its indexes and starts an "AVIX" one.
 * FinishAvi ends the last RIFF and rewrites the headers with the final counts, so calls go
 * StartAvi, then AddAviFrame at least once, then FinishAvi.
 */
#include "tools/common/avi_writer.h"

#include <algorithm>

#include "format/bits/byte_order.h"
#include "format/io/file_position.h"
#include "tools/common/avi_writer_chunks.h"

namespace {
constexpr uint32_t kDmlhBytes = 248;

bool Write(AviWriter *w, const std::vector<uint8_t> &bytes) {
    // w->at advances only after a whole write; it is the offset from w->start, not the file
    // position.
    if (fwrite(bytes.data(), 1, bytes.size(), w->file) != bytes.size()) return false;
    w->at += bytes.size();
    return true;
}

bool PatchAt(AviWriter *w, uint64_t at, const std::vector<uint8_t> &bytes) {
    // Seeks back to the end afterwards, so the next Write appends where writing left off.
    return SeekTo(w->file, w->start + at) && fwrite(bytes.data(), 1, bytes.size(), w->file) == bytes.size() &&
           SeekTo(w->file, w->start + w->at);
}

bool PatchWord(AviWriter *w, uint64_t at, uint32_t value) {
    AviBytes b;
    b.Word(value);
    return PatchAt(w, at, b.data);
}

// A chunk's or list's length: what follows its 8-byte header.
bool PatchLength(AviWriter *w, uint64_t header) {
    // Valid only while the chunk ends at the current end: a header at 100 with at 1108 gets length
    // 1000.
    return PatchWord(w, header + 4, static_cast<uint32_t>(w->at - header - 8));
}

// Everything up to the first movie list, remembering where the parts that
// are patched at the end lie.
AviBytes Headers(AviWriter *w) {
    // Offsets recorded here are offsets within b; they equal offsets from w->start because these
    // bytes are the first written, at at 0.
    AviBytes b;
    BeginAviList(&b, "AVI ", "RIFF");
    uint64_t hdrl = BeginAviList(&b, "hdrl");
    w->avihAt = b.data.size();
    AppendAviMainHeader(*w, &b);
    for (uint32_t stream = 0; stream < AviStreams(w->settings); ++stream) {
        uint64_t strl = BeginAviList(&b, "strl");
        w->strhAt[stream] = b.data.size();
        AppendAviStreamHeader(*w, stream, &b);
        if (stream == kAviVideo) w->videoFormatAt = b.data.size();
        stream == kAviVideo ? AppendAviVideoFormat(w->settings, w->firstPalette, &b)
                            : AppendAviSoundFormat(w->settings, &b);
        w->indxAt[stream] = b.data.size();
        AppendAviSuperIndex(*w, stream, &b);
        EndAviList(&b, strl);
    }
    uint64_t odml = BeginAviList(&b, "odml");
    w->dmlhAt = b.data.size();
    // The dmlh holds 248 bytes: a total frame count, patched at dmlhAt + 8 by PatchHeaders, then
    // zeros.
    b.Tag("dmlh");
    b.Word(kDmlhBytes);
    b.Word(0);
    b.Zeros(kDmlhBytes - 4);
    EndAviList(&b, odml);
    EndAviList(&b, hdrl);
    return b;
}

bool StartMovie(AviWriter *w, bool first) {
    AviBytes b;
    // The first RIFF is the one Headers began at offset 0; later ones open an "AVIX" RIFF here.
    // moviStart is where the movie list's header will lie.
    w->riffStart = first ? 0 : w->at;
    if (!first) BeginAviList(&b, "AVIX", "RIFF");
    w->moviStart = w->at + b.data.size();
    BeginAviList(&b, "movi");
    w->riffChunks.clear();
    w->riffFrames = 0;
    w->riffSoundBytes = 0;
    // riffs counts the forms started, so riffs == 1 marks the first, the only one given an "idx1".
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
    // Compares all 256 entries without their top byte; entries past a palette's end count as 0.
    for (size_t i = 0; i < 256; ++i)
        if (((i < a.size() ? a[i] : 0) & 0xFFFFFF) != ((i < b.size() ? b[i] : 0) & 0xFFFFFF)) return false;
    return true;
}

bool CheckFrame(const AviWriter &w, const Picture *truecolour, const IndexedPicture *indexed, size_t pcmBytes,
                std::string *error) {
    const AviWriterSettings &s = w.settings;
    bool wantIndexed = s.bitsPerPixel == 8;
    // Exactly one picture must be given, indexed for 8-bit files and true colour otherwise, with
    // the settings' size and a full pixel count.
    bool given = wantIndexed ? indexed && !truecolour : truecolour && !indexed;
    uint32_t width = indexed ? indexed->width : truecolour ? truecolour->width : 0;
    uint32_t height = indexed ? indexed->height : truecolour ? truecolour->height : 0;
    size_t count = indexed ? indexed->indices.size() : truecolour ? truecolour->pixels.size() : 0;
    if (!given || width != s.width || height != s.height || count != size_t{width} * height) {
        *error = wantIndexed ? "an 8-bit AVI file's frames are indexed pictures of the file's size."
                             : "a 24 or 32-bit AVI file's frames are true colour pictures of the file's size.";
        return false;
    }
    // Sound must be whole blocks of AviSoundBlock bytes, and at most UINT32_MAX / 2 bytes.
    if (pcmBytes > 0 && (!s.sound || pcmBytes % AviSoundBlock(s) != 0 || pcmBytes > UINT32_MAX / 2)) {
        *error = "the sound given with an AVI frame does not fit the file's sound format.";
        return false;
    }
    return true;
}

bool PaletteChanges(const AviWriter &w, const IndexedPicture *indexed) {
    // The first frame is never a change: its palette goes into the video format header.
    return indexed && w.frames > 0 && !SamePalette(w.palette, indexed->palette);
}

// 8 header bytes plus data padded to even length: 1001 bytes of data take 1010.
uint64_t ChunkBytes(uint64_t data) { return 8 + data + (data & 1); }

// The bytes the RIFF being written ends with: its standard indexes, and for
// the first one "idx1" too, once the given chunks are added.
uint64_t IndexBytes(const AviWriter &w, uint32_t moreChunks, uint32_t moreSound) {
    // video counts the frame about to be added; sound counts the "wb" chunks so far plus the one
    // about to be added. The "idx1" has one entry for every chunk of the first RIFF, palette
    // changes included.
    uint64_t video = w.riffFrames + 1, sound = 0;
    for (const AviIndexEntry &e : w.riffChunks) sound += e.tag == AviChunkTag(kAviSound, "wb");
    sound += moreSound;
    uint64_t bytes = ChunkBytes(kAviStandardIndexHeaderBytes + kAviStandardIndexEntryBytes * video);
    if (sound) bytes += ChunkBytes(kAviStandardIndexHeaderBytes + kAviStandardIndexEntryBytes * sound);
    if (w.riffs == 1) bytes += ChunkBytes(kAviIdx1EntryBytes * (w.riffChunks.size() + moreChunks));
    return bytes;
}

void AddChunk(AviWriter *w, AviBytes *b, uint32_t tag, const uint8_t *data, size_t size) {
    // The offset is that of the chunk's header: b is written at w->at, so its place is w->at plus
    // what b already holds. The recorded size leaves out the pad byte.
    w->riffChunks.push_back(AviIndexEntry{tag, w->at + b->data.size(), static_cast<uint32_t>(size)});
    b->Word(tag);
    b->Word(static_cast<uint32_t>(size));
    b->data.insert(b->data.end(), data, data + size);
    if (size & 1) b->data.push_back(0);
    w->largestChunk = std::max(w->largestChunk, static_cast<uint32_t>(size));
}

bool WriteStandardIndexes(AviWriter *w) {
    for (uint32_t stream = 0; stream < AviStreams(w->settings); ++stream) {
        std::vector<uint8_t> index = AviStandardIndex(*w, stream);
        // An empty index is neither written nor entered in the super index.
        if (index.empty()) continue;
        uint8_t entry[kAviSuperIndexEntryBytes];
        // Each super index entry is the index's 64-bit offset, its size and its duration, in
        // frames for video and sound blocks for audio; the offset is taken before Write moves at.
        StoreLe32(entry, static_cast<uint32_t>(w->at));
        StoreLe32(entry + 4, static_cast<uint32_t>(w->at >> 32));
        StoreLe32(entry + 8, static_cast<uint32_t>(index.size()));
        StoreLe32(entry + 12, stream == kAviVideo
                                  ? w->riffFrames
                                  : static_cast<uint32_t>(w->riffSoundBytes / AviSoundBlock(w->settings)));
        w->superIndex[stream].insert(w->superIndex[stream].end(), entry, entry + sizeof entry);
        if (!Write(w, index)) return false;
    }
    return true;
}

bool EndRiff(AviWriter *w, std::string *error) {
    // The super index has room for kAviMostParts entries per stream, so a RIFF past that is
    // refused.
    if (w->superIndex[kAviVideo].size() >= kAviMostParts * kAviSuperIndexEntryBytes) {
        *error = "the AVI file has grown past the " + std::to_string(kAviMostParts) + " parts its index has room for.";
        return false;
    }
    // The standard indexes go inside the movie list before its length is patched, so they count in
    // it; the first RIFF's "idx1" follows the movie list, and the RIFF's length is patched last to
    // cover both.
    bool ok = WriteStandardIndexes(w) && PatchLength(w, w->moviStart);
    if (w->riffs == 1) {
        // Every frame so far lies in the first RIFF.
        w->firstRiffFrames = w->frames;
        ok = ok && Write(w, AviOldIndex(*w));
    }
    ok = ok && PatchLength(w, w->riffStart);
    if (!ok) *error = "cannot write the AVI file's index.";
    return ok;
}

// Rebuilds each header part from the final state with the same Append functions and writes it over
// its recorded offset; the total frame count goes 8 bytes into the dmlh, after its tag and length.
bool PatchHeaders(AviWriter *w) {
    AviBytes main, dmlh;
    AppendAviMainHeader(*w, &main);
    bool ok = PatchAt(w, w->avihAt, main.data);
    for (uint32_t stream = 0; stream < AviStreams(w->settings); ++stream) {
        AviBytes header, index;
        AppendAviStreamHeader(*w, stream, &header);
        AppendAviSuperIndex(*w, stream, &index);
        ok = ok && PatchAt(w, w->strhAt[stream], header.data) && PatchAt(w, w->indxAt[stream], index.data);
    }
    AviBytes format;
    AppendAviVideoFormat(w->settings, w->firstPalette, &format);
    return ok && PatchAt(w, w->videoFormatAt, format.data) && PatchWord(w, w->dmlhAt + 8, w->frames);
}
}  // namespace

bool StartAvi(AviWriter *w, FILE *file, const AviWriterSettings &s, std::string *error) {
    if (!CheckSettings(s, error)) return false;
    *w = AviWriter{};
    w->file = file;
    w->settings = s;
    AviBytes headers = Headers(w);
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
    uint64_t bytes = ChunkBytes(AviFrameDataBytes(w->settings)) + (paletteChange ? ChunkBytes(4 + 4 * 256) : 0) +
                     (pcmBytes ? ChunkBytes(pcmBytes) : 0);
    uint32_t chunks = 1 + paletteChange + (pcmBytes > 0);
    // A new RIFF starts only when the current one holds chunks and its size so far, plus the new
    // chunks and the indexes it would then end with, passes riffLimit; a fresh RIFF always takes
    // the frame, however large.
    if (!w->riffChunks.empty() &&
        w->at - w->riffStart + bytes + IndexBytes(*w, chunks, pcmBytes > 0) > w->settings.riffLimit &&
        !(EndRiff(w, error) && StartMovie(w, false)))
        return false;
    AviBytes b;
    // The first indexed frame sets both the header palette and the current one; a later change
    // updates only the current one.
    if (indexed && (w->frames == 0 || paletteChange)) {
        if (w->frames == 0) w->firstPalette = indexed->palette;
        w->palette = indexed->palette;
    }
    // The palette change chunk comes before the frame it applies to, and the sound after the
    // frame.
    if (paletteChange) {
        std::vector<uint8_t> change = AviPaletteChangeData(indexed->palette);
        AddChunk(w, &b, AviChunkTag(kAviVideo, "pc"), change.data(), change.size());
    }
    std::vector<uint8_t> frame = AviFrameData(w->settings, truecolour, indexed);
    AddChunk(w, &b, AviChunkTag(kAviVideo, "db"), frame.data(), frame.size());
    if (pcmBytes) AddChunk(w, &b, AviChunkTag(kAviSound, "wb"), pcm, pcmBytes);
    if (!Write(w, b.data)) {
        *error = "cannot write an AVI frame.";
        return false;
    }
    // Counters move only after a successful write.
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
    // EndRiff writes the last indexes first, since PatchHeaders rebuilds the super index and
    // counts from their final state.
    if (!EndRiff(w, error)) return false;
    if (!PatchHeaders(w)) {
        *error = "cannot finish the AVI file's headers.";
        return false;
    }
    return true;
}
