// The hull and staircase found step by step: each step scans the entries
// left, drops those that can no longer follow and takes the best of the
// rest. Dropping moves the last entry into the freed place, so which of two
// entries with equal cost and error is kept depends on that history; these
// forms decide it for lists where the shortcuts cannot.
#include "encoder/video/analysis/candidate_reduction.h"

#include <cstdint>
#include <utility>

namespace {

bool Cheaper(const Candidate &a, const Candidate &b) {
    return a.cost < b.cost || (a.cost == b.cost && a.error < b.error);
}

// Lowest cost, then lowest error, then the first: to position 0.
void MoveCheapestToFront(Candidate *list, int n) {
    int cheapest = 0;
    for (int i = 1; i < n; ++i) {
        if (Cheaper(list[i], list[cheapest])) {
            cheapest = i;
        }
    }
    std::swap(list[0], list[cheapest]);
}

// The error an entry gains over the previous one of the hull and the cost
// step it takes. Slopes are compared as exact fractions: error steps are
// below 2^17 and cost steps below 2^32, so the cross products fit in 64
// bits, and the choice cannot depend on how a platform rounds a
// floating-point division.
struct HullStep {
    int64_t gain;
    int64_t step;
};

HullStep StepFrom(const Candidate &previous, const Candidate &c) {
    return HullStep{int64_t{previous.error} - c.error, int64_t{c.cost} - previous.cost};
}

// Whether a lies on a steeper line from the previous entry than b (equal
// slopes: the smaller cost step).
bool Steeper(const HullStep &a, const HullStep &b) {
    const int64_t left = a.gain * b.step;
    const int64_t right = b.gain * a.step;
    return left > right || (left == right && a.step < b.step);
}

}  // namespace

int SelectHullByScan(Candidate *list, int n) {
    MoveCheapestToFront(list, n);
    int32_t smallestError = list[0].error;
    for (int i = 1; i < n; ++i) {
        smallestError = list[i].error < smallestError ? list[i].error : smallestError;
    }
    if (list[0].error == smallestError) {
        return 1;
    }
    for (int k = 1;; ++k) {
        const Candidate previous = list[k - 1];
        int best = -1;
        HullStep bestStep{0, 0};
        for (int i = k; i < n;) {
            if (list[i].cost <= previous.cost || list[i].error >= previous.error) {
                list[i] = list[--n];  // examined next
                continue;
            }
            const HullStep step = StepFrom(previous, list[i]);
            if (best < 0 || Steeper(step, bestStep)) {
                best = i;
                bestStep = step;
            }
            ++i;
        }
        // The most accurate entry always survives the scan, so this only
        // guards against a list that breaks that (it cannot happen).
        if (best < 0) {
            return k;
        }
        std::swap(list[k], list[best]);
        if (list[k].error == smallestError) {
            return k + 1;
        }
    }
}

int SelectStaircaseByScan(Candidate *list, int n) {
    if (n <= 1) {
        return n;
    }
    MoveCheapestToFront(list, n);
    for (int k = 1;; ++k) {
        const Candidate previous = list[k - 1];
        int next = -1;
        for (int i = k; i < n;) {
            if (list[i].cost < previous.cost || list[i].error > previous.error) {
                list[i] = list[--n];  // examined next
                continue;
            }
            const bool dearerAndBetter = list[i].cost > previous.cost && list[i].error < previous.error;
            if (dearerAndBetter && (next < 0 || Cheaper(list[i], list[next]))) {
                next = i;
            }
            ++i;
        }
        if (next < 0) {
            return k;
        }
        std::swap(list[k], list[next]);
        if (list[k].error == 0 || k + 1 == n) {
            return k + 1;
        }
    }
}
