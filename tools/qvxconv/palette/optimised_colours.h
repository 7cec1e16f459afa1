// The colours that best stand for a picture's when only a few may be used:
// its own colours when it has no more than that, else median cut over a
// histogram of 6 bits a channel, each box split where the two halves' squared
// error is least, the box of most error first.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/common/picture.h"

// At most count (1..256) opaque pixels, ordered by brightness, then by value,
// so the same picture gives the same palette on every build.
std::vector<uint32_t> OptimisedColours(const Picture &picture, uint32_t count);
