// What every form of the run pattern choice scores alike.
#pragma once

#include "dsp/run_pattern_choice.h"

// A step between neighbours of size s costs s, and one more if s is not 0
// (a change).
inline int StepCost(int a, int b) {
    const int size = a > b ? a - b : b - a;
    return size + (size != 0 ? 1 : 0);
}

// The first pattern with the smallest score.
inline int LowestScore(const int score[kRunPatternChoices]) {
    int best = 0;
    for (int p = 1; p < kRunPatternChoices; ++p) {
        best = score[p] < score[best] ? p : best;
    }
    return best;
}
