#include "encoder/video/analysis/candidate_reduction.h"

#include <algorithm>
#include <cstdint>
#include <utility>

// Both reductions choose by cost and error alone, except between entries
// equal in both, where the step-by-step forms keep the one that is earlier
// after their moves. So the chain is found from the values, and when a
// chosen entry has a twin of equal cost and error, the list goes to the
// step-by-step form, whose moves alone decide which twin is kept.
namespace {

// Errors are SADs: below 2^22 even summed over four 16x16 areas. Lists whose
// errors do not fit go to the step-by-step forms.
constexpr int kErrorBits = 22;
constexpr int32_t kErrorLimit = int32_t{1} << kErrorBits;

// What one pass over the list tells: the cheapest entry (lowest cost, then
// lowest error, then the first, as the step-by-step forms take it), the
// smallest error, the lowest cost among entries of that error, and whether
// every error is in 0..kErrorLimit - 1.
struct ListSurvey {
    int cheapest;
    int32_t smallestError;
    int32_t cheapestExactCost;
    bool errorsFit;
};

// One pass with the running bests in registers; the error range is checked
// on the bits of all errors at once.
ListSurvey SurveyList(const Candidate *list, int n) {
    int cheapest = 0;
    int32_t cheapestCost = list[0].cost, cheapestError = list[0].error;
    int32_t smallestError = list[0].error, exactCost = list[0].cost;
    uint32_t errorBits = static_cast<uint32_t>(list[0].error);
    for (int i = 1; i < n; ++i) {
        const int32_t cost = list[i].cost, error = list[i].error;
        if (cost < cheapestCost || (cost == cheapestCost && error < cheapestError)) {
            cheapest = i;
            cheapestCost = cost;
            cheapestError = error;
        }
        if (error < smallestError || (error == smallestError && cost < exactCost)) {
            smallestError = error;
            exactCost = cost;
        }
        errorBits |= static_cast<uint32_t>(error);
    }
    return ListSurvey{cheapest, smallestError, exactCost, errorBits < static_cast<uint32_t>(kErrorLimit)};
}

// Copies the entries at positions chosen[0..m) to list[0..m), in that
// order; what lies behind them is left over (as the step-by-step forms
// leave it).
void PlaceChosen(Candidate *list, const int *chosen, int m) {
    Candidate picked[kCandidateCapacity];
    for (int k = 0; k < m; ++k) {
        picked[k] = list[chosen[k]];
    }
    std::copy(picked, picked + m, list);
}

struct HullPoint {
    int32_t cost;
    int32_t error;
    int position;
};

bool SameValues(const HullPoint &a, const HullPoint &b) { return a.cost == b.cost && a.error == b.error; }

// How far p lies below the line from a to b, scaled by b's cost step
// (negative above it). Cost steps are below 2^32 and error steps below 2^22,
// so the products fit in 64 bits.
int64_t Depth(const HullPoint &a, const HullPoint &b, const HullPoint &p) {
    return (int64_t{a.error} - p.error) * (int64_t{b.cost} - a.cost) -
           (int64_t{a.error} - b.error) * (int64_t{p.cost} - a.cost);
}

// Points between two entries of the hull in cost, on or below the line
// joining them, and the deepest of them below it (the first found of equal
// depth).
struct HullSpan {
    HullPoint *points;
    int count;
    HullPoint deepest;
    int64_t depth;
};

void AddToSpan(HullSpan *span, const HullPoint &p, int64_t depth) {
    if (depth > span->depth) {
        span->deepest = p;
        span->depth = depth;
    }
    ++span->count;
}

struct HullOutput {
    int *chosen;
    int count;
};

// The hull's entries strictly between its entries a and b (a cheaper and
// less accurate), in rising cost, from the points of span: the deepest
// point below the line a-b is one, and the points below the lines to it
// hold the rest. When none lies below, the points on the line are all steps
// (equal slopes take the smaller cost step). Reorders the span's points.
// Returns false when an entry of the hull has a twin.
bool HullBetween(const HullPoint &a, const HullPoint &b, const HullSpan &span, HullOutput *out) {
    HullPoint *points = span.points;
    if (span.count == 0) {
        return true;
    }
    if (span.depth == 0) {
        std::sort(points, points + span.count, [](const HullPoint &x, const HullPoint &y) { return x.cost < y.cost; });
        for (int i = 0; i < span.count; ++i) {
            if (i + 1 < span.count && SameValues(points[i], points[i + 1])) {
                return false;
            }
            out->chosen[out->count++] = points[i].position;
        }
        return true;
    }
    const HullPoint f = span.deepest;
    // The points below a-f move to the front, those below f-b after them;
    // the rest can go.
    HullSpan left{points, 0, f, -1};
    HullSpan right{points, 0, f, -1};
    for (int i = 0; i < span.count; ++i) {
        const HullPoint p = points[i];
        if (p.cost < f.cost) {
            const int64_t depth = Depth(a, f, p);
            if (depth >= 0) {
                points[i] = points[left.count + right.count];
                points[left.count + right.count] = points[left.count];
                points[left.count] = p;
                AddToSpan(&left, p, depth);
            }
        } else if (p.cost > f.cost) {
            const int64_t depth = Depth(f, b, p);
            if (depth >= 0) {
                points[i] = points[left.count + right.count];
                points[left.count + right.count] = p;
                AddToSpan(&right, p, depth);
            }
        } else if (p.error == f.error && p.position != f.position) {
            return false;
        }
    }
    if (!HullBetween(a, f, left, out)) {
        return false;
    }
    out->chosen[out->count++] = f.position;
    right.points = points + left.count;
    return HullBetween(f, b, right, out);
}

}  // namespace

