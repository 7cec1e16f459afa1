// The converter's input, whatever its kind: a Quarv video (decoded), a clip
// the compressor also reads (Y4M, AVI, one BMP picture or a numbered run of
// them), or a sound alone (a WAV file, or raw samples described by /g /l).
// Frames come as 32-bit pictures, sounds as 16-bit samples.
#pragma once

#include <cstdint>
#include <string>

#include "quarvdec.h"
#include "tools/common/frame_source.h"
#include "tools/common/pcm_convert.h"
#include "tools/common/picture.h"

enum class InputKind { QUARV, CLIP, SOUND };

// How to read a sound alone: /l's layout (1..4: 8-bit mono, 8-bit stereo,
// 16-bit mono, 16-bit stereo) makes any file raw samples; /g's rate replaces
// the rate a WAV file or /l declares; /m skips into the samples.
struct SoundReading {
    uint32_t layout = 0;
    uint32_t rate = 0;
    uint64_t skipBytes = 0;
};

struct ConversionInput {
    InputKind kind = InputKind::CLIP;
    std::string name;
    uint32_t width = 0, height = 0;
    uint32_t frameCount = 0;            // 0 for a sound alone
    uint32_t rateNum = 0, rateDen = 0;  // 0/0 when the input does not say
    bool alpha = false;                 // frames may be other than opaque
    uint32_t soundCount = 0;            // sound tracks or streams
    QvxDecoder *decoder = nullptr;      // QUARV
    int64_t decodedFrame = -1;          // the frame `last` holds
    Picture last;
    FrameSource clip;  // CLIP
    SoundReading reading;
};

// name may be "file|offset" for a Quarv video inside another file (as a
// self-playing program holds one). False with a sentence in error.
bool OpenConversionInput(const std::string &name, const SoundReading &reading, ConversionInput *input,
                         std::string *error);

// Frame index (from 0). A Quarv video is decoded forwards; asking for the
// frame already decoded again costs nothing, going back seeks.
bool ReadInputFrame(ConversionInput *input, uint32_t index, Picture *frame, std::string *error);

// Sound track index (from 0) as 16-bit samples; bits: what the input holds
// (8 or 16).
bool ReadInputSound(ConversionInput *input, uint32_t index, PcmSound *sound, uint32_t *bits, std::string *error);

void CloseConversionInput(ConversionInput *input);
