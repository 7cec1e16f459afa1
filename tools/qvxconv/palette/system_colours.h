// The 20 static colours Windows keeps in every system palette: the first ten
// and the last ten entries. A palette that holds them at their places shows
// without the system remapping the desktop's colours.
#pragma once

#include <cstdint>
#include <vector>

bool IsSystemColourEntry(uint32_t entry);

// The static colour of entry 0..9 or 246..255 as a pixel (0xAARRGGBB,
// alpha 0xFF).
uint32_t SystemColourOf(uint32_t entry);

// Writes the 20 static colours into palette, first growing it to 256
// entries with black.
void PlaceSystemColours(std::vector<uint32_t> *palette);
