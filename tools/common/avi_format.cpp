/*
 * Reads an uncompressed AVI file without holding its pictures or sound in memory. ReadAviFile
 * checks the RIFF "AVI " header; WalkRiff then reads the "hdrl" list into memory, where
 * ParseHeaderList and ParseStreamList pick out each stream's "strh" and "strf", and AssignStreams
 * turns them into the video format, frame rate and audio formats. WalkMovie then goes over the
 * "movi" lists of that form and of any "AVIX" forms after it, and TakeMovieChunk records the
 * offset and size of each frame, palette change and sound chunk. A MovieWalk and StreamRoles carry
 * this state through every form. AviPaletteAt and ReadAviAudio later read bytes back from the same
 * file by those offsets.
 */
#include "tools/common/avi_format.h"

#include <algorithm>
#include <cstdint>

#include "format/bits/byte_order.h"
#include "format/io/file_position.h"
#include "tools/common/riff_walk.h"

namespace {
constexpr uint32_t kFormatPcm = 1;
constexpr uint32_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kBiRgb = 0;
constexpr size_t kBitmapInfoBytes = 40;
constexpr size_t kWaveFormatBytes = 16;
// Header lists above 16 MiB are refused before a buffer of their size is allocated.
constexpr uint64_t kMostHeaderListBytes = 16u << 20;  // stream headers are a few hundred bytes
// Lists nested deeper than this inside a movie list are passed over, which bounds the recursion of
// WalkMovie.
constexpr int kMostListDepth = 4;

// Compressions are numbers (0 uncompressed, 3 bit fields) or four letters.
std::string CompressionName(uint32_t compression) {
    // Each of the four bytes, lowest first, must be printable ASCII; if one is not, as with 0 or
    // 3, the number itself is the name, so 3 gives "compression 3".
    std::string letters;
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>((compression >> (8 * i)) & 0xFF);
        if (c < ' ' || c > '~') return "compression " + std::to_string(compression);
        letters.push_back(c);
    }
    return "compressed as '" + letters + "'";
}

bool ReadBytesAt(FILE *file, uint64_t offset, size_t count, uint8_t *out) {
    // False when the seek fails or fewer than count bytes remain.
    return SeekTo(file, offset) && fread(out, 1, count, file) == count;
}

// One chunk's header inside [at, end): its tag, where its data starts and
// how much of its declared size the file holds.
struct ChunkHeader {
    // The four characters as RiffTag packs them.
    uint32_t tag;
    // The size the header claims, which may run past end.
    uint32_t declared;
    // Offset of the first data byte, 8 past the header.
    uint64_t data;
    // declared cut to end; readers use this, so a truncated file is never read past its enclosing
    // list.
    uint64_t present;
    uint64_t next;  // the following chunk (chunks are padded to even lengths)
};

// Fails, which ends every walk loop, when fewer than 8 bytes are left before end. Example: at 100,
// end 150, declared 60 gives data 108, present 42 and next 168.
bool ReadChunkHeader(FILE *file, uint64_t at, uint64_t end, ChunkHeader *c) {
    uint8_t bytes[8];
    // A chunk of odd length at the end of a list may lack its pad byte, so
    // that the chunk after it seems to start past the end.
    if (at > end || end - at < 8 || !ReadBytesAt(file, at, 8, bytes)) return false;
    c->tag = LoadLe32(bytes);
    c->declared = LoadLe32(bytes + 4);
    c->data = at + 8;
    c->present = std::min<uint64_t>(c->declared, end - c->data);
    c->next = c->data + c->declared + (c->declared & 1);
    return true;
}

// Only a "LIST" chunk with its 4-byte type present counts as a list; anything else, "RIFF"
// included, is a plain chunk to the callers.
bool ListType(FILE *file, const ChunkHeader &c, uint32_t *type) {
    uint8_t bytes[4];
    if (c.tag != RiffTag("LIST") || c.present < 4 || !ReadBytesAt(file, c.data, 4, bytes)) return false;
    *type = LoadLe32(bytes);
    return true;
}

