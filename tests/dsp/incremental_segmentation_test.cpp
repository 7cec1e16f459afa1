// The run analysis walks its thresholds incrementally, prices the run code
// from the repeat bits alone, sums pattern scores in SSE2, and the hull and
// staircase are read off the values: each shortcut must give exactly what
// the plain forms give (a segmentation from scratch, RunCost on the values,
// sums along every pattern, the step-by-step reductions).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "dsp/bit_scan64.h"
#include "dsp/byte_row64.h"
#include "dsp/dsp_kernels.h"
#include "dsp/run_piece_row.h"
#include "dsp/run_threshold_walk.h"
#include "dsp/x86/byte_row64_sse2.h"
#include "dsp/x86/run_piece_row_sse2.h"
#include "encoder/video/analysis/candidate.h"
#include "encoder/video/analysis/candidate_reduction.h"
#include "encoder/video/analysis/error_measure.h"
#include "encoder/video/analysis/run_candidates.h"
#include "encoder/video/analysis/run_pattern_choice.h"
#include "encoder/video/bitstream/plane_cost_model.h"
#include "encoder/video/bitstream/run_segmentation.h"
#include "format/video/run_patterns.h"

namespace {

constexpr int kSequenceKinds = 6;

// Sequences of one kind: 0 random, 1 smooth ramps with small noise, 2 a few
// flat levels, 3 extremes 0 and 255, 4 long flat stretches of two close
// values, 5 values from a three-letter alphabet.
void MakeSequence(std::mt19937 &rng, int kind, uint8_t sequence[kRunSequenceLength]) {
    int level = static_cast<int>(rng() & 0xFF);
    for (int k = 0; k < kRunSequenceLength; ++k) {
        const int r = static_cast<int>(rng() & 0xFF);
        int value = r;
        if (kind == 1) {
            level += (r & 7) - 3;
            value = level;
        } else if (kind == 2) {
            if ((r & 15) == 0) level = static_cast<int>(rng() & 0xFF);
            value = level;
        } else if (kind == 3) {
            value = (r & 1) * 255;
        } else if (kind == 4) {
            if ((r & 31) == 0) level ^= 1;
            value = 100 + level % 2;
        } else if (kind == 5) {
            value = r % 3;
        }
        sequence[k] = static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
    }
}

uint64_t RepeatsOf(const uint8_t values[kRunSequenceLength]) {
    uint64_t repeats = 0;
    for (int k = 0; k + 1 < kRunSequenceLength; ++k) {
        if (values[k] == values[k + 1]) {
            repeats |= uint64_t{1} << k;
        }
    }
    return repeats;
}

// Checks one step of a walk against a fresh segmentation and against the
// values of the step before.
void ExpectStepMatches(const RunThresholdWalk &walk, int next, const uint8_t sequence[kRunSequenceLength],
                       int threshold, const uint8_t before[kRunSequenceLength], bool first) {
    uint8_t fresh[kRunSequenceLength];
    ASSERT_EQ(next, SegmentRunSequence(sequence, threshold, fresh, nullptr)) << "threshold " << threshold;
    uint8_t smoothed[kRunSequenceLength];
    RunWalkSmoothed(walk, smoothed);
    ASSERT_EQ(memcmp(smoothed, fresh, sizeof fresh), 0) << "threshold " << threshold;
    ASSERT_EQ(memcmp(walk.smoothed, fresh, sizeof fresh), 0) << "kept smoothing, threshold " << threshold;
    ASSERT_EQ(walk.repeats, RepeatsOf(fresh)) << "threshold " << threshold;
    if (first) {
        return;
    }
    bool rewritten[kRunSequenceLength] = {};
    for (int c = 0; c < walk.changedCount; ++c) {
        const int start = walk.changedStart[c];
        ASSERT_NE(walk.starts >> start & 1, 0u) << "a changed piece that is not a piece";
        if (c > 0) {
            ASSERT_GT(start, walk.changedStart[c - 1]);
        }
        for (int k = start; k < start + walk.length[start]; ++k) {
            rewritten[k] = true;
        }
    }
    for (int k = 0; k < kRunSequenceLength; ++k) {
        if (!rewritten[k]) {
            ASSERT_EQ(fresh[k], before[k]) << "position " << k << " changed unreported at threshold " << threshold;
        }
    }
}

// The distinct forms of the walk in the tables of the levels this processor
// runs, the plain one first: each is held to a fresh segmentation.
std::vector<std::pair<DspLevel, DspKernels>> WalkForms() {
    std::vector<std::pair<DspLevel, DspKernels>> forms;
    for (int level = DSP_PLAIN; level <= HighestDspLevel(); ++level) {
        const DspKernels kernels = DspKernelsFor(static_cast<DspLevel>(level));
        if (forms.empty() || forms.back().second.stepRunThresholdWalk != kernels.stepRunThresholdWalk ||
            forms.back().second.startRunThresholdWalk != kernels.startRunThresholdWalk) {
            forms.emplace_back(static_cast<DspLevel>(level), kernels);
        }
    }
    return forms;
}

// Walks trials sequences of every kind with each of those forms, through
// the series of thresholds the walk returns or through rising thresholds
// that skip some of it from a start of 0..7, and holds every step to a fresh
// segmentation.
void ExpectEveryFormMatches(uint32_t seed, int trials, bool series) {
    for (const auto &[level, form] : WalkForms()) {
        SCOPED_TRACE(DspLevelName(level));
        std::mt19937 rng(seed);
        for (int trial = 0; trial < trials; ++trial) {
            SCOPED_TRACE(trial);
            uint8_t sequence[kRunSequenceLength];
            MakeSequence(rng, trial % kSequenceKinds, sequence);
            RunThresholdWalk walk;
            form.startRunThresholdWalk(&walk, sequence);
            int steps = 0;
            for (int threshold = series ? 0 : static_cast<int>(rng() % 8); threshold < kNoNextThreshold; ++steps) {
                uint8_t before[kRunSequenceLength] = {};
                RunWalkSmoothed(walk, before);
                const int next = form.stepRunThresholdWalk(&walk, threshold);
                ExpectStepMatches(walk, next, sequence, threshold, before, steps == 0);
                ASSERT_FALSE(::testing::Test::HasFatalFailure());
                ASSERT_GT(next, threshold);
                threshold = series ? next : threshold + 1 + static_cast<int>(rng() % 40);
            }
            ASSERT_GE(steps, 1);
        }
    }
}

TEST(RunThresholdWalk, EveryThresholdOfTheSeriesMatchesAFreshSegmentation) { ExpectEveryFormMatches(5150, 3000, true); }

// Thresholds that skip some of the series's steps, or start above 0, still
// give the segmentation of each threshold.
TEST(RunThresholdWalk, RisingThresholdsOffTheSeriesMatchAFreshSegmentation) {
    ExpectEveryFormMatches(8086, 2000, false);
}

#if defined(QUARV_X86_KERNELS)
// The piece rows in SSE2 against their plain forms: prefix spreads of
// windows of every sequence kind (0/255 extremes and flat runs included),
// the prefix count at every threshold, and insertion of up to 16 values
// into rows of every fill.
TEST(RunPieceRow, Sse2FormsEqualThePlainForms) {
    std::mt19937 rng(6502);
    for (int trial = 0; trial < 20000; ++trial) {
        uint8_t sequence[kRunSequenceLength];
        MakeSequence(rng, trial % kSequenceKinds, sequence);
        const int start = static_cast<int>(rng() % (kRunSequenceLength - kPieceRowLength + 1));
        uint8_t plain[kPieceRowLength], sse2[kPieceRowLength];
        PrefixSpreadsPlain(sequence + start, plain);
        PrefixSpreadsSse2(sequence + start, sse2);
        ASSERT_EQ(memcmp(plain, sse2, sizeof plain), 0) << "trial " << trial;
        for (const int threshold : {0, 1, static_cast<int>(rng() & 0xFF), int{plain[15]}, 254, 255}) {
            ASSERT_EQ(PrefixesWithinSse2(plain, threshold), PrefixesWithinPlain(plain, threshold))
                << "trial " << trial << " threshold " << threshold;
        }
        alignas(16) uint8_t broadcastPlain[kPieceRowLength][kPieceRowLength];
        alignas(16) uint8_t broadcast[kPieceRowLength][kPieceRowLength];
        BroadcastEachPlain(sequence + start, broadcastPlain);
        BroadcastEachSse2(sequence + start, broadcast);
        ASSERT_EQ(memcmp(broadcastPlain, broadcast, sizeof broadcast), 0) << "trial " << trial;
        for (int i = 0; i < kPieceRowLength; ++i) {
            ASSERT_EQ(broadcast[i][i], sequence[start + i]);
        }
        uint8_t rowPlain[kPieceRowLength], rowSse2[kPieceRowLength];
        memset(rowPlain, 0xff, sizeof rowPlain);
        const int first = static_cast<int>(rng() % (kPieceRowLength + 1));
        InsertIntoSortedRowPlain(rowPlain, broadcast, first);
        memcpy(rowSse2, rowPlain, sizeof rowPlain);
        const int more = static_cast<int>(rng() % (kPieceRowLength - first + 1));
        InsertIntoSortedRowPlain(rowPlain, broadcast + first, more);
        InsertIntoSortedRowSse2(rowSse2, broadcast + first, more);
        ASSERT_EQ(memcmp(rowPlain, rowSse2, sizeof rowPlain), 0) << "trial " << trial;
        uint8_t expected[kPieceRowLength];
        memset(expected, 0xff, sizeof expected);
        std::copy(sequence + start, sequence + start + first + more, expected);
        std::sort(expected, expected + first + more);
        ASSERT_EQ(memcmp(rowPlain, expected, sizeof expected), 0) << "trial " << trial;
    }
}

// The break row scans and the equal-neighbour scan in SSE2 against their
// plain forms, over rows of every sequence kind and rows of 255 with a few
// low bytes, at limits that hit the extremes.
TEST(ByteRow64, Sse2FormsEqualThePlainForms) {
    std::mt19937 rng(6809);
    for (int trial = 0; trial < 20000; ++trial) {
        uint8_t row[kByteRowLength];
        if (trial % 2 == 0) {
            MakeSequence(rng, trial / 2 % kSequenceKinds, row);
        } else {
            memset(row, 255, sizeof row);
            for (int low = static_cast<int>(rng() % 3); low > 0; --low) {
                row[rng() % kByteRowLength] = static_cast<uint8_t>(rng() & 0xFF);
            }
        }
        ASSERT_EQ(SmallestByteSse2(row), SmallestBytePlain(row)) << "trial " << trial;
        ASSERT_EQ(EqualNextBytesSse2(row), EqualNextBytesPlain(row)) << "trial " << trial;
        for (const int limit : {0, 1, static_cast<int>(rng() & 0xFF), int{row[rng() % kByteRowLength]}, 254, 255}) {
            ASSERT_EQ(BytesAtMostSse2(row, limit), BytesAtMostPlain(row, limit))
                << "trial " << trial << " limit " << limit;
        }
    }
}
#endif

// Colour and run prices of the order the cost model gives.
PlaneCostModel RunTestModel() {
    PlaneCostModel model{};
    model.colorCost = 1500;
    model.runCost = 896;
    return model;
}

TEST(BitScan64, SetBitCountCountsEveryBit) {
    std::mt19937_64 rng(8086);
    for (int trial = 0; trial < 5000; ++trial) {
        uint64_t bits = rng();
        bits &= trial % 3 == 0 ? rng() : ~uint64_t{0};
        bits = trial == 0 ? 0 : trial == 1 ? ~uint64_t{0} : bits;
        int count = 0;
        for (int k = 0; k < 64; ++k) {
            count += static_cast<int>(bits >> k & 1);
        }
        ASSERT_EQ(SetBitCount(bits), count) << "trial " << trial;
    }
}

TEST(RunCostOfRepeats, EqualsRunCostOfTheValues) {
    const PlaneCostModel model = RunTestModel();
    std::mt19937 rng(1701);
    for (int trial = 0; trial < 20000; ++trial) {
        uint8_t values[kRunSequenceLength];
        MakeSequence(rng, trial % kSequenceKinds, values);
        // Repeats of every length, up to the whole sequence.
        if (trial % 7 == 0) {
            const int from = static_cast<int>(rng() % 64);
            const int to = from + static_cast<int>(rng() % static_cast<unsigned>(65 - from));
            memset(values + from, values[from], static_cast<size_t>(to - from));
        }
        ASSERT_EQ(RunCostOfRepeats(RepeatsOf(values), model), RunCost(values, model)) << "trial " << trial;
        ASSERT_EQ(RunCostOfRepeatsPlain(RepeatsOf(values), RunPricesOf(model)), RunCost(values, model))
            << "trial " << trial;
    }
    // Stretches of equal and of distinct values around the longest run, 16
    // (17 equal values leave one for a literal), and a lone last element.
    for (int trial = 0; trial < 20000; ++trial) {
        uint8_t values[kRunSequenceLength];
        int value = 0;
        for (int k = 0; k < kRunSequenceLength;) {
            const bool equal = rng() % 2 != 0;
            const int length = 1 + static_cast<int>(rng() % 19);
            for (int j = 0; j < length && k < kRunSequenceLength; ++j, ++k) {
                value += equal && j > 0 ? 0 : 1;
                values[k] = static_cast<uint8_t>(value);
            }
        }
        ASSERT_EQ(RunCostOfRepeats(RepeatsOf(values), model), RunCost(values, model)) << "stretch trial " << trial;
        ASSERT_EQ(RunCostOfRepeatsPlain(RepeatsOf(values), RunPricesOf(model)), RunCost(values, model))
            << "stretch trial " << trial;
    }
    const uint8_t flat[kRunSequenceLength] = {};
    EXPECT_EQ(RunCostOfRepeats(RepeatsOf(flat), model), RunCost(flat, model));
    EXPECT_EQ(RunCostOfRepeatsPlain(RepeatsOf(flat), RunPricesOf(model)), RunCost(flat, model));
}

// A SAD the run family does not recognise, so it measures its smoothings
// put back in raster order.
uint32_t RasterSad(const uint8_t reconstruction[64], const void *source) {
    const uint8_t *s = static_cast<const uint8_t *>(source);
    uint32_t sum = 0;
    for (int k = 0; k < 64; ++k) {
        sum += static_cast<uint32_t>(std::abs(reconstruction[k] - s[k]));
    }
    return sum;
}

// The block SAD is taken in the run pattern's order against the source read
// the same way; it must give every candidate the error of the raster
// reconstruction, for a source that is the block and for one that is not.
TEST(RunCandidates, SadInPatternOrderEqualsTheRasterSad) {
    const PlaneCostModel model = RunTestModel();
    std::mt19937 rng(4004);
    for (int trial = 0; trial < 3000; ++trial) {
        uint8_t block[64], other[64];
        MakeSequence(rng, trial % kSequenceKinds, block);
        MakeSequence(rng, trial / kSequenceKinds % kSequenceKinds, other);
        const uint8_t *source = trial % 2 == 0 ? block : other;
        Candidate bySad[kCandidateCapacity], byRaster[kCandidateCapacity];
        const int n = AppendRunCandidates(block, model, BlockErrorMeasure(source), bySad);
        ASSERT_EQ(n, AppendRunCandidates(block, model, ErrorMeasure{RasterSad, source}, byRaster));
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(bySad[i].error, byRaster[i].error) << "trial " << trial << " candidate " << i;
            ASSERT_EQ(bySad[i].cost, byRaster[i].cost) << "trial " << trial << " candidate " << i;
            ASSERT_EQ(bySad[i].param, byRaster[i].param) << "trial " << trial << " candidate " << i;
        }
    }
}