int SelectHullUnlessTwins(Candidate *list, int n) {
    const ListSurvey s = SurveyList(list, n);
    const Candidate &cheapest = list[s.cheapest];
    if (cheapest.error == s.smallestError) {
        std::swap(list[0], list[s.cheapest]);
        return 1;
    }
    if (!s.errorsFit) {
        return -1;
    }
    const HullPoint from{cheapest.cost, cheapest.error, s.cheapest};
    HullPoint to{s.cheapestExactCost, s.smallestError, -1};
    // The hull ends at the cheapest most accurate entry; only entries on or
    // below the line to it can be on the hull before it.
    HullPoint between[kCandidateCapacity];
    HullSpan span{between, 0, from, -1};
    for (int i = 0; i < n; ++i) {
        const HullPoint p{list[i].cost, list[i].error, i};
        if (SameValues(p, to)) {
            if (to.position >= 0) {
                return -1;
            }
            to.position = i;
        } else if (p.cost > from.cost && p.cost < to.cost) {
            const int64_t depth = Depth(from, to, p);
            if (depth >= 0) {
                between[span.count] = p;
                AddToSpan(&span, p, depth);
            }
        }
    }
    int chosen[kCandidateCapacity];
    chosen[0] = from.position;
    HullOutput out{chosen, 1};
    if (!HullBetween(from, to, span, &out)) {
        return -1;
    }
    chosen[out.count++] = to.position;
    PlaceChosen(list, chosen, out.count);
    return out.count;
}

int SelectHull(Candidate *list, int n) {
    const int m = SelectHullUnlessTwins(list, n);
    return m >= 0 ? m : SelectHullByScan(list, n);
}

namespace {

// A sort key of an entry dearer than the cheapest one: the cost above it
// (32 bits), the error (kErrorBits) and the list position (kPositionBits),
// so that one integer order is the order of cost, then error, then
// position.
constexpr int kPositionBits = 10;
constexpr uint64_t kPositionMask = (uint64_t{1} << kPositionBits) - 1;
static_assert(kCandidateCapacity <= (1 << kPositionBits), "positions fit their field");

uint64_t SortKey(const Candidate &c, const Candidate &cheapest, int position) {
    const uint64_t costAbove = static_cast<uint64_t>(int64_t{c.cost} - cheapest.cost);
    return costAbove << 32 | static_cast<uint64_t>(c.error) << kPositionBits | static_cast<uint64_t>(position);
}

int64_t KeyCost(uint64_t key) { return static_cast<int64_t>(key >> 32); }

int64_t KeyError(uint64_t key) { return static_cast<int64_t>(key >> kPositionBits & (uint64_t{kErrorLimit} - 1)); }

}  // namespace

int SelectStaircase(Candidate *list, int n) {
    if (n <= 1) {
        return n;
    }
    const ListSurvey s = SurveyList(list, n);
    if (!s.errorsFit || n > kCandidateCapacity) {
        return SelectStaircaseByScan(list, n);
    }
    const Candidate cheapest = list[s.cheapest];
    if (cheapest.error == 0) {
        std::swap(list[0], list[s.cheapest]);
        return 1;
    }
    uint64_t keys[kCandidateCapacity];
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (list[i].cost > cheapest.cost && list[i].error < cheapest.error) {
            keys[count++] = SortKey(list[i], cheapest, i);
        }
    }
    std::sort(keys, keys + count);
    // Each next step is the first entry in that order that is dearer and
    // more accurate than the last step; the entries passed over on the way
    // are no more accurate than it, so none of them comes later.
    int chosen[kCandidateCapacity];
    chosen[0] = s.cheapest;
    int m = 1;
    int64_t lastCost = 0;
    int64_t lastError = cheapest.error;
    for (int j = 0; j < count && lastError != 0; ++j) {
        const uint64_t key = keys[j];
        if (KeyCost(key) <= lastCost || KeyError(key) >= lastError) {
            continue;
        }
        if (j + 1 < count && key >> kPositionBits == keys[j + 1] >> kPositionBits) {
            return SelectStaircaseByScan(list, n);
        }
        chosen[m++] = static_cast<int>(key & kPositionMask);
        lastCost = KeyCost(key);
        lastError = KeyError(key);
    }
    PlaceChosen(list, chosen, m);
    return m;
}

int CopyLowerChain(const Candidate *family, int n, Candidate *chain) {
    int length = 0;
    for (int i = 0; i < n; ++i) {
        length = ExtendLowerChain(chain, length, family[i]);
    }
    return length;
}

int ThinCandidates(Candidate *list, int n, int limit) {
    if (n <= limit) {
        return n;
    }
    // Sources rise strictly and never fall below their destination, so the
    // copy runs forwards in place.
    for (int j = 1; j < limit; ++j) {
        list[j] = list[j * (n - 1) / (limit - 1)];
    }
    return limit;
}