// One stream's "strh" fields and its raw "strf" bytes, copied out of the header list.
struct StreamEntry {
    AviStreamHeader header{};
    std::vector<uint8_t> format;
};

// The "strl" lists of the header list, held in memory.
void ParseStreamList(const uint8_t *bytes, size_t size, StreamEntry *stream) {
    // Each pass needs 8 bytes for a chunk header at at; present is cut to what the list holds. A
    // later "strh" or "strf" replaces an earlier one. A "strh" under 28 bytes leaves the header
    // zeroed, so its type matches neither "vids" nor "auds" and AssignStreams passes the stream
    // over.
    for (size_t at = 0; size - at >= 8; at = NextRiffChunk(at, LoadLe32(bytes + at + 4), size)) {
        uint32_t tag = LoadLe32(bytes + at);
        size_t present = std::min<size_t>(LoadLe32(bytes + at + 4), size - at - 8);
        const uint8_t *data = bytes + at + 8;
        if (tag == RiffTag("strh")) ParseAviStreamHeader(data, present, &stream->header);
        if (tag == RiffTag("strf")) stream->format.assign(data, data + present);
    }
}

void ParseHeaderList(const uint8_t *bytes, size_t size, std::vector<StreamEntry> *streams) {
    // Each "strl" list becomes one StreamEntry in file order, so a stream's index in streams is
    // the number its movie chunks carry.
    for (size_t at = 0; size - at >= 12; at = NextRiffChunk(at, LoadLe32(bytes + at + 4), size)) {
        size_t present = std::min<size_t>(LoadLe32(bytes + at + 4), size - at - 8);
        if (LoadLe32(bytes + at) == RiffTag("LIST") && present >= 4 && LoadLe32(bytes + at + 8) == RiffTag("strl")) {
            streams->emplace_back();
            // present - 4 skips the "strl" type; present >= 4 was checked first, so it cannot
            // wrap.
            ParseStreamList(bytes + at + 12, present - 4, &streams->back());
        }
    }
}

// What each stream number of the movie lists feeds.
struct StreamRoles {
    // Stream number of the video stream, -1 until one is found.
    int video = -1;
    std::vector<int> audioOf;  // per stream: index into AviFile::audio, or -1
};

// The first "vids" stream becomes the video and later ones are ignored. A bad video format fails
// the whole read, while a bad audio format only adds a note and leaves audioOf at -1, so that
// stream's chunks are skipped.
bool AssignStreams(const std::vector<StreamEntry> &streams, AviFile *out, StreamRoles *roles, std::string *error) {
    roles->audioOf.assign(streams.size(), -1);
    for (size_t s = 0; s < streams.size(); ++s) {
        const StreamEntry &e = streams[s];
        std::string problem;
        if (e.header.type == RiffTag("vids") && roles->video < 0) {
            if (!ParseAviVideoFormat(e.format.data(), e.format.size(), &out->video, error)) return false;
            // ParseAviVideoFormat has already checked that the palette is whole, so this result is
            // not needed.
            if (out->video.bitsPerPixel == 8) ParseAviPalette(e.format.data(), e.format.size(), &out->palette);
            roles->video = static_cast<int>(s);
            // The rate is kept only when both numbers are nonzero: rate 30000 and scale 1001 give
            // 30000/1001; either one 0 gives 0/0.
            out->rateNum = e.header.scale ? e.header.rate : 0;
            out->rateDen = e.header.rate ? e.header.scale : 0;
            if (out->rateNum == 0) out->rateDen = 0;
        } else if (e.header.type == RiffTag("auds")) {
            AviAudioStream audio{};
            if (ParseAviAudioFormat(e.format.data(), e.format.size(), &audio.format, &problem)) {
                roles->audioOf[s] = static_cast<int>(out->audio.size());
                out->audio.push_back(audio);
            } else {
                out->notes.push_back("audio stream " + std::to_string(s) + " is left out: " + problem);
            }
        }
    }
    if (roles->video < 0) {
        *error = "the AVI file has no video stream.";
        return false;
    }
    return true;
}

