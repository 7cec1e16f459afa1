/*
 * Compares two pictures of the same pixel count pixel by pixel and returns, as a percent, the
 * share whose brightness moved by more than kChangedLevels.
 */
#include "tools/quarv/scene_change.h"

#include <cstdlib>

namespace {
// Brightness from blue, green and red with the usual weights, in levels x 16.
int32_t Brightness16(uint32_t p) {
    // The weights 2, 9 and 5 sum to 16, so a pixel with all three bytes at 255 gives 4080; this is
    // why the threshold below is also multiplied by 16.
    return static_cast<int32_t>(2 * ByteOf(p, 0) + 9 * ByteOf(p, 8) + 5 * ByteOf(p, 16));
}
}  // namespace

double ChangedPercent(const Picture &previous, const Picture &current) {
    if (previous.pixels.size() != current.pixels.size() || current.pixels.empty()) return 100;
    size_t changed = 0;
    for (size_t i = 0; i < current.pixels.size(); ++i)
        if (std::abs(Brightness16(current.pixels[i]) - Brightness16(previous.pixels[i])) >
            static_cast<int32_t>(kChangedLevels * 16))
            ++changed;
    return 100.0 * static_cast<double>(changed) / static_cast<double>(current.pixels.size());
}
