// Which entries of a 256-entry palette hold the optimised colours, which are
// kept for colour cycling, and which hold the system colours.
#pragma once

#include <cstdint>
#include <vector>

struct PaletteLayout {
    std::vector<uint8_t> usedEntries;      // ascending; the optimised colours go here in order
    std::vector<uint8_t> rotationEntries;  // ascending; black, never mapped to
    bool systemColours = false;            // entries 0..9 and 246..255 hold the static colours
};

// first in 0..255, entries in 1..256. The used entries are the first `entries`
// free ones from first on (free: not a system colour's entry when
// systemColours); the rotation entries the next `rotate` free ones, taken
// from the end of the used ones when too few remain, one used entry kept.
// usedEntries is empty only when no free entry lies at or after first.
PaletteLayout LayOutPalette(uint32_t first, uint32_t entries, uint32_t rotate, bool systemColours);
