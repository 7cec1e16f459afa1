// What the converter writes, told by the output name's extension: an AVI
// file (uncompressed video and PCM sound), a WAV file, an FLC animation, or
// one picture file a frame.
#pragma once

#include <cstdint>
#include <string>

#include "tools/common/picture_files.h"

enum class OutputKind { AVI, WAV, FLC, PICTURES };

struct OutputTarget {
    OutputKind kind = OutputKind::AVI;
    PictureFileKind pictures = PictureFileKind::BMP;  // for PICTURES
    std::string name;
};

// False with a sentence naming the extensions taken.
bool OutputTargetOf(const std::string &name, OutputTarget *target, std::string *error);

// The name of picture `number` (from 0) of a series of count: a run of "?"
// in the name takes the number (as in the toolkit's sequence names);
// without one, a single picture keeps the name and a series puts the number,
// at least four digits, before the extension (clip.bmp: clip0000.bmp).
std::string PictureName(const std::string &name, uint32_t number, uint32_t count);