// State shared by the whole walk across every RIFF form: frameBytes is the size of one full frame,
// set once the header list is read, and partialFrame records that some frame chunk was too short.
struct MovieWalk {
    FILE *file;
    const StreamRoles *roles;
    AviFile *out;
    uint64_t frameBytes;
    bool partialFrame;
};

void TakeMovieChunk(MovieWalk *w, const ChunkHeader &c) {
    // Chunks whose tag does not begin with two digits, such as "JUNK", are ignored.
    int stream = AviChunkStream(c.tag);
    if (stream < 0) return;
    if (stream == w->roles->video) {
        // The upper two bytes hold the tag's last two letters, so shifting "00pc" compares only
        // "pc", whatever the stream number.
        uint32_t kind = c.tag >> 16;
        // Only a palette change that is wholly present is kept; it is numbered with the count of
        // frames so far, so it applies from the next frame recorded.
        if (kind == (RiffTag("00pc") >> 16) && c.present == c.declared) {
            uint32_t frame = static_cast<uint32_t>(w->out->frames.size());
            w->out->paletteChanges.push_back(AviPaletteChange{frame, AviChunk{c.data, c.declared}});
        }
        if (kind != (RiffTag("00db") >> 16) && kind != (RiffTag("00dc") >> 16)) return;
        if (c.declared == 0) {
            // A dropped frame shows the one before it again.
            w->out->frames.push_back(w->out->frames.empty() ? AviChunk{0, 0} : w->out->frames.back());
        } else if (c.present < w->frameBytes) {
            w->partialFrame = true;
        } else {
            // Bytes past one frame are ignored; the chunk is recorded at frame size.
            w->out->frames.push_back(AviChunk{c.data, static_cast<uint32_t>(w->frameBytes)});
        }
        return;
    }
    // Stream numbers run up to 99, so the number is checked against the count of streams; only
    // audio streams that parsed get chunks, and empty chunks are skipped.
    if (static_cast<size_t>(stream) < w->roles->audioOf.size() && w->roles->audioOf[stream] >= 0 && c.present > 0)
        w->out->audio[w->roles->audioOf[stream]].chunks.push_back(AviChunk{c.data, static_cast<uint32_t>(c.present)});
}

// Any list is entered, not only "rec ", up to kMostListDepth levels; its 4 type bytes are skipped
// and its end is cut to what the file holds.
void WalkMovie(MovieWalk *w, uint64_t at, uint64_t end, int depth) {
    ChunkHeader c;
    while (ReadChunkHeader(w->file, at, end, &c)) {
        uint32_t type = 0;
        if (ListType(w->file, c, &type)) {
            // "rec " lists group the chunks of one moment.
            if (depth < kMostListDepth) WalkMovie(w, c.data + 4, c.data + c.present, depth + 1);
        } else {
            TakeMovieChunk(w, c);
        }
        at = c.next;
    }
}

bool ReadHeaderList(FILE *file, const ChunkHeader &c, std::vector<StreamEntry> *streams, std::string *error) {
    if (c.present > kMostHeaderListBytes) {
        *error = "the AVI file's header list is implausibly large.";
        return false;
    }
    // ListType has ensured present is at least 4, so present - 4 cannot wrap; the list type is
    // skipped.
    std::vector<uint8_t> bytes(static_cast<size_t>(c.present - 4));
    if (!ReadBytesAt(file, c.data + 4, bytes.size(), bytes.data())) {
        *error = "cannot read the AVI file's header list.";
        return false;
    }
    ParseHeaderList(bytes.data(), bytes.size(), streams);
    return true;
}

