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

// SelectHull where the hull follows from cost and error alone; -1, the list
// untouched, where it would go to the step-by-step form (a chosen entry has
// a twin, or errors out of range).
int SelectHullUnlessTwins(Candidate *list, int n);

// Appends next to chain[0..length), a lower convex chain of entries whose
// costs rise and stay below next's cost: next stays out when it is no more
// accurate than the last entry, and entries that lie strictly above the
// line from the entry before them to next leave first. Returns the new
// length. An entry left out so lies strictly above the hull of any list
// holding the entries it was compared with: it is neither on that hull nor
// the twin of an entry on it, so SelectHullUnlessTwins finds the same hull
// without it (SelectHull may not: the step-by-step form's choice between
// twins depends on every entry's place).
inline int ExtendLowerChain(Candidate *chain, int length, const Candidate next) {
    if (length > 0 && next.error >= chain[length - 1].error) {
        return length;
    }
    while (length >= 2) {
        const Candidate &a = chain[length - 2], &m = chain[length - 1];
        if ((int64_t{a.error} - m.error) * (int64_t{next.cost} - a.cost) >=
            (int64_t{a.error} - next.error) * (int64_t{m.cost} - a.cost)) {
            break;
        }
        --length;
    }
    chain[length] = next;
    return length + 1;
}

// The lower convex chain of family[0..n), whose costs strictly rise, to
// chain (ExtendLowerChain entry by entry). Returns its length.
int CopyLowerChain(const Candidate *family, int n, Candidate *chain);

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
