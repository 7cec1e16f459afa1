// The frames of quarv's input, whatever its kind: a Y4M stream, an
// uncompressed AVI file (which may bring sound), one BMP picture, or a
// numbered run of BMP pictures named by a sequence pattern.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/avi_format.h"
#include "tools/common/pcm_convert.h"
#include "tools/common/sequence_pattern.h"
#include "tools/common/y4m_format.h"

enum class SourceKind { Y4M, AVI, BMP };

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
    bool partialLastFrame = false;  // bytes after the last whole frame
    // AVI (file and frameBytes as for Y4M)
    AviFile avi;
    // BMP: a single picture is a pattern without placeholders
    SequencePattern sequence;
    std::vector<uint32_t> framePalette;  // of the last picture read when it is 8-bit, else empty
};

// False with a sentence in error when the input cannot be read.
bool OpenFrameSource(const std::string &name, FrameSource *source, std::string *error);

// Frame index (from 0) as width x height pixels, top row first, alpha 255
// where the input has none.
bool ReadSourceFrame(FrameSource *source, uint32_t index, std::vector<uint32_t> *pixels, std::string *error);

// Sound streams of the input (only AVI files have any).
uint32_t SourceSoundCount(const FrameSource &source);

// Sound stream index as interleaved 16-bit samples (8-bit ones centred and
// scaled up), with its rate and channel count; bitsPerSample says what the
// input holds.
bool ReadSourceSound(FrameSource *source, uint32_t index, PcmSound *sound, uint32_t *bitsPerSample, std::string *error);

void CloseFrameSource(FrameSource *source);

// Whole-file reading shared by the BMP inputs.
bool ReadFileBytes(const std::string &name, std::vector<uint8_t> *bytes);