// The lists of one RIFF form: the header list (only in "AVI ") and the movie.
bool WalkRiff(FILE *file, uint64_t at, uint64_t end, bool first, MovieWalk *walk, StreamRoles *roles,
              std::string *error) {
    ChunkHeader c;
    // In the "AVI " form the header list must come before any movie list, and only the first one
    // counts; a movie list met earlier is skipped. In an "AVIX" form (first false) there is no
    // header list, and movie lists are taken at once.
    bool haveHeader = !first;
    while (ReadChunkHeader(file, at, end, &c)) {
        uint32_t type = 0;
        if (ListType(file, c, &type)) {
            if (type == RiffTag("hdrl") && first && !haveHeader) {
                std::vector<StreamEntry> streams;
                if (!ReadHeaderList(file, c, &streams, error) || !AssignStreams(streams, walk->out, roles, error))
                    return false;
                // Uses the video format AssignStreams has just filled in.
                walk->frameBytes = AviFrameBytes(walk->out->video);
                haveHeader = true;
            } else if (type == RiffTag("movi") && haveHeader) {
                WalkMovie(walk, c.data + 4, c.data + c.present, 0);
            }
        }
        at = c.next;
    }
    if (!haveHeader) *error = "the AVI file has no header list before its movie data.";
    return haveHeader;
}

// Rounds each stream's total down to whole sample frames: 16-bit stereo makes 4-byte frames, so
// 1002 bytes give 1000. frameBytes is never 0 because ParseAviAudioFormat admits only 1 or 2
// channels of 8 or 16 bits.
void CountAudio(AviFile *out) {
    for (AviAudioStream &a : out->audio) {
        uint64_t total = 0;
        for (const AviChunk &c : a.chunks) total += c.size;
        uint64_t frameBytes = uint64_t{a.format.channels} * a.format.bitsPerSample / 8;
        a.bytes = total - total % frameBytes;
    }
}
}  // namespace

// Needs 28 bytes, the type at 0, scale at 20 and rate at 24; anything shorter leaves out
// untouched.
bool ParseAviStreamHeader(const uint8_t *strh, size_t size, AviStreamHeader *out) {
    // fccType, fccHandler, flags, priority and language, initial frames, scale, rate
    if (size < 28) return false;
    *out = AviStreamHeader{LoadLe32(strh), LoadLe32(strh + 20), LoadLe32(strh + 24)};
    return true;
}

bool ParseAviVideoFormat(const uint8_t *strf, size_t size, AviVideoFormat *out, std::string *error) {
    // The header's own size at byte 0 must be at least 40 too, since the palette starts where that
    // size says the header ends.
    if (size < kBitmapInfoBytes || LoadLe32(strf) < kBitmapInfoBytes) {
        *error = "the AVI file's video format is too short to be a bitmap header.";
        return false;
    }
    // Width at 4 and height at 8 are signed; the bit count is at 14 and the compression at 16.
    auto width = static_cast<int32_t>(LoadLe32(strf + 4)), height = static_cast<int32_t>(LoadLe32(strf + 8));
    uint32_t bits = LoadLe16(strf + 14), compression = LoadLe32(strf + 16);
    if (compression != kBiRgb || (bits != 8 && bits != 24 && bits != 32)) {
        *error = "the AVI file's video is " + CompressionName(compression) + " with " + std::to_string(bits) +
                 " bits per pixel; quarv reads only uncompressed RGB24, RGB32 and 8-bit with a palette.";
        return false;
    }
    std::vector<uint32_t> palette;
    if (bits == 8 && !ParseAviPalette(strf, size, &palette)) {
        *error = "the AVI file's 8-bit video format lacks its palette.";
        return false;
    }
    // INT32_MIN is refused because it cannot be negated; a height of -480 gives 480 with topDown
    // set.
    if (width <= 0 || height == 0 || height == INT32_MIN || width > 65535 || height > 65535 || height < -65535) {
        *error = "the AVI file's picture size is impossible.";
        return false;
    }
    *out = AviVideoFormat{static_cast<uint32_t>(width), static_cast<uint32_t>(height < 0 ? -height : height), bits,
                          height < 0};
    return true;
}

