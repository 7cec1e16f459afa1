// The BLOCK_RESIDUE family: one candidate per event of the residue code, the
// point after which a decoder given that event limit stops.
#pragma once

#include <cstdint>

#include "encoder/video/analysis/candidate.h"

// The event limit is a 7-bit field, so a family has at most 128 members.
constexpr int kMaxResidueCandidates = 128;

// cur: source block; pred: motion prediction; resid: cur - pred modulo 256.
// Candidate e (param e) is what a residue block with event limit e
// reconstructs, priced at motionCost + the 7-bit limit + the code bits a
// decoder reads up to and including its last event. The family ends at the
// exact reconstruction, at memberLimit (1..128) members, or when the code
// ends; a zero residual has no code and no family.
// Appends to list and returns the number appended (0..memberLimit).
int AppendResidueCandidates(const uint8_t cur[64], const uint8_t resid[64], const uint8_t pred[64], int32_t motionCost,
                            Candidate *list, int memberLimit = kMaxResidueCandidates);
