// Reductions of a candidate list to the options worth keeping in a record.
//
// Each function reorders list[0..n) in place and returns m: the result is
// list[0..m), in strictly increasing cost and strictly decreasing error.
// The order of the input decides ties, so callers append candidates in a
// fixed order.
#pragma once

#include "encoder/video/analysis/candidate.h"

// The lower convex hull in the cost-error plane from the cheapest entry to
// the most accurate one: each next entry is the one that buys the most error
// per cost unit from the previous (equal slopes: the smaller cost step, then
// the earlier entry). n >= 1.
int SelectHull(Candidate *list, int n);

// The staircase (Pareto front) from the cheapest entry: each next entry is
// the cheapest that is both dearer and more accurate than the previous. It
// ends at an entry of error 0. n >= 0.
int SelectStaircase(Candidate *list, int n);

// The same reductions step by step, each step scanning every entry left and
// dropping those that can no longer follow (the last entry moves into the
// freed place). "The earlier entry" of a tie means the earlier one at that
// step, after the moves before it; SelectHull and SelectStaircase find the
// same entries faster and leave lists where that history decides a tie to
// these forms.
int SelectHullByScan(Candidate *list, int n);
int SelectStaircaseByScan(Candidate *list, int n);

// Keeps at most limit entries (limit >= 2): entry 0, the last entry and
// evenly spaced ones between them, in order.
int ThinCandidates(Candidate *list, int n, int limit);
