// The choice of the run pattern along which a block varies least: the
// smallest sum of steps between neighbours plus the number of changes and
// one; ties to the lower index. The patterns are the caller's (the format's
// sixteen), given once as tables.
#pragma once

#include <cstdint>

constexpr int kRunPatternChoices = 16;
// Steps to the right, down, down-right and down-left neighbour.
constexpr int kRunPatternDirections = 4;

// The patterns worked out for the forms of the choice.
struct RunPatternTables {
    // The plain form: the 16 patterns share most of their steps (221
    // distinct pairs of positions among their 1008 steps), so a block's step
    // costs are worked out once per pair and each pattern adds up its own.
    int pairCount;
    uint8_t pairFirst[kRunPatternChoices * 63];
    uint8_t pairSecond[kRunPatternChoices * 63];
    uint16_t stepPair[kRunPatternChoices][63];
    // The vector forms: most steps join raster neighbours, so each pattern
    // marks its neighbour steps in one byte mask per direction, at the
    // upper-left pixel of the pair, and lists the few other steps.
    alignas(32) uint8_t mask[kRunPatternChoices][kRunPatternDirections][64];
    int otherCount[kRunPatternChoices];
    uint8_t otherFirst[kRunPatternChoices][63];
    uint8_t otherSecond[kRunPatternChoices][63];
};

// patterns[p][k]: raster index of the k-th pixel of pattern p, for the
// kRunPatternChoices patterns.
void BuildRunPatternTables(const uint8_t patterns[][64], RunPatternTables *tables);

int ChooseRunPatternPlain(const uint8_t block[64], const RunPatternTables &tables);
