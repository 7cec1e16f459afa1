// The choice of the run pattern along which a block varies least.
#pragma once

#include <cstdint>

#include "dsp/x86/kernel_forms.h"

// The run pattern along which block varies least: the smallest sum of steps
// between neighbours plus the number of changes and one; ties to the lower
// index. Uses the highest form the processor runs.
int ChooseRunPattern(const uint8_t block[64]);

// The same choice in plain C++, summed pair by pair (the reference of the
// vector forms).
int ChooseRunPatternPlain(const uint8_t block[64]);

using RunPatternChooser = int (*)(const uint8_t block[64]);

// The form of the choice for an instruction set (SSE2: 16 pixels to a
// register, AVX2: 32), or null where this build has none or the processor
// lacks the set.
RunPatternChooser RunPatternChooserForm(KernelForm form);
