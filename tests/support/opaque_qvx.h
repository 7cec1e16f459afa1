// Quarv files for the mixer's tests: valid containers whose audio blocks and
// video planes are opaque bytes (the mixer copies both untouched), laid out
// as the encoder lays them out, and a reader that takes a file apart again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TestTrack {
    uint32_t largestPcm, rateAndFlags, id;
};

struct TestFrame {
    std::vector<std::vector<uint8_t>> audio;  // per track: the bytes after word L; empty for no audio
    std::vector<uint8_t> video;               // luma length word, luma plane, chroma planes
    bool key;
};

struct TestQvx {
    char revision = 'i';
    uint32_t width = 64, height = 48, rateNum = 30, rateDen = 1, flags = 0;
    uint32_t capacity = 0;  // at least the frame count
    std::vector<TestTrack> tracks;
    std::vector<TestFrame> frames;
};

// Frames of random video with an audio packet (word D, then coded-looking
// bytes) for each track on most frames and a zero word on the others.
TestQvx MakeTestQvx(uint32_t frames, const std::vector<uint32_t> &trackIds, uint32_t seed);
std::vector<uint8_t> BuildQvx(const TestQvx &q);

// A file taken apart by its header, track table and index, trusting them.
struct ParsedQvx {
    std::string magic;
    uint32_t words[10];  // header words after the magic: size - 8, frames, largest, capacity, ...
    std::vector<TestTrack> tracks;
    std::vector<uint32_t> index;
    std::vector<std::vector<std::vector<uint8_t>>> audio;  // [frame][track]: the whole block, word L included
    std::vector<std::vector<uint8_t>> video;               // [frame]
};
enum HeaderWord { H_SIZE, H_FRAMES, H_LARGEST, H_CAPACITY, H_WIDTH, H_HEIGHT, H_NUM, H_DEN, H_FLAGS, H_TRACKS };
ParsedQvx ParseQvx(const std::vector<uint8_t> &file);

void PutWordAt(std::vector<uint8_t> &bytes, size_t offset, uint32_t word);
