/*
 * Opens a video input of one of three kinds and hands out its frames as 32-bit pixels by index.
 * OpenFrameSource picks the kind from a numbered-name pattern or the file's first 12 bytes. Each
 * opener fills the FrameSource with size and frame count, plus the rate for Y4M and AVI. Y4M
 * frames are indexed up front, AVI frames come from the parsed chunk list, and a BMP run reads one
 * file per frame. ReadSourceFrame dispatches on the kind, ReadSourceSound reads AVI sound, and
 * CloseFrameSource closes the file an opener left in source->file, including after a failed open.
 */
#include "tools/common/frame_source.h"

#include <cstdint>
#include <cstring>

#include "format/io/file_position.h"
#include "tools/common/bmp_format.h"
#include "tools/common/file_failure.h"
#include "tools/common/wav_reader.h"

namespace {
constexpr size_t kMaxHeaderLine = 4096;

// A line up to '\n' (not included); false at the end of the file or when
// the line is longer than any header has reason to be.
bool ReadLine(FILE *f, std::string *line) {
    // A last line without '\n' counts as the end of the file and is dropped; so is any line over
    // 4096 bytes.
    line->clear();
    for (;;) {
        int c = getc(f);
        if (c == EOF) return false;
        if (c == '\n') return true;
        if (line->size() >= kMaxHeaderLine) return false;
        line->push_back(static_cast<char>(c));
    }
}

// Frames are read whole, and their pixels held whole: a 32-bit build cannot
// address the largest pictures the headers allow.
bool FrameFitsInMemory(uint64_t frameBytes, uint32_t width, uint32_t height) {
    // Both the frame's bytes in the file and its width x height 32-bit pixels must fit within
    // PTRDIFF_MAX.
    return frameBytes <= PTRDIFF_MAX && uint64_t{width} * height <= PTRDIFF_MAX / sizeof(uint32_t);
}

std::string TooLargeToHold(const FrameSource &s) {
    return "frames of " + std::to_string(s.width) + " x " + std::to_string(s.height) +
           " are too large to hold in memory.";
}

// Walks the FRAME lines once so that the frame count is known before
// compressing starts (the file's index is sized by it).
bool IndexY4mFrames(FrameSource *s, uint64_t fileSize, std::string *error) {
    // Each frame is a FRAME line, possibly with parameters after the word, followed by a fixed
    // number of bytes. Only the offset of the data is kept.
    uint64_t frameBytes = Y4mFrameBytes(s->y4m);
    std::string line;
    for (;;) {
        if (!ReadLine(s->file, &line)) break;
        // For a line shorter than five characters, including an empty one, compare is nonzero, so
        // such a line counts as damage.
        if (line.compare(0, 5, "FRAME") != 0) {
            *error = "Y4M stream is damaged: a frame does not start with FRAME.";
            return false;
        }
        uint64_t at = 0;
        // A frame with fewer bytes left than a whole frame is not indexed. partialLastFrame
        // records this, and the frames before it are kept.
        if (!FilePosition(s->file, &at) || fileSize - at < frameBytes) {
            s->partialLastFrame = true;
            break;
        }
        s->frameData.push_back(at);
        // A failed seek ends the index; the frames recorded so far remain.
        if (!SeekTo(s->file, at + frameBytes)) break;
    }
    s->frameCount = static_cast<uint32_t>(s->frameData.size());
    return true;
}

bool OpenY4m(const std::string &name, FrameSource *s, std::string *error) {
    s->kind = SourceKind::Y4M;
    s->file = fopen(name.c_str(), "rb");
    uint64_t size = 0;
    if (!s->file || !FileSize(s->file, &size) || !SeekTo(s->file, 0)) {
        *error = CannotRead(name);
        return false;
    }
    std::string header;
    if (!ReadLine(s->file, &header) || !ParseY4mHeader(header, &s->y4m, error)) {
        // ParseY4mHeader's own sentence is kept. A header line that ReadLine could not finish gets
        // the cut-short sentence, provided error came in empty.
        if (error->empty()) *error = "Y4M header of '" + name + "' is cut short.";
        return false;
    }
    s->width = s->y4m.width;
    s->height = s->y4m.height;
    s->rateNum = s->y4m.rateNum;
    s->rateDen = s->y4m.rateDen;
    // This is checked before indexing, so no offsets are gathered for frames too large to read.
    if (!FrameFitsInMemory(Y4mFrameBytes(s->y4m), s->width, s->height)) {
        *error = "'" + name + "': " + TooLargeToHold(*s);
        return false;
    }
    return IndexY4mFrames(s, size, error);
}

bool OpenAvi(const std::string &name, FrameSource *s, std::string *error) {
    s->kind = SourceKind::AVI;
    s->file = fopen(name.c_str(), "rb");
    uint64_t size = 0;
    if (!s->file || !FileSize(s->file, &size)) {
        *error = CannotRead(name);
        return false;
    }
    // ReadAviFile's sentence gets the file name in front; the file stays in s->file for
    // CloseFrameSource.
    if (!ReadAviFile(s->file, size, &s->avi, error)) {
        *error = "'" + name + "': " + *error;
        return false;
    }
    s->width = s->avi.video.width;
    s->height = s->avi.video.height;
    s->rateNum = s->avi.rateNum;
    s->rateDen = s->avi.rateDen;
    s->frameCount = static_cast<uint32_t>(s->avi.frames.size());
    if (!FrameFitsInMemory(AviFrameBytes(s->avi.video), s->width, s->height)) {
        *error = "'" + name + "': " + TooLargeToHold(*s);
        return false;
    }
    return true;
}

bool OpenBmpRun(const std::string &name, FrameSource *s, std::string *error) {
    s->kind = SourceKind::BMP;
    // A name that is not a pattern becomes a one-picture run: first and last of 0 give a frame
    // count of 1.
    if (!ParseSequencePattern(name, &s->sequence)) s->sequence = SequencePattern{name, 0, 0};
    std::vector<uint8_t> bytes;
    // Only the first picture is read here, for the size; each later picture is checked against it
    // when it is read.
    std::string first = SequenceFileName(s->sequence.name, s->sequence.first);
    BmpPicture picture;
    if (!ReadFileBytes(first, &bytes)) {
        *error = CannotRead(first);
        return false;
    }
    if (!ParseBmp(bytes.data(), bytes.size(), &picture, error)) {
        *error = "'" + first + "': " + *error;
        return false;
    }
    s->width = picture.width;
    s->height = picture.height;
    // Example: pictures numbered 10 to 19 give 10 frames.
    s->frameCount = s->sequence.last - s->sequence.first + 1;
    return true;
}

bool ReadY4mFrame(FrameSource *s, uint32_t index, std::vector<uint32_t> *pixels, std::string *error) {
    // OpenY4m has checked this size against PTRDIFF_MAX. The frameBytes buffer is reused from
    // frame to frame.
    size_t bytes = static_cast<size_t>(Y4mFrameBytes(s->y4m));
    s->frameBytes.resize(bytes);
    // frameData holds the offset of each frame's data, just past its FRAME line.
    if (!SeekTo(s->file, s->frameData[index]) || fread(s->frameBytes.data(), 1, bytes, s->file) != bytes) {
        *error = "cannot read Y4M frame " + std::to_string(index) + ".";
        return false;
    }
    pixels->resize(size_t{s->width} * s->height);
    Y4mFrameToBgra(s->y4m, s->frameBytes.data(), pixels->data());
    return true;
}

bool ReadAviFrame(FrameSource *s, uint32_t index, std::vector<uint32_t> *pixels, std::string *error) {
    const AviChunk &chunk = s->avi.frames[index];
    s->frameBytes.resize(chunk.size);
    // An empty chunk is reported as a read failure too.
    if (chunk.size == 0 || !SeekTo(s->file, chunk.offset) ||
        fread(s->frameBytes.data(), 1, chunk.size, s->file) != chunk.size) {
        *error = "cannot read AVI frame " + std::to_string(index) + ".";
        return false;
    }
    pixels->resize(size_t{s->width} * s->height);
    std::vector<uint32_t> palette;
    // An 8-bit frame needs the palette looked up for its index. Other depths pass a null palette.
    if (s->avi.video.bitsPerPixel == 8 && !AviPaletteAt(s->file, s->avi, index, &palette)) {
        *error = "cannot read the palette of AVI frame " + std::to_string(index) + ".";
        return false;
    }
    AviFrameToBgra(s->avi.video, s->frameBytes.data(), pixels->data(), palette.empty() ? nullptr : palette.data());
    return true;
}

bool ReadBmpFrame(FrameSource *s, uint32_t index, std::vector<uint32_t> *pixels, std::string *error) {
    // The file number is computed in 64 bits, so first + index cannot wrap.
    std::string name = SequenceFileName(s->sequence.name, uint64_t{s->sequence.first} + index);
    std::vector<uint8_t> bytes;
    BmpPicture picture;
    if (!ReadFileBytes(name, &bytes)) {
        *error = CannotRead(name);
        return false;
    }
    if (!ParseBmp(bytes.data(), bytes.size(), &picture, error)) {
        *error = "'" + name + "': " + *error;
        return false;
    }
    // A later picture of a different size fails, with its own size in the sentence.
    if (picture.width != s->width || picture.height != s->height) {
        *error = "'" + name + "' is " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                 ", unlike the first picture of the sequence.";
        return false;
    }
    // The swaps hand over the decoded pixels and palette; framePalette holds the palette of the
    // frame read last.
    pixels->swap(picture.pixels);
    s->framePalette.swap(picture.palette);
    return true;
}

bool StartsWith(const std::vector<uint8_t> &bytes, const char *text) {
    size_t n = strlen(text);
    return bytes.size() >= n && memcmp(bytes.data(), text, n) == 0;
}
}  // namespace

