// FLC animations (FLIC, magic 0xAF12) written as the frames come: 8-bit
// frames, a 256-colour palette chunk whenever the palette changes, the first
// frame run-length coded, later ones as word deltas or runs (whichever is
// smaller) or empty when nothing changed, and the ring frame (back from the
// last frame to the first) that lets a player loop without a restart.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/indexed_picture.h"

struct FlcWriter {
    FILE *file = nullptr;
    uint64_t start = 0;  // where the header is, to patch at the end
    uint32_t width = 0, height = 0, speedMs = 0;
    uint32_t frames = 0;
    uint64_t secondFrame = 0;  // offset of frame 2 (the header names it)
    IndexedPicture first, previous;
};

// file: open for writing (binary), positioned where the animation starts.
// Sizes up to 65535; the rate gives the header's milliseconds per frame.
bool StartFlc(FlcWriter *w, FILE *file, uint32_t width, uint32_t height, uint32_t rateNum, uint32_t rateDen,
              std::string *error);

// A frame of the animation's size with a palette of at most 256 entries
// (missing entries are written black).
bool AddFlcFrame(FlcWriter *w, const IndexedPicture &frame, std::string *error);

// Writes the ring frame and patches the header; the caller closes the file.
// An animation needs at least one frame.
bool FinishFlc(FlcWriter *w, std::string *error);