bool ParseAviPalette(const uint8_t *strf, size_t size, std::vector<uint32_t> *palette) {
    // headerBytes is the header's own size at 0 and entries its colours-used count at 32; reading
    // offset 32 needs 36 bytes, which both calls here check first. A 40-byte header with 16
    // entries needs 104 bytes, and entries 16 to 255 stay opaque black.
    uint32_t headerBytes = LoadLe32(strf), entries = LoadLe32(strf + 32);
    if (entries == 0) entries = 256;
    if (entries > 256 || headerBytes > size || (size - headerBytes) / 4 < entries) return false;
    palette->assign(256, 0xFF000000u);
    // The fourth byte of each entry is replaced by 0xFF, so every colour is opaque.
    for (uint32_t i = 0; i < entries; ++i) (*palette)[i] = 0xFF000000u | LoadLe32(strf + headerBytes + 4 * i);
    return true;
}

bool ParseAviAudioFormat(const uint8_t *strf, size_t size, AviAudioFormat *out, std::string *error) {
    if (size < kWaveFormatBytes) {
        *error = "its format is too short.";
        return false;
    }
    // Format code at 0, channels at 2, sample rate at 4, bits per sample at 14; out is filled even
    // when the checks below fail.
    uint32_t code = LoadLe16(strf);
    // The sub-format of WAVE_FORMAT_EXTENSIBLE starts with the plain code.
    if (code == kFormatExtensible && size >= 26) code = LoadLe16(strf + 24);
    *out = AviAudioFormat{LoadLe32(strf + 4), LoadLe16(strf + 2), LoadLe16(strf + 14)};
    if (code != kFormatPcm)
        *error = "it is not PCM (format 0x" + std::to_string(code) + ").";
    else if (out->channels < 1 || out->channels > 2)
        *error = "it has " + std::to_string(out->channels) + " channels (1 or 2 are read).";
    else if (out->bitsPerSample != 8 && out->bitsPerSample != 16)
        *error = "it has " + std::to_string(out->bitsPerSample) + "-bit samples (8 or 16 are read).";
    else if (out->sampleRate == 0)
        *error = "its sample rate is 0.";
    else
        return true;
    return false;
}

int AviChunkStream(uint32_t tag) {
    // A tag's first character is its lowest byte, so "01wb" gives tens 0 and ones 1: stream 1.
    auto digit = [](uint32_t c) { return c >= '0' && c <= '9' ? static_cast<int>(c - '0') : -1; };
    int tens = digit(tag & 0xFF), ones = digit((tag >> 8) & 0xFF);
    return tens < 0 || ones < 0 ? -1 : tens * 10 + ones;
}

uint64_t AviFrameBytes(const AviVideoFormat &format) {
    // Example: width 101 at 24 bits is 2424 bits, rounded up to 2432, so each row takes 304 bytes
    // rather than 303.
    return (uint64_t{format.width} * format.bitsPerPixel + 31) / 32 * 4 * format.height;
}

// Rows are stored bottom first unless topDown, so output row r reads stored row height - 1 - r.
// 8-bit pixels look up palette, or are opaque black without one; 24-bit ones are opaque; 32-bit
// ones keep their fourth byte as alpha.
void AviFrameToBgra(const AviVideoFormat &format, const uint8_t *frame, uint32_t *pixels, const uint32_t *palette) {
    uint64_t stride = (uint64_t{format.width} * format.bitsPerPixel + 31) / 32 * 4;
    uint32_t step = format.bitsPerPixel / 8, alphaSeen = 0;
    for (uint32_t r = 0; r < format.height; ++r) {
        const uint8_t *row = frame + stride * (format.topDown ? r : format.height - 1 - r);
        uint32_t *out = pixels + size_t{r} * format.width;
        if (step == 1) {
            for (uint32_t c = 0; c < format.width; ++c) out[c] = palette ? palette[row[c]] : 0xFF000000u;
            continue;
        }
        for (uint32_t c = 0; c < format.width; ++c, row += step) {
            uint32_t alpha = step == 4 ? row[3] : 0xFF;
            // alphaSeen ORs every alpha, so it stays 0 only when all fourth bytes are 0, and then
            // every pixel is made opaque below.
            alphaSeen |= step == 4 ? alpha : 0;
            out[c] = alpha << 24 | uint32_t{row[2]} << 16 | uint32_t{row[1]} << 8 | row[0];
        }
    }
    if (step == 4 && alphaSeen == 0)
        for (size_t i = 0; i < size_t{format.width} * format.height; ++i) pixels[i] |= 0xFF000000u;
}