// The pattern choice the plain way: each pattern's steps summed along it.
int PlainRunPattern(const uint8_t block[64]) {
    int best = 0, bestScore = 0;
    for (int p = 0; p < kRunPatternCount; ++p) {
        int score = 1;
        for (int k = 1; k < 64; ++k) {
            const int step = block[kRunPatterns[p][k]] - block[kRunPatterns[p][k - 1]];
            score += (step < 0 ? -step : step) + (step != 0 ? 1 : 0);
        }
        if (p == 0 || score < bestScore) {
            best = p;
            bestScore = score;
        }
    }
    return best;
}

// Blocks for the pattern choice: rows of the sequence kinds above (smooth,
// flat, extreme and tied blocks all occur), or for kind 6 and 7 every
// pixel 0 or 255 (steps of 255, whose size and change count must not
// overflow a byte) and a few values apart.
void MakePatternBlock(std::mt19937 &rng, int kind, uint8_t block[64]) {
    if (kind < kSequenceKinds) {
        MakeSequence(rng, kind, block);
        return;
    }
    for (int k = 0; k < 64; ++k) {
        block[k] = static_cast<uint8_t>(kind == kSequenceKinds ? (rng() & 1) * 255 : 120 + rng() % 3);
    }
}

TEST(ChooseRunPattern, EqualsThePlainSumAlongEveryPattern) {
    // Every form this processor runs.
    const RunPatternTables &tables = RunPatternTablesOfTheFormat();
    std::vector<std::function<int(const uint8_t *)>> forms;
    for (int level = DSP_PLAIN; level <= HighestDspLevel(); ++level) {
        const auto choose = DspKernelsFor(static_cast<DspLevel>(level)).chooseRunPattern;
        forms.push_back([choose, &tables](const uint8_t *block) { return choose(block, tables); });
    }
    ASSERT_EQ(DspKernelsFor(DSP_PLAIN).chooseRunPattern, ChooseRunPatternPlain);
    std::mt19937 rng(2600);
    for (int trial = 0; trial < 20000; ++trial) {
        uint8_t block[64];
        MakePatternBlock(rng, trial % (kSequenceKinds + 2), block);
        const int expected = PlainRunPattern(block);
        ASSERT_EQ(ChooseRunPattern(block), expected) << "trial " << trial;
        for (const auto &choose : forms) {
            ASSERT_EQ(choose(block), expected) << "trial " << trial;
        }
    }
    // Gradients and stripes in both directions, where patterns tie; flat
    // blocks at both extremes.
    for (int a = -3; a <= 3; ++a) {
        for (int b = -3; b <= 3; ++b) {
            uint8_t block[64];
            for (int k = 0; k < 64; ++k) {
                block[k] = static_cast<uint8_t>(128 + a * 40 * (k % 8 % 2) + b * (k / 8));
            }
            for (const auto &choose : forms) {
                ASSERT_EQ(choose(block), PlainRunPattern(block)) << a << " " << b;
            }
        }
    }
    for (const int level : {0, 255}) {
        uint8_t block[64];
        memset(block, level, sizeof block);
        EXPECT_EQ(ChooseRunPattern(block), 0);
        for (const auto &choose : forms) {
            EXPECT_EQ(choose(block), 0);
        }
    }
}

