// Line keeping (/;), the deinterlacer: one field of an interlaced picture is
// kept and the other field's lines are made again from it, so the picture
// keeps its height and shows one moment. 1 keeps the even lines (0, 2, ...),
// 2 the odd ones; plus 8 a made line is the average of the kept lines above
// and below it, without 8 each kept line shows twice (lines 0 and 1 show
// line 0 when the even lines are kept, line 1 when the odd ones are).
#pragma once

#include <cstdint>

#include "tools/common/picture.h"

enum LineKeeping : uint32_t {
    KEEP_ALL_LINES = 0,
    KEEP_EVEN_LINES = 1,
    KEEP_ODD_LINES = 2,
    KEEP_LINES_BLENDED = 8,
};

bool IsLineKeepingMode(uint32_t mode);

// In place; all four bytes of a made line follow the kept ones.
void ApplyLineKeeping(uint32_t mode, Picture *picture);
