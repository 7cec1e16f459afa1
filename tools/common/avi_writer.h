// Uncompressed AVI files written as the frames come: 32-bit (with alpha),
// 24-bit or 8-bit video and an optional PCM stream interleaved frame by
// frame, with the "idx1" index of the first RIFF and OpenDML's indexes so
// that files past the RIFF size limit go on in "AVIX" RIFFs.
//
// 8-bit video: the palette of the first frame is the stream's; a frame whose
// palette differs is preceded by a palette change chunk ("00pc") holding the
// whole new palette, as players of palette AVIs expect.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/indexed_picture.h"
#include "tools/common/picture.h"

struct AviWriterSettings {
    uint32_t width = 0, height = 0, rateNum = 25, rateDen = 1;
    uint32_t bitsPerPixel = 24;  // 8, 24 or 32
    bool sound = false;
    uint32_t sampleRate = 44100, channels = 2, bitsPerSample = 16;  // 8 (unsigned) or 16 (signed)
    // Largest RIFF before the next "AVIX" one starts: 1 GB as readers
    // expect; tests make it small.
    uint64_t riffLimit = uint64_t{1} << 30;
};

// Where one chunk of the movie lies, for the indexes.
struct AviIndexEntry {
    uint32_t tag;
    uint64_t offset;  // of the chunk's header
    uint32_t size;    // of its data
};

struct AviWriter {
    FILE *file = nullptr;
    AviWriterSettings settings;
    uint64_t start = 0;      // where the file's first RIFF begins
    uint64_t at = 0;         // end of what is written, from start
    uint64_t riffStart = 0;  // the RIFF being written
    uint64_t moviStart = 0;  // its "movi" list's header
    uint64_t avihAt = 0, dmlhAt = 0, videoFormatAt = 0;
    uint64_t strhAt[2] = {}, indxAt[2] = {};
    uint32_t riffs = 0;
    uint32_t frames = 0, firstRiffFrames = 0, riffFrames = 0;
    uint64_t soundBytes = 0, riffSoundBytes = 0;
    uint32_t largestChunk = 0;
    std::vector<uint32_t> firstPalette, palette;  // the 8-bit stream's palettes: its own, and the one now
    std::vector<AviIndexEntry> riffChunks;        // chunks of the RIFF being written
    std::vector<uint8_t> superIndex[2];           // entries of each stream's "indx"
};

// file: open for writing (binary), positioned where the AVI starts.
bool StartAvi(AviWriter *w, FILE *file, const AviWriterSettings &s, std::string *error);

// One frame: truecolour for 24 and 32 bits, indexed for 8 (exactly one of
// them, of the settings' size); pcm: the sound of this frame, interleaved,
// little-endian, in the settings' format (may be empty).
bool AddAviFrame(AviWriter *w, const Picture *truecolour, const IndexedPicture *indexed, const uint8_t *pcm,
                 size_t pcmBytes, std::string *error);

// Writes the indexes and patches the headers; the caller closes the file.
bool FinishAvi(AviWriter *w, std::string *error);
