/*
 * Turns the caller's scan patterns into lookup tables and picks the pattern with the lowest score
 * for a block. BuildRunPatternTables resets the tables, then fills the shared pair list used by
 * the plain form and the per-direction neighbour masks and leftover steps used by the vector
 * forms. ChooseRunPatternPlain prices each distinct pair once with StepCost, sums each pattern's
 * 63 step prices through stepPair, and hands the scores to LowestScore. Tables must be built
 * before any choice reads them.
 */
#include "dsp/run_pattern_choice.h"

#include <cstdint>

#include "dsp/run_pattern_score.h"

namespace {

void FindPatternSteps(const uint8_t patterns[][64], RunPatternTables *tables) {
    RunPatternTables &steps = *tables;
    // pairOf[low][high] holds the index given to each unordered pair of positions; UINT16_MAX
    // marks a pair not yet seen.
    uint16_t pairOf[64][64];
    for (auto &row : pairOf) {
        for (uint16_t &entry : row) {
            entry = UINT16_MAX;
        }
    }
    for (int p = 0; p < kRunPatternChoices; ++p) {
        for (int k = 1; k < 64; ++k) {
            const int a = patterns[p][k - 1], b = patterns[p][k];
            // Keyed smaller position first, so a step from 5 to 4 and one from 4 to 5 share one
            // entry and one price.
            uint16_t &pair = pairOf[a < b ? a : b][a < b ? b : a];
            if (pair == UINT16_MAX) {
                pair = static_cast<uint16_t>(steps.pairCount);
                steps.pairFirst[steps.pairCount] = static_cast<uint8_t>(a);
                steps.pairSecond[steps.pairCount] = static_cast<uint8_t>(b);
                ++steps.pairCount;
            }
            steps.stepPair[p][k - 1] = pair;
        }
    }
}

// Wants the pair ordered low first; 7 to 8 gives dy 1 and dx -7, so -1: a row wrap is no
// neighbour.
int DirectionOf(int first, int second) {
    const int dy = second / 8 - first / 8, dx = second % 8 - first % 8;
    if (dy == 0 && dx == 1) return 0;
    if (dy == 1 && dx == 0) return 1;
    if (dy == 1 && dx == 1) return 2;
    if (dy == 1 && dx == -1) return 3;
    return -1;
}

void FindNeighbourMasks(const uint8_t patterns[][64], RunPatternTables *tables) {
    RunPatternTables &masks = *tables;
    for (int p = 0; p < kRunPatternChoices; ++p) {
        for (int k = 1; k < 64; ++k) {
            const int a = patterns[p][k - 1], b = patterns[p][k];
            const int first = a < b ? a : b, second = a < b ? b : a;
            const int direction = DirectionOf(first, second);
            if (direction >= 0) {
                // A pattern visits each pixel once, so it takes each pair once.
                masks.mask[p][direction][first] = 0xFF;
            } else {
                masks.otherFirst[p][masks.otherCount[p]] = static_cast<uint8_t>(first);
                masks.otherSecond[p][masks.otherCount[p]] = static_cast<uint8_t>(second);
                ++masks.otherCount[p];
            }
        }
    }
}

}  // namespace

void BuildRunPatternTables(const uint8_t patterns[][64], RunPatternTables *tables) {
    *tables = RunPatternTables{};
    FindPatternSteps(patterns, tables);
    FindNeighbourMasks(patterns, tables);
}

int ChooseRunPatternPlain(const uint8_t block[64], const RunPatternTables &tables) {
    const RunPatternTables &steps = tables;
    uint16_t stepCost[kRunPatternChoices * 63];
    for (int i = 0; i < steps.pairCount; ++i) {
        stepCost[i] = static_cast<uint16_t>(StepCost(block[steps.pairFirst[i]], block[steps.pairSecond[i]]));
    }
    int score[kRunPatternChoices];
    for (int p = 0; p < kRunPatternChoices; ++p) {
        score[p] = 1;
        for (int k = 0; k < 63; ++k) {
            score[p] += stepCost[steps.stepPair[p][k]];
        }
    }
    return LowestScore(score);
}
