// The colours of a picture that has few of them, which a palette can then
// hold exactly.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/common/picture.h"

// True with the picture's distinct colours (as opaque pixels, in ascending
// order) when it has at most limit of them (limit at most 256); false (and no
// colours) as soon as it shows one more.
bool FewColoursOf(const Picture &picture, uint32_t limit, std::vector<uint32_t> *colours);
