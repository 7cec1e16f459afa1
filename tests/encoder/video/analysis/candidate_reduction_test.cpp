#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "encoder/video/analysis/candidate_reduction.h"

namespace {

struct Point {
    int32_t cost;
    int32_t error;
};

// Candidates whose param is their input position, so results show which
// entries were chosen.
std::vector<Candidate> MakeList(const std::vector<Point> &points) {
    std::vector<Candidate> list;
    for (size_t i = 0; i < points.size(); ++i) {
        list.push_back(Candidate{points[i].cost, points[i].error, static_cast<uint16_t>(i), 0});
    }
    list.resize(kCandidateCapacity);
    return list;
}

std::vector<int> Chosen(const std::vector<Candidate> &list, int m) {
    std::vector<int> params;
    for (int i = 0; i < m; ++i) {
        params.push_back(list[static_cast<size_t>(i)].param);
    }
    return params;
}

struct ReductionCase {
    const char *name;
    std::vector<Point> points;
    std::vector<int> hull;
    std::vector<int> staircase;
};

const ReductionCase kCases[] = {
    {"single entry", {{5, 7}}, {0}, {0}},
    {"cheapest is most accurate", {{10, 50}, {3, 0}, {20, 0}}, {1}, {1}},
    {"cheapest tie goes to the lower error", {{4, 9}, {4, 6}, {9, 0}}, {1, 2}, {1, 2}},
    {"cheapest full tie goes to the first", {{4, 6}, {4, 6}, {9, 0}}, {0, 2}, {0, 2}},
    // (10, 40) lies above the line from (0, 100) to (20, 0): not on the hull,
    // but on the staircase.
    {"point above the hull", {{0, 100}, {10, 60}, {20, 0}}, {0, 2}, {0, 1, 2}},
    {"point below the line", {{0, 100}, {10, 40}, {20, 0}}, {0, 1, 2}, {0, 1, 2}},
    // Three points on one line: equal slopes take the smaller cost step.
    {"collinear points", {{0, 100}, {20, 0}, {10, 50}}, {0, 2, 1}, {0, 2, 1}},
    {"dominated entries vanish", {{0, 100}, {5, 100}, {10, 120}, {30, 0}}, {0, 3}, {0, 3}},
    // Equal slope and equal cost step: the earlier entry.
    {"exact duplicates keep the earlier", {{0, 10}, {8, 0}, {8, 0}}, {0, 1}, {0, 1}},
    // The staircase stops at error 0 even when later entries are dearer.
    {"staircase ends at error zero", {{0, 30}, {5, 0}, {9, 0}}, {0, 1}, {0, 1}},
    // With no exact entry the staircase ends at the most accurate one.
    {"staircase without exact entry", {{0, 30}, {5, 20}, {9, 10}}, {0, 2}, {0, 1, 2}},
};

TEST(SelectHull, CasesTable) {
    for (const ReductionCase &c : kCases) {
        std::vector<Candidate> list = MakeList(c.points);
        const int m = SelectHull(list.data(), static_cast<int>(c.points.size()));
        EXPECT_EQ(Chosen(list, m), c.hull) << c.name;
    }
}

TEST(SelectStaircase, CasesTable) {
    for (const ReductionCase &c : kCases) {
        std::vector<Candidate> list = MakeList(c.points);
        const int m = SelectStaircase(list.data(), static_cast<int>(c.points.size()));
        EXPECT_EQ(Chosen(list, m), c.staircase) << c.name;
    }
}

TEST(SelectStaircase, EmptyListStaysEmpty) {
    std::vector<Candidate> list = MakeList({});
    EXPECT_EQ(SelectStaircase(list.data(), 0), 0);
}

std::vector<Point> RandomPoints(std::mt19937 &rng, int n) {
    std::vector<Point> points;
    for (int i = 0; i < n; ++i) {
        points.push_back(Point{static_cast<int32_t>(rng() % 2000), static_cast<int32_t>(rng() % 500)});
    }
    return points;
}

// Checked through what makes a lower convex hull: it starts at the cheapest
// entry and ends at the most accurate one, costs rise and errors fall
// strictly, slopes flatten strictly, and no input point lies below it.
TEST(SelectHull, RandomListsGiveTheLowerConvexHull) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 500; ++trial) {
        const std::vector<Point> points = RandomPoints(rng, 1 + static_cast<int>(rng() % 60));
        std::vector<Candidate> list = MakeList(points);
        const int m = SelectHull(list.data(), static_cast<int>(points.size()));
        ASSERT_GE(m, 1);
        int32_t cheapest = points[0].cost;
        int32_t bestError = points[0].error;
        for (const Point &p : points) {
            cheapest = std::min(cheapest, p.cost);
            bestError = std::min(bestError, p.error);
        }
        EXPECT_EQ(list[0].cost, cheapest);
        EXPECT_EQ(list[static_cast<size_t>(m - 1)].error, bestError);
        for (int i = 1; i < m; ++i) {
            const Candidate &a = list[static_cast<size_t>(i - 1)];
            const Candidate &b = list[static_cast<size_t>(i)];
            ASSERT_LT(a.cost, b.cost);
            ASSERT_GT(a.error, b.error);
            if (i >= 2) {
                // Slopes strictly flatten: (e0 - e1) / (c1 - c0) > (e1 - e2) / (c2 - c1).
                const Candidate &z = list[static_cast<size_t>(i - 2)];
                ASSERT_GT(int64_t{z.error - a.error} * (b.cost - a.cost),
                          int64_t{a.error - b.error} * (a.cost - z.cost));
            }
            // No input point lies strictly below the segment a-b.
            for (const Point &p : points) {
                if (p.cost >= a.cost && p.cost <= b.cost) {
                    const int64_t below =
                        int64_t{p.error - a.error} * (b.cost - a.cost) - int64_t{b.error - a.error} * (p.cost - a.cost);
                    ASSERT_GE(below, 0) << "trial " << trial;
                }
            }
        }
    }
}

