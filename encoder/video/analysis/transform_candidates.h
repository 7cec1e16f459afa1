// The transform families of a block's candidate list: one candidate per
// quantiser index, from the finest (0) on, priced with the exact size of the
// coefficient code plus the 4-bit index.
#pragma once

#include <cstdint>

#include "encoder/video/analysis/candidate.h"
#include "encoder/video/analysis/error_measure.h"

// BLOCK_INTRA candidates of the 8x8 pixel block `pixels`. The family stops
// before the first index whose quantised AC coefficients all vanish: from
// there on the block is a flat DC, which a fill block codes for less.
// Only indices 0, quantiserStep, 2 * quantiserStep ... are tried.
// Appends to list and returns the number appended (0..16).
int AppendIntraCandidates(const uint8_t pixels[64], int32_t dcIntraCost, const ErrorMeasure &measure, Candidate *list,
                          int quantiserStep = 1);

// BLOCK_INTER candidates of source block cur predicted by pred, with
// difference resid (cur - pred modulo 256). Unlike the intra family, the
// first index whose AC coefficients vanish is still offered (a prediction
// plus a DC step), and the family stops after it. Indices as for intra.
// Appends to list and returns the number appended (1..16).
int AppendInterCandidates(const uint8_t cur[64], const uint8_t resid[64], const uint8_t pred[64], int32_t dcInterCost,
                          int32_t motionCost, Candidate *list, int quantiserStep = 1);
