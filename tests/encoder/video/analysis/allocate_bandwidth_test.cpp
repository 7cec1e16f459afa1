/*
 * Checks AllocateBandwidth, which starts every block record at its cheapest option and then spends
 * a byte budget on promotions to costlier, lower-error options, best slope first. Record builds a
 * record from (cost, error) pairs. Choices checks that the chosen fields copy the option at each
 * record's choice, then returns the choices. Budgets are given in bytes at 2048 cost units per
 * byte. The cheapest options are charged against the budget even when they exceed it.
 */
#include "encoder/video/analysis/allocate_bandwidth.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "encoder/platform/platform.h"

namespace {
// A record whose options are given as (cost, error) pairs, type = index.
BlockRecord Record(std::initializer_list<std::pair<int32_t, int32_t>> options) {
    BlockRecord r;
    // Zeroing first leaves optionCount and every unused option slot at zero before options are
    // appended.
    memset(&r, 0, sizeof r);
    for (auto [cost, error] : options) {
        // Type equals the index and param is 100 plus the index, so a chosen field copied from the
        // wrong option shows up in Choices.
        r.optionType[r.optionCount] = static_cast<uint8_t>(r.optionCount);
        r.optionParam[r.optionCount] = static_cast<uint16_t>(100 + r.optionCount);
        r.optionCost[r.optionCount] = cost;
        r.optionError[r.optionCount] = error;
        r.optionCount = static_cast<int8_t>(r.optionCount + 1);
    }
    return r;
}

std::vector<int> Choices(const std::vector<BlockRecord> &records) {
    std::vector<int> out;
    for (const BlockRecord &r : records) {
        EXPECT_EQ(r.chosenType, r.optionType[r.choice]);
        EXPECT_EQ(r.chosenParam, r.optionParam[r.choice]);
        EXPECT_EQ(r.chosenCost, r.optionCost[r.choice]);
        EXPECT_EQ(r.chosenError, r.optionError[r.choice]);
        out.push_back(r.choice);
    }
    return out;
}

std::vector<BlockRecord> ThreeRecords() {
    // Record 0 offers two steps: 2048 units for 400 less error, then 4096 for another 400. Record
    // 1 offers one step of 4096 for 700. Record 2 has nothing to promote.
    return {Record({{100, 900}, {2148, 500}, {6244, 100}}),  // slopes 400/2048, 400/4096
            Record({{200, 800}, {4296, 100}}),               // 700/4096
            Record({{300, 50}})};                            // never promoted
}

// With one byte, 2048 units less the 600 charged for the cheapest options leaves 1448. The best
// slope, 400/2048, is still taken though it costs 2048, and then nothing is left.
TEST(AllocateBandwidth, BudgetEdges) {
    struct Case {
        const char *what;
        uint32_t budgetBytes;
        std::vector<int> choices;
    } cases[] = {
        {"zero budget keeps every cheapest option", 0, {0, 0, 0}},
        {"one byte: the single best promotion, overshooting", 1, {1, 0, 0}},
        {"enough for everything ends with an empty queue", 1000, {2, 1, 0}},
    };
    for (const Case &c : cases) {
        auto records = ThreeRecords();
        AllocateBandwidth(records.data(), static_cast<uint32_t>(records.size()), c.budgetBytes);
        EXPECT_EQ(Choices(records), c.choices) << c.what;
    }
    // A null record array with a count of zero must return without touching anything.
    AllocateBandwidth(nullptr, 0, 100);  // nothing to do
}

TEST(AllocateBandwidth, EqualSlopesGoToTheLatestInserted) {
    // Both promotions cost 2048 units (one byte) and gain 100: the budget buys one.
    std::vector<BlockRecord> records = {Record({{0, 200}, {2048, 100}}), Record({{0, 200}, {2048, 100}})};
    // One byte buys exactly one 2048-unit step; the tie goes to the second record.
    AllocateBandwidth(records.data(), 2, 1);
    EXPECT_EQ(Choices(records), (std::vector<int>{0, 1}));
}

TEST(AllocateBandwidth, CheapestOptionsAreChargedEvenBeyondTheBudget) {
    std::vector<BlockRecord> records = {Record({{5000, 10}, {5001, 0}})};
    AllocateBandwidth(records.data(), 1, 2);  // 4096 units < 5000: nothing left to promote with
    EXPECT_EQ(Choices(records), (std::vector<int>{0}));
}

TEST(AllocateBandwidth, LargeByteBudgetsSaturate) {
    // 1048576 bytes would be 2^31 units: it must stay a positive budget.
    std::vector<BlockRecord> records = {Record({{0, 10}, {1000, 0}})};
    // 1048576 times 2048 is 2^31, past the int32 range, so the budget must clamp rather than turn
    // negative.
    AllocateBandwidth(records.data(), 1, 1048576);
    EXPECT_EQ(Choices(records), (std::vector<int>{1}));
    records = {Record({{0, 10}, {1000, 0}})};
    // The largest byte count must clamp the same way.
    AllocateBandwidth(records.data(), 1, 0xFFFFFFFFu);
    EXPECT_EQ(Choices(records), (std::vector<int>{1}));
}

TEST(AllocateBandwidth, WithoutQueueMemoryEveryRecordStillGetsItsCheapestOption) {
    auto records = ThreeRecords();
    // A sentinel type shows whether the chosen fields were written at all.
    for (BlockRecord &r : records) r.chosenType = 99;
    // Under this plan the queue cannot be allocated, yet each record must still end at option 0.
    OsSetFaultPlan(OsFaultPlan{0, 0, 1, 0});
    AllocateBandwidth(records.data(), 3, 1000);
    OsSetFaultPlan(OsFaultPlan{});
    EXPECT_EQ(Choices(records), (std::vector<int>{0, 0, 0}));
}

TEST(AllocateBandwidth, GreedyOrderOverManyRecords) {
    // Promotions are taken one option at a time, best slope first: with a
    // budget for exactly the k best steps, the k best steps are taken.
    std::vector<BlockRecord> records;
    for (int i = 0; i < 600; ++i) {  // more records than the first node block
        // Gains run from 1000 to 1499. Each record's two steps cost 2048 units and gain the same
        // amount, so 300 bytes buy exactly 300 steps.
        int32_t gain = 1000 + (i * 37) % 500;
        records.push_back(Record({{0, 3 * gain}, {2048, 2 * gain}, {4096, gain}}));
    }
    AllocateBandwidth(records.data(), static_cast<uint32_t>(records.size()), 300);
    int promoted = 0;
    int32_t weakestTaken = 1 << 30, strongestLeft = 0;
    for (const BlockRecord &r : records) {
        promoted += r.choice;
        int32_t gain = r.optionError[0] / 3;
        // Any record promoted twice must have a gain at least as large as any record left at
        // option 0.
        if (r.choice == 2) weakestTaken = std::min(weakestTaken, gain);
        if (r.choice == 0) strongestLeft = std::max(strongestLeft, gain);
    }
    EXPECT_EQ(promoted, 300);
    EXPECT_GE(weakestTaken, strongestLeft);
}
}  // namespace