TEST(SelectStaircase, RandomListsGiveTheParetoFrontToTheFirstExactEntry) {
    std::mt19937 rng(12);
    for (int trial = 0; trial < 500; ++trial) {
        const std::vector<Point> points = RandomPoints(rng, 1 + static_cast<int>(rng() % 60));
        std::vector<Candidate> list = MakeList(points);
        const int m = SelectStaircase(list.data(), static_cast<int>(points.size()));
        // Brute force: walk from the cheapest, always to the cheapest entry
        // that is dearer and more accurate.
        std::vector<Point> expected;
        Point current = points[0];
        for (const Point &p : points) {
            if (p.cost < current.cost || (p.cost == current.cost && p.error < current.error)) {
                current = p;
            }
        }
        expected.push_back(current);
        while (current.error != 0) {
            bool found = false;
            Point next{};
            for (const Point &p : points) {
                if (p.cost > current.cost && p.error < current.error &&
                    (!found || p.cost < next.cost || (p.cost == next.cost && p.error < next.error))) {
                    next = p;
                    found = true;
                }
            }
            if (!found) {
                break;
            }
            expected.push_back(next);
            current = next;
        }
        ASSERT_EQ(m, static_cast<int>(expected.size())) << "trial " << trial;
        for (int i = 0; i < m; ++i) {
            EXPECT_EQ(list[static_cast<size_t>(i)].cost, expected[static_cast<size_t>(i)].cost);
            EXPECT_EQ(list[static_cast<size_t>(i)].error, expected[static_cast<size_t>(i)].error);
        }
    }
}

TEST(ThinCandidates, ShortListsStayAsTheyAre) {
    std::mt19937 rng(3);
    std::vector<Candidate> list = MakeList(RandomPoints(rng, 32));
    EXPECT_EQ(ThinCandidates(list.data(), 32, 32), 32);
    EXPECT_EQ(Chosen(list, 3), (std::vector<int>{0, 1, 2}));
}

TEST(ThinCandidates, LongListsKeepFirstLastAndEvenlySpacedEntries) {
    std::vector<Point> points(100, Point{0, 0});
    std::vector<Candidate> list = MakeList(points);
    ASSERT_EQ(ThinCandidates(list.data(), 100, 32), 32);
    const std::vector<int> kept = Chosen(list, 32);
    EXPECT_EQ(kept.front(), 0);
    EXPECT_EQ(kept.back(), 99);
    for (int j = 0; j < 32; ++j) {
        EXPECT_EQ(kept[static_cast<size_t>(j)], j * 99 / 31);
    }
    // 33 entries lose exactly one: 30 * 32 / 31 = 30, then 31 * 32 / 31 = 32.
    list = MakeList(std::vector<Point>(33, Point{0, 0}));
    ASSERT_EQ(ThinCandidates(list.data(), 33, 32), 32);
    EXPECT_EQ(Chosen(list, 32)[30], 30);
    EXPECT_EQ(Chosen(list, 32)[31], 32);
}

}  // namespace

