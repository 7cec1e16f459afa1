// Small pictures the picture file tests write and read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/indexed_picture.h"
#include "tools/common/picture.h"

// Smooth colours (good for JPEG) with an alpha ramp when asked, opaque
// otherwise.
Picture SmoothPicture(uint32_t width, uint32_t height, bool alpha);

// A pattern over a palette of the given size (1..256), shifted by phase.
IndexedPicture PatternPicture(uint32_t width, uint32_t height, uint32_t paletteSize, uint32_t phase = 0);

// The same pixels without the alpha bytes (set to 0xFF).
Picture Opaque(const Picture &picture);

// Peak signal to noise of b against a over red, green and blue, in dB.
double PsnrRgb(const Picture &a, const Picture &b);

// Bytes written to a file in the test's scratch folder; its name returned.
std::string WriteScratchFile(const std::string &name, const std::vector<uint8_t> &bytes);
std::vector<uint8_t> ReadWholeFile(const std::string &name);
