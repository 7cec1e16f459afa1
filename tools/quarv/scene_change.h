// Key frames on a changed picture (/j): the share of the picture that
// changed from the previous frame, by brightness.
#pragma once

#include <cstdint>

#include "tools/common/picture.h"

// A pixel counts as changed when its brightness moved by more than this many
// levels: less is grain and noise, not a new picture.
constexpr uint32_t kChangedLevels = 24;

// Percent (0..100) of the pixels that changed; 100 when the sizes differ.
double ChangedPercent(const Picture &previous, const Picture &current);