bool ReadAviFile(FILE *file, uint64_t size, AviFile *out, std::string *error) {
    *out = AviFile{};
    ChunkHeader riff;
    uint8_t form[4];
    if (!ReadChunkHeader(file, 0, size, &riff) || riff.tag != RiffTag("RIFF") || riff.present < 4 ||
        !ReadBytesAt(file, 8, 4, form) || LoadLe32(form) != RiffTag("AVI ")) {
        *error = "the file is not an AVI file.";
        return false;
    }
    StreamRoles roles;
    MovieWalk walk{file, &roles, out, 0, false};
    // The first form's chunks run from 12, past the "RIFF" header and the "AVI " form type, to the
    // end of what the file holds of that form.
    if (!WalkRiff(file, 12, riff.data + riff.present, true, &walk, &roles, error)) return false;
    // Files past 1 GB go on in "AVIX" forms, each with a movie list of its own.
    for (uint64_t at = riff.next; ReadChunkHeader(file, at, size, &riff) && riff.tag == RiffTag("RIFF");
         at = riff.next) {
        // The loop stops at the first chunk that is not a "RIFF" of form "AVIX"; each "AVIX" walk
        // adds to the same walk state.
        if (riff.present < 4 || !ReadBytesAt(file, riff.data, 4, form) || LoadLe32(form) != RiffTag("AVIX")) break;
        WalkRiff(file, riff.data + 4, riff.data + riff.present, false, &walk, &roles, error);
    }
    if (walk.partialFrame) out->notes.push_back("a video chunk shorter than a frame is left out");
    CountAudio(out);
    return true;
}

// Byte 0 is the first entry, byte 1 the count (0 meaning 256), bytes 2 and 3 flags; entries are
// red, green, blue, flags and are stored with blue in the low byte. First 250 with count 10
// reaches 260 and is refused.
bool ApplyAviPaletteChange(const uint8_t *change, size_t size, std::vector<uint32_t> *palette) {
    if (size < 4) return false;
    uint32_t first = change[0], count = change[1] ? change[1] : 256;
    if (first + count > 256 || size < 4 + 4 * size_t{count}) return false;
    palette->resize(256, 0xFF000000u);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t *entry = change + 4 + 4 * i;
        (*palette)[first + i] = 0xFF000000u | uint32_t{entry[0]} << 16 | uint32_t{entry[1]} << 8 | entry[2];
    }
    return true;
}

// The walk records changes in frame order, so the loop stops at the first one past frame; each
// call replays every earlier change from the stream's palette, and a change numbered 5 applies to
// frame 5 onward.
bool AviPaletteAt(FILE *file, const AviFile &avi, uint32_t frame, std::vector<uint32_t> *palette) {
    *palette = avi.palette;
    std::vector<uint8_t> change;
    for (const AviPaletteChange &p : avi.paletteChanges) {
        if (p.frame > frame) break;
        change.resize(p.chunk.size);
        if (!ReadBytesAt(file, p.chunk.offset, change.size(), change.data()) ||
            !ApplyAviPaletteChange(change.data(), change.size(), palette))
            return false;
    }
    return true;
}

bool ReadAviAudio(FILE *file, const AviAudioStream &stream, std::vector<uint8_t> *bytes) {
    // Past 2 GB a 32-bit build cannot hold the sound.
    if (stream.bytes > PTRDIFF_MAX) return false;
    // bytes counts only whole sample frames, so the last chunk is cut to fit and a trailing
    // partial frame is left out.
    bytes->resize(static_cast<size_t>(stream.bytes));
    size_t at = 0;
    for (const AviChunk &c : stream.chunks) {
        // take is 0 once the buffer is full, and such chunks are not read.
        size_t take = std::min<size_t>(c.size, bytes->size() - at);
        if (take > 0 && !ReadBytesAt(file, c.offset, take, bytes->data() + at)) return false;
        at += take;
    }
    return true;
}
