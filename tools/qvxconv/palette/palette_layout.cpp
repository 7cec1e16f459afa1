#include "tools/qvxconv/palette/palette_layout.h"

#include <cstddef>

#include "tools/qvxconv/palette/system_colours.h"

PaletteLayout LayOutPalette(uint32_t first, uint32_t entries, uint32_t rotate, bool systemColours) {
    PaletteLayout layout;
    layout.systemColours = systemColours;
    std::vector<uint8_t> free;
    for (uint32_t e = first; e < 256; ++e) {
        if (!systemColours || !IsSystemColourEntry(e)) free.push_back(static_cast<uint8_t>(e));
    }
    if (free.empty()) return layout;
    size_t used = entries < free.size() ? entries : free.size();
    // Colour cycling asked for entries the optimised colours would fill: the
    // cycle gets them, as far as one entry is left for the picture.
    size_t rotation = rotate < free.size() - 1 ? rotate : free.size() - 1;
    if (used + rotation > free.size()) used = free.size() - rotation;
    layout.usedEntries.assign(free.begin(), free.begin() + static_cast<ptrdiff_t>(used));
    layout.rotationEntries.assign(free.begin() + static_cast<ptrdiff_t>(used),
                                  free.begin() + static_cast<ptrdiff_t>(used + rotation));
    return layout;
}
