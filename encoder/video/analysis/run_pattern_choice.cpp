/*
 * Chooses a block's run pattern by passing the DSP kernel the tables built from kRunPatterns,
 * which are made once and then shared by every call.
 */
#include "encoder/video/analysis/run_pattern_choice.h"

#include "dsp/dsp_kernels.h"
#include "format/video/run_patterns.h"

static_assert(kRunPatternChoices == kRunPatternCount, "the choice covers every run pattern");

const RunPatternTables &RunPatternTablesOfTheFormat() {
    // The tables are built on first use, and C++ guarantees that a function-local static is
    // initialised only once, even with threads.
    static const RunPatternTables tables = [] {
        RunPatternTables made;
        BuildRunPatternTables(kRunPatterns, &made);
        return made;
    }();
    return tables;
}

int ChooseRunPattern(const uint8_t block[64]) { return Dsp().chooseRunPattern(block, RunPatternTablesOfTheFormat()); }
