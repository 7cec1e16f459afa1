// The choice of the run pattern along which a block varies least.
#pragma once

#include <cstdint>

#include "dsp/run_pattern_choice.h"

// The run pattern of kRunPatterns along which block varies least (see
// dsp/run_pattern_choice.h).
int ChooseRunPattern(const uint8_t block[64]);

// kRunPatterns worked out for the kernels of the choice.
const RunPatternTables &RunPatternTablesOfTheFormat();