constexpr int kListKinds = 6;

// Lists of one kind, where the tie rules decide which entry is kept: 0 few
// distinct values (many exact duplicates), 1 scattered values, 2 points on
// a few lines through a common point (collinear steps, equal slopes), 3
// families like a block's (runs of falling error at rising or falling
// cost), some entries repeated, 4 convex curves sampled twice, 5 errors
// beyond what the shortcuts take (negative or above 2^22).
int MakeCandidateList(std::mt19937 &rng, int kind, Candidate *list) {
    const int n = 1 + static_cast<int>(rng() % 200);
    auto below = [&rng](int limit) { return static_cast<int32_t>(rng() % static_cast<unsigned>(limit)); };
    int32_t cost = below(5000), error = below(20000);
    for (int i = 0; i < n; ++i) {
        int32_t c = 0, e = 0;
        if (kind == 0) {
            c = below(8) * 256;
            e = below(8) * 3;
        } else if (kind == 1) {
            c = below(4000) * 256;
            e = below(4000) * 3;
        } else if (kind == 2) {
            const int32_t slope = 1 + below(4), step = below(40);
            c = 1000 + step * 64 * slope;
            e = 8000 - step * 96;
        } else if (kind == 3) {
            if (below(12) == 0) {
                cost = below(5000);
                error = below(20000);
            }
            cost += below(3) == 0 ? -below(300) : below(300);
            error -= below(200);
            c = cost;
            e = error < 0 ? 0 : error;
        } else if (kind == 4) {
            const int32_t x = below(64);
            c = x * 100;
            e = (64 - x) * (64 - x) * 4;
        } else {
            c = below(4000) * 256;
            e = below(5) == 0 ? (below(2) == 0 ? -1 - below(100) : (1 << 22) + below(100)) : below(4000);
        }
        list[i] = Candidate{c, e, static_cast<uint16_t>(i), 0};
        if (i > 0 && below(5) == 0) {
            list[i] = list[below(i)];
            list[i].param = static_cast<uint16_t>(i);
        }
    }
    return n;
}

// Lists with many exact duplicates and collinear points, where the tie
// rules decide which entry is kept; both reductions take the entries that
// the step-by-step forms, which follow the rule literally, take, in their
// order.
TEST(CandidateReductions, ChooseTheEntriesTheStepByStepFormsChoose) {
    std::mt19937 rng(4005);
    for (int trial = 0; trial < 30000; ++trial) {
        Candidate list[kCandidateCapacity];
        const int n = MakeCandidateList(rng, trial % kListKinds, list);
        for (int form = 0; form < 2; ++form) {
            Candidate fast[kCandidateCapacity], plain[kCandidateCapacity];
            std::copy(list, list + n, fast);
            std::copy(list, list + n, plain);
            const int m = form == 0 ? SelectHull(fast, n) : SelectStaircase(fast, n);
            const int expected = form == 0 ? SelectHullByScan(plain, n) : SelectStaircaseByScan(plain, n);
            ASSERT_EQ(m, expected) << "trial " << trial << " form " << form;
            for (int i = 0; i < m; ++i) {
                ASSERT_EQ(fast[i].param, plain[i].param) << "trial " << trial << " form " << form << " entry " << i;
            }
        }
    }
}

}  // namespace
