// The candidate list of one 8x8 block: every way the block could be coded,
// each with its cost (block-type symbol not included) and the SAD of what it
// reconstructs, reduced to the lower convex hull.
#pragma once

#include <cstdint>

#include "encoder/video/analysis/candidate.h"
#include "encoder/video/analysis/speed_choices.h"
#include "encoder/video/bitstream/plane_cost_model.h"

// cur: the source block; same: the reference block at the same place;
// pred: the reference block at the motion offset; resid: cur - pred modulo
// 256. On a key frame only cur is read (same, pred and resid may be null).
// list: kCandidateCapacity entries of scratch. choices: the families as a
// speed level narrows them.
// Returns the number of hull entries at the front of list: costs strictly
// rise, errors strictly fall, and the last entry has error 0.
int BuildCandidates(const uint8_t cur[64], const uint8_t resid[64], const uint8_t pred[64], const uint8_t same[64],
                    bool keyFrame, const PlaneCostModel &model, Candidate *list,
                    const SpeedChoices &choices = kExactChoices);

// BuildCandidates with every member of every family in the list the hull is
// taken from, where BuildCandidates leaves out the residue members above
// that family's own lower chain, which cannot be on the hull: the same
// result, for tests that hold the one to the other.
int BuildCandidatesInFull(const uint8_t cur[64], const uint8_t resid[64], const uint8_t pred[64],
                          const uint8_t same[64], bool keyFrame, const PlaneCostModel &model, Candidate *list,
                          const SpeedChoices &choices = kExactChoices);
