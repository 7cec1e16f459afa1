// The chunks of an FLC frame: the 256-colour palette, a whole frame run-length
// coded by bytes, and the word-oriented delta from the frame before.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/common/indexed_picture.h"

constexpr uint16_t kFlcColour256 = 4, kFlcDeltaWords = 7, kFlcByteRuns = 15;

// Each appends a whole chunk (6-byte header, data, padded to even length).
void AppendFlcPalette(const std::vector<uint32_t> &palette, std::vector<uint8_t> *out);
void AppendFlcByteRuns(const IndexedPicture &frame, std::vector<uint8_t> *out);
// Nothing when the indices are the same.
void AppendFlcDeltaWords(const IndexedPicture &before, const IndexedPicture &frame, std::vector<uint8_t> *out);
