/*
 * Keeps the 20 static colours at their fixed entries: IsSystemColourEntry picks out the entries,
 * SystemColourOf maps one to its table row, and PlaceSystemColours writes all of them into a
 * palette.
 */
#include "tools/qvxconv/palette/system_colours.h"

namespace {

// Red, green, blue of entries 0..9, then of entries 246..255.
// clang-format off
const uint8_t kStaticColours[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};
// clang-format on

}  // namespace

bool IsSystemColourEntry(uint32_t entry) { return entry < 10 || (entry >= 246 && entry < 256); }

uint32_t SystemColourOf(uint32_t entry) {
    // Entries 0..9 use rows 0..9, and 246..255 use rows 10..19 (246 - 236 = 10); other entries
    // have no row, so callers check IsSystemColourEntry first.
    const uint8_t *rgb = kStaticColours[entry < 10 ? entry : entry - 236];
    return 0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
}

void PlaceSystemColours(std::vector<uint32_t> *palette) {
    // A palette of 256 or more entries keeps its size, and its other entries are left as they
    // were.
    if (palette->size() < 256) palette->resize(256, 0xFF000000u);
    for (uint32_t e = 0; e < 256; ++e) {
        if (IsSystemColourEntry(e)) (*palette)[e] = SystemColourOf(e);
    }
}
