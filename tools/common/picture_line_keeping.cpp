#include "tools/common/picture_line_keeping.h"

#include <algorithm>

namespace {
uint32_t Average(uint32_t a, uint32_t b) {
    // Bytewise rounded-up average without carries between the bytes.
    return (a | b) - (((a ^ b) >> 1) & 0x7F7F7F7Fu);
}
}  // namespace

bool IsLineKeepingMode(uint32_t mode) {
    uint32_t field = mode & ~uint32_t{KEEP_LINES_BLENDED};
    return mode == KEEP_ALL_LINES || field == KEEP_EVEN_LINES || field == KEEP_ODD_LINES;
}

void ApplyLineKeeping(uint32_t mode, Picture *picture) {
    uint32_t field = mode & ~uint32_t{KEEP_LINES_BLENDED};
    if (field != KEEP_EVEN_LINES && field != KEEP_ODD_LINES) return;
    bool blend = (mode & KEEP_LINES_BLENDED) != 0;
    uint32_t w = picture->width, h = picture->height;
    // A one-line picture of odd lines has none to keep: it stays as it is.
    if (h < 2) return;
    uint32_t *p = picture->pixels.data();
    for (uint32_t r = (field == KEEP_EVEN_LINES ? 1 : 0); r < h; r += 2) {
        // The kept lines next to r; at the picture's edge only one of them.
        uint32_t above = r > 0 ? r - 1 : r + 1;
        uint32_t below = r + 1 < h ? r + 1 : above;
        // Unblended, each kept line shows twice: line pairs 0-1, 2-3, ...
        uint32_t partner = field == KEEP_EVEN_LINES ? above : below;
        uint32_t *row = p + size_t{r} * w;
        const uint32_t *a = p + size_t{above} * w, *b = p + size_t{below} * w;
        if (blend)
            for (uint32_t c = 0; c < w; ++c) row[c] = Average(a[c], b[c]);
        else
            std::copy(p + size_t{partner} * w, p + size_t{partner + 1} * w, row);
    }
}
