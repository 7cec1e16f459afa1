// A frame's pixels turned into palette entries: each to its nearest entry,
// or with the error each leaves diffused over its neighbours (Floyd-Steinberg
// on serpentine rows), which trades flat banding for fine noise and keeps the
// mean colour of an area.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/common/picture.h"
#include "tools/qvxconv/palette/nearest_colour.h"

void MapToNearestEntries(const Picture &frame, NearestColourSearch *search, std::vector<uint8_t> *indices);

// In integers only (sixteenths of a level), so every build gives the same
// entries.
void MapDiffusingError(const Picture &frame, NearestColourSearch *search, std::vector<uint8_t> *indices);
