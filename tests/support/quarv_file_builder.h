// Quarv files for tests, laid out from their parts by the format's own
// layout code: header fields, the track table, and each frame's record with
// its key flag. The index, the largest frame and the size follow from them.
#pragma once

#include <cstdint>
#include <vector>

#include "format/container/track_table.h"

struct TestRecord {
    std::vector<uint8_t> bytes;
    bool key;
};

struct QuarvFileParts {
    char revision = 'i';
    uint32_t width = 64, height = 48, rateNum = 30, rateDen = 1, videoFlags = 0;
    uint32_t capacity = 0;  // raised to the frame count when below it
    std::vector<TrackEntry> tracks;
    std::vector<TestRecord> records;
};

std::vector<uint8_t> BuildQuarvFile(const QuarvFileParts &parts);

// Record pieces: a little-endian word; an audio block (its length word, then
// payload); a plane behind its length word, as given (a test may hand in a
// plane that is not whole words, which an encoder pads).
void AppendWord(std::vector<uint8_t> *record, uint32_t word);
void AppendAudioBlock(std::vector<uint8_t> *record, const std::vector<uint8_t> &payload);
void AppendPlaneWithLength(std::vector<uint8_t> *record, const std::vector<uint8_t> &plane);
