// The choice of the run pattern along which a block varies least.
#pragma once

#include <cstdint>

// The run pattern along which block varies least: the smallest sum of steps
// between neighbours plus the number of changes and one; ties to the lower
// index.
int ChooseRunPattern(const uint8_t block[64]);

// The same choice in plain C++, summed pair by pair (the reference of the
// SSE2 form, which ChooseRunPattern uses where it is built).
int ChooseRunPatternPlain(const uint8_t block[64]);
