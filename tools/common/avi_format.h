// Uncompressed AVI files: RIFF "AVI " (and its "AVIX" continuations past
// 1 GB) holding RGB24 or RGB32 video frames, or 8-bit ones with a palette
// (and its changes, "xxpc" chunks), and PCM audio streams. The
// header parsers work on bytes already read; the chunk walk reads a file by
// offset and keeps only where each frame and each piece of sound lies.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The four characters of a RIFF tag as the little-endian word a file holds.
constexpr uint32_t RiffTag(const char (&t)[5]) {
    return uint32_t{static_cast<uint8_t>(t[0])} | uint32_t{static_cast<uint8_t>(t[1])} << 8 |
           uint32_t{static_cast<uint8_t>(t[2])} << 16 | uint32_t{static_cast<uint8_t>(t[3])} << 24;
}

// A stream header ("strh"): its kind and its rate in units per second.
struct AviStreamHeader {
    uint32_t type;         // RiffTag("vids"), RiffTag("auds"), ...
    uint32_t scale, rate;  // rate / scale units per second (frames for video)
};

struct AviVideoFormat {
    uint32_t width, height;
    uint32_t bitsPerPixel;  // 8, 24 or 32
    bool topDown;           // a negative height: rows stored top first
};

struct AviAudioFormat {
    uint32_t sampleRate;
    uint32_t channels;       // 1 or 2
    uint32_t bitsPerSample;  // 8 (unsigned) or 16 (signed)
};

// A piece of a stream's data in the file.
struct AviChunk {
    uint64_t offset;
    uint32_t size;
};

struct AviAudioStream {
    AviAudioFormat format;
    std::vector<AviChunk> chunks;
    uint64_t bytes;  // whole sample frames in all chunks together
};

// A palette change of the video stream: it takes effect from frame on.
struct AviPaletteChange {
    uint32_t frame;
    AviChunk chunk;
};

struct AviFile {
    AviVideoFormat video;
    uint32_t rateNum, rateDen;
    std::vector<AviChunk> frames;   // a dropped frame (empty chunk) repeats the one before
    std::vector<uint32_t> palette;  // 8-bit video: 256 entries (byte 0 blue, 1 green, 2 red; opaque)
    std::vector<AviPaletteChange> paletteChanges;
    std::vector<AviAudioStream> audio;
    std::vector<std::string> notes;  // streams passed over, and why
};

// False for fewer than 16 bytes.
bool ParseAviStreamHeader(const uint8_t *strh, size_t size, AviStreamHeader *out);

// A BITMAPINFOHEADER of uncompressed 24 or 32-bit pixels, or 8-bit ones
// with their palette; false with a sentence in error otherwise.
bool ParseAviVideoFormat(const uint8_t *strf, size_t size, AviVideoFormat *out, std::string *error);

// A WAVEFORMATEX (or WAVE_FORMAT_EXTENSIBLE) of 8 or 16-bit integer PCM in
// one or two channels; false with a sentence in error otherwise.
bool ParseAviAudioFormat(const uint8_t *strf, size_t size, AviAudioFormat *out, std::string *error);

// The palette after an 8-bit BITMAPINFOHEADER, 256 entries (those it does
// not give black); false when it is cut short.
bool ParseAviPalette(const uint8_t *strf, size_t size, std::vector<uint32_t> *palette);

// The stream number of a movie chunk ("01wb" is stream 1), -1 for a tag
// that does not start with two decimal digits.
int AviChunkStream(uint32_t tag);

// Bytes of one frame: rows padded to whole 32-bit words.
uint64_t AviFrameBytes(const AviVideoFormat &format);

// frame: AviFrameBytes of pixel rows; pixels: width x height, top row first,
// byte 0 blue, 1 green, 2 red, 3 alpha. A 32-bit frame whose fourth bytes
// are all 0 (the usual unused byte) is opaque; an 8-bit one takes its
// colours from palette (256 entries).
void AviFrameToBgra(const AviVideoFormat &format, const uint8_t *frame, uint32_t *pixels,
                    const uint32_t *palette = nullptr);

// Walks the file (size bytes): the header list of every stream, then the
// movie lists of the RIFF "AVI " chunk and of every "AVIX" after it. Needs
// one video stream; audio streams that are not PCM are left out with a note.
bool ReadAviFile(FILE *file, uint64_t size, AviFile *out, std::string *error);

// A palette change chunk (first entry, count (0: 256), flags, then red,
// green, blue, flags per entry) applied to palette; false when damaged.
bool ApplyAviPaletteChange(const uint8_t *change, size_t size, std::vector<uint32_t> *palette);

// The palette in effect at frame: the stream's, with every change up to that
// frame applied. False when the file cannot be read or a change is damaged.
bool AviPaletteAt(FILE *file, const AviFile &avi, uint32_t frame, std::vector<uint32_t> *palette);

// The stream's PCM bytes in order, all chunks put together. False when the
// file cannot be read or the sound is too large to hold in memory.
bool ReadAviAudio(FILE *file, const AviAudioStream &stream, std::vector<uint8_t> *bytes);
