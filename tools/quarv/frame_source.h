// The frames of quarv's input, whatever its kind: a Y4M stream, one BMP
// picture, or a numbered run of BMP pictures named by a sequence pattern.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/quarv/sequence_pattern.h"
#include "tools/quarv/y4m_format.h"

enum class SourceKind { Y4M, BMP };

struct FrameSource {
    SourceKind kind = SourceKind::BMP;
    uint32_t width = 0, height = 0;
    uint32_t frameCount = 0;
    uint32_t rateNum = 0, rateDen = 0;  // 0/0 when the input does not say
    // Y4M
    FILE *file = nullptr;
    Y4mFormat y4m;
    std::vector<uint64_t> frameData;  // offset of each frame's planes
    std::vector<uint8_t> frameBytes;
    bool partialLastFrame = false;    // bytes after the last whole frame
    // BMP: a single picture is a pattern without placeholders
    SequencePattern sequence;
};

// False with a sentence in error when the input cannot be read.
bool OpenFrameSource(const std::string &name, FrameSource *source, std::string *error);

// Frame index (from 0) as width x height pixels, top row first, alpha 255
// where the input has none.
bool ReadSourceFrame(FrameSource *source, uint32_t index, std::vector<uint32_t> *pixels, std::string *error);

void CloseFrameSource(FrameSource *source);

// Whole-file reading shared by the BMP inputs.
bool ReadFileBytes(const std::string &name, std::vector<uint8_t> *bytes);