namespace {

struct ChainCase {
    const char *name;
    std::vector<Point> points;  // costs strictly rise
    std::vector<int> chain;
};

const ChainCase kChainCases[] = {
    {"two entries stay", {{0, 10}, {5, 0}}, {0, 1}},
    {"point above the chord goes", {{0, 100}, {10, 60}, {20, 0}}, {0, 2}},
    {"point below the chord stays", {{0, 100}, {10, 40}, {20, 0}}, {0, 1, 2}},
    {"collinear point stays", {{0, 100}, {10, 50}, {20, 0}}, {0, 1, 2}},
    {"no more accurate than the last kept goes", {{0, 10}, {5, 10}, {7, 12}, {9, 0}}, {0, 3}},
    {"a later entry pops several", {{0, 100}, {10, 80}, {20, 70}, {30, 0}}, {0, 3}},
};

}  // namespace

TEST(CopyLowerChain, CasesTable) {
    for (const ChainCase &c : kChainCases) {
        const std::vector<Candidate> list = MakeList(c.points);
        std::vector<Candidate> chain(c.points.size());
        const int m = CopyLowerChain(list.data(), static_cast<int>(c.points.size()), chain.data());
        EXPECT_EQ(Chosen(chain, m), c.chain) << c.name;
    }
}

TEST(SelectHullUnlessTwins, GivesUpOnTwinsAndLeavesTheListAlone) {
    std::vector<Candidate> list = MakeList({{0, 10}, {8, 0}, {8, 0}});
    const std::vector<Candidate> before = list;
    EXPECT_EQ(SelectHullUnlessTwins(list.data(), 3), -1);
    EXPECT_EQ(Chosen(list, 3), Chosen(before, 3));
}

// The bound behind the chained residue family: members above the family's
// own lower chain lie above the hull of any list holding the family, so the
// hull without them, wherever it follows from the values alone, is the
// hull of the whole list, entry for entry. Small value ranges make ties,
// collinear points and twins common.
TEST(CopyLowerChain, HullWithTheChainIsTheHullWithTheWholeFamily) {
    std::mt19937 rng(17);
    int agreed = 0;
    int gaveUp = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        const int range = trial % 2 == 0 ? 40 : 400;
        std::vector<Point> before = RandomPoints(rng, static_cast<int>(rng() % 8));
        std::vector<Point> family;
        int32_t cost = static_cast<int32_t>(rng() % 100);
        for (int k = 1 + static_cast<int>(rng() % 40); k > 0; --k) {
            cost += 1 + static_cast<int32_t>(rng() % 30);
            family.push_back(Point{cost, static_cast<int32_t>(rng() % static_cast<uint32_t>(range))});
        }
        std::vector<Point> after = RandomPoints(rng, 1 + static_cast<int>(rng() % 8));
        for (std::vector<Point> *others : {&before, &after}) {
            for (Point &p : *others) {
                p.cost %= 10 * range;
                p.error %= range;
            }
        }
        std::vector<Point> all = before;
        all.insert(all.end(), family.begin(), family.end());
        // Some lists repeat one of their points at the end: a twin.
        if (trial % 3 == 0) {
            all.insert(all.end(), after.begin(), after.end());
            after.push_back(all[rng() % all.size()]);
            all.resize(before.size() + family.size());
        }
        all.insert(all.end(), after.begin(), after.end());
        std::vector<Candidate> full = MakeList(all);
        const int fullCount = SelectHull(full.data(), static_cast<int>(all.size()));

        std::vector<Candidate> reduced = MakeList(all);
        const int start = static_cast<int>(before.size());
        const int kept =
            CopyLowerChain(MakeList(all).data() + start, static_cast<int>(family.size()), reduced.data() + start);
        const std::vector<Candidate> tail = MakeList(after);
        for (size_t i = 0; i < after.size(); ++i) {
            reduced[static_cast<size_t>(start + kept) + i] = tail[i];
            reduced[static_cast<size_t>(start + kept) + i].param =
                static_cast<uint16_t>(before.size() + family.size() + i);
        }
        const int m = SelectHullUnlessTwins(reduced.data(), start + kept + static_cast<int>(after.size()));
        if (m < 0) {
            ++gaveUp;
            continue;
        }
        ++agreed;
        ASSERT_EQ(m, fullCount) << "trial " << trial;
        for (int i = 0; i < m; ++i) {
            const Candidate &a = reduced[static_cast<size_t>(i)];
            const Candidate &b = full[static_cast<size_t>(i)];
            ASSERT_EQ(a.param, b.param) << "trial " << trial << " entry " << i;
            ASSERT_EQ(a.cost, b.cost);
            ASSERT_EQ(a.error, b.error);
        }
    }
    EXPECT_GT(agreed, 1000);
    EXPECT_GT(gaveUp, 10);
}
