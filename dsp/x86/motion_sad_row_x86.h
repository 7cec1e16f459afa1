// SADs of one 8x8 block against a row of horizontally consecutive reference
// positions, 8 positions per step: with the multiple-SAD instruction of
// SSE4.1 (two block rows at once with AVX2) the whole search area of a block
// costs less than the few hundred bounded SADs a search with lower bounds
// still measures, so the motion search measures every offset where the
// processor has it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dsp/x86/kernel_forms.h"

// sads[i] = SAD of the block at block (row stride blockStride) against the
// reference block at reference + i (row stride referenceStride), for
// 0 <= i < count (1 <= count <= 32). Reads reference bytes only before
// referenceEnd (the end of the reference plane), and at most 15 bytes past
// the last block of each row. Returns the smallest of the sads.
using MotionSadRowKernel = uint32_t (*)(const uint8_t *block, ptrdiff_t blockStride, const uint8_t *reference,
                                        ptrdiff_t referenceStride, const uint8_t *referenceEnd, int count,
                                        uint16_t *sads);

// The form for an instruction set, or null where this build has none or the
// processor lacks the set (there is no plain form: without these sets the
// search bounds its SADs instead).
MotionSadRowKernel MotionSadRowForm(KernelForm form);

// The fastest form this processor runs, or null.
MotionSadRowKernel FastestMotionSadRow();