// Reads in 64 KiB blocks until fread returns 0; ferror then tells a read error apart from the end
// of the file. A file that cannot be opened gives false, with bytes empty.
bool ReadFileBytes(const std::string &name, std::vector<uint8_t> *bytes) {
    bytes->clear();
    FILE *f = fopen(name.c_str(), "rb");
    if (!f) return false;
    uint8_t chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes->insert(bytes->end(), chunk, chunk + n);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

bool OpenFrameSource(const std::string &name, FrameSource *source, std::string *error) {
    *source = FrameSource{};
    SequencePattern pattern;
    // A name that parses as a sequence pattern goes to OpenBmpRun without being opened here.
    if (ParseSequencePattern(name, &pattern)) return OpenBmpRun(name, source, error);
    FILE *f = fopen(name.c_str(), "rb");
    if (!f) {
        *error = FileFailure("cannot open", name, ReasonCannotRead(name));
        return false;
    }
    std::vector<uint8_t> start(12);
    // A file shorter than 12 bytes keeps only what was read, so StartsWith and the size check
    // below never look past it.
    start.resize(fread(start.data(), 1, start.size(), f));
    fclose(f);
    if (StartsWith(start, "YUV4MPEG2")) return OpenY4m(name, source, error);
    // An AVI is a RIFF file whose form type at offset 8 is 'AVI '.
    if (StartsWith(start, "RIFF") && start.size() >= 12 && memcmp(start.data() + 8, "AVI ", 4) == 0)
        return OpenAvi(name, source, error);
    // The name did not parse as a pattern, so OpenBmpRun opens this picture as a one-picture run.
    if (StartsWith(start, "BM")) return OpenBmpRun(name, source, error);
    *error = "'" + name + "' is neither a Y4M stream, an AVI file nor a BMP picture.";
    return false;
}

bool ReadSourceFrame(FrameSource *source, uint32_t index, std::vector<uint32_t> *pixels, std::string *error) {
    // Indices run from 0 to frameCount - 1 for every kind.
    if (index >= source->frameCount) {
        *error = "frame " + std::to_string(index) + " is beyond the input.";
        return false;
    }
    switch (source->kind) {
    case SourceKind::Y4M: return ReadY4mFrame(source, index, pixels, error);
    case SourceKind::AVI: return ReadAviFrame(source, index, pixels, error);
    case SourceKind::BMP: break;
    }
    return ReadBmpFrame(source, index, pixels, error);
}

uint32_t SourceSoundCount(const FrameSource &source) {
    // Only AVI inputs carry sound; Y4M inputs and BMP runs report none.
    return source.kind == SourceKind::AVI ? static_cast<uint32_t>(source.avi.audio.size()) : 0;
}

bool ReadSourceSound(FrameSource *source, uint32_t index, PcmSound *sound, uint32_t *bitsPerSample,
                     std::string *error) {
    // index must be below SourceSoundCount; it is not checked here.
    const AviAudioStream &stream = source->avi.audio[index];
    std::vector<uint8_t> bytes;
    if (!ReadAviAudio(source->file, stream, &bytes)) {
        *error = "cannot read the sound of the AVI file.";
        return false;
    }
    // The samples are laid out as in a WAV file's data chunk.
    const AviAudioFormat &f = stream.format;
    WavFormat format{f.sampleRate, f.channels, f.bitsPerSample, 0, bytes.size()};
    sound->samples = WavSamples(bytes.data(), format);
    sound->rate = f.sampleRate;
    sound->channels = f.channels;
    *bitsPerSample = f.bitsPerSample;
    return true;
}

void CloseFrameSource(FrameSource *source) {
    // Calling this again, or after an open that never got a file, does nothing, because file is
    // null.
    if (source->file) fclose(source->file);
    source->file = nullptr;
}
