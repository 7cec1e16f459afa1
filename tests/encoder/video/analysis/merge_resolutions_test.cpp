// The resolution merge on hand-made records: which areas become scaled
// blocks, how they are written into the 8x8 records, and how the blocks in
// no area shrink the areas' budget.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "encoder/video/analysis/merge_resolutions.h"
#include "quarvmake.h"

namespace {

constexpr int32_t kBlockCost = 1500;
constexpr int32_t kBlockError = 10;

struct PlaneDims {
    uint32_t width, height;
    size_t firstBlock, firstArea;
};

struct FrameRecords {
    uint32_t lumaWidth, lumaHeight, chromaWidth, chromaHeight, flags;
    std::vector<PlaneDims> planes;
    std::vector<BlockRecord> blocks;
    std::vector<BlockRecord> areas;
    uint32_t nY16, nC16;
};

void SetOption(BlockRecord *r, int i, int type, int param, int32_t cost, int32_t error) {
    r->optionType[i] = static_cast<uint8_t>(type);
    r->optionParam[i] = static_cast<uint16_t>(param);
    r->optionCost[i] = cost;
    r->optionError[i] = error;
}

// Every block chose an intra option of the same cost and error; every area
// offers one scaled fill, cheaper than its four blocks but less accurate.
FrameRecords MakeFrame(uint32_t w, uint32_t h, uint32_t wc, uint32_t hc, uint32_t flags) {
    FrameRecords f{w, h, wc, hc, flags, {}, {}, {}, (w / 16) * (h / 16), (wc / 16) * (hc / 16)};
    auto add = [&](uint32_t pw, uint32_t ph) {
        f.planes.push_back(PlaneDims{pw, ph, f.blocks.size(), f.areas.size()});
        f.blocks.resize(f.blocks.size() + pw * ph / 64);
        f.areas.resize(f.areas.size() + (pw / 16) * (ph / 16));
    };
    add(w, h);
    if (!(flags & FLAG_GRAYSCALE)) {
        add(wc, hc);
        add(wc, hc);
    }
    if (flags & FLAG_ALPHA) add(w, h);
    for (size_t b = 0; b < f.blocks.size(); ++b) {
        BlockRecord &r = f.blocks[b];
        memset(&r, 0, sizeof r);
        r.chosenType = BLOCK_INTRA;
        r.chosenParam = static_cast<int32_t>(b % 16);
        r.chosenCost = kBlockCost;
        r.chosenError = kBlockError;
        r.motionX = static_cast<int8_t>(b % 7);
    }
    for (size_t a = 0; a < f.areas.size(); ++a) {
        BlockRecord &r = f.areas[a];
        memset(&r, 0, sizeof r);
        r.optionCount = 1;
        SetOption(&r, 0, BLOCK_FILL, static_cast<int>(a), 1000, 500);
    }
    return f;
}

void Merge(FrameRecords *f, uint32_t budgetBytes) {
    MergeResolutions(f->blocks.data(), f->areas.data(), f->lumaWidth, f->lumaHeight, f->chromaWidth, f->chromaHeight,
                     f->nY16, f->nC16, f->flags, budgetBytes);
}

bool SameRecord(const BlockRecord &a, const BlockRecord &b) { return memcmp(&a, &b, sizeof a) == 0; }

// After the merge: the four blocks of each area either kept as they were, or
// laid out as a scaled block with the area's choice; blocks in no area kept.
void ExpectMerged(const FrameRecords &before, const FrameRecords &after) {
    std::vector<bool> inArea(before.blocks.size(), false);
    for (size_t p = 0; p < before.planes.size(); ++p) {
        const PlaneDims &d = before.planes[p];
        const uint32_t w8 = d.width / 8;
        const uint32_t w16 = d.width / 16;
        for (uint32_t a = 0; a < w16 * (d.height / 16); ++a) {
            SCOPED_TRACE(testing::Message() << "plane " << p << " area " << a);
            const BlockRecord &area = after.areas[d.firstArea + a];
            const size_t tl = d.firstBlock + (a / w16) * 2 * w8 + (a % w16) * 2;
            const size_t quad[4] = {tl, tl + 1, tl + w8, tl + w8 + 1};
            for (size_t b : quad) inArea[b] = true;
            if (area.chosenType == BLOCK_KEEP_FOUR) {
                for (size_t b : quad) EXPECT_TRUE(SameRecord(after.blocks[b], before.blocks[b])) << "block " << b;
                continue;
            }
            BlockRecord expected[4];
            for (int i = 0; i < 4; ++i) expected[i] = before.blocks[quad[i]];
            expected[0].chosenType = BLOCK_SCALED;
            expected[0].chosenParam = area.chosenParam;
            expected[0].chosenCost = area.chosenCost;
            expected[0].chosenError = area.chosenError;
            expected[1].chosenType = area.chosenType;
            expected[2].chosenType = BLOCK_SCALED;
            expected[2].chosenCost = 0;
            expected[3].chosenType = BLOCK_SCALED;
            for (int i = 0; i < 4; ++i) EXPECT_TRUE(SameRecord(after.blocks[quad[i]], expected[i])) << "corner " << i;
        }
    }
    for (size_t b = 0; b < inArea.size(); ++b) {
        if (!inArea[b]) {
            EXPECT_TRUE(SameRecord(after.blocks[b], before.blocks[b])) << "block in no area " << b;
        }
    }
}

int CountScaled(const FrameRecords &f) {
    int scaled = 0;
    for (const BlockRecord &area : f.areas) scaled += area.chosenType != BLOCK_KEEP_FOUR;
    return scaled;
}

TEST(MergeResolutions, FourBlockOptionJoinsTheHullOfEachArea) {
    FrameRecords f = MakeFrame(32, 16, 16, 8, FLAG_GRAYSCALE);
    BlockRecord &both = f.areas[0];  // the fill and the four blocks are both on the hull
    BlockRecord &dominated = f.areas[1];
    dominated.optionCount = 2;  // dearer and less accurate than the four blocks
    SetOption(&dominated, 0, BLOCK_PATTERN, 0x4020, 7000, 900);
    SetOption(&dominated, 1, BLOCK_RAW, 0, 9000, 60);
    Merge(&f, 0);
    ASSERT_EQ(both.optionCount, 2);
    EXPECT_EQ(both.optionType[0], BLOCK_FILL);
    EXPECT_EQ(both.optionType[1], BLOCK_KEEP_FOUR);
    EXPECT_EQ(both.optionCost[1], 4 * kBlockCost);
    EXPECT_EQ(both.optionError[1], 4 * kBlockError);
    ASSERT_EQ(dominated.optionCount, 1);
    EXPECT_EQ(dominated.optionType[0], BLOCK_KEEP_FOUR);
}

// A list already holding 32 options (the scaled analysis never leaves one)
// is thinned rather than overrun.
TEST(MergeResolutions, AFullListStillTakesTheFourBlockOption) {
    FrameRecords f = MakeFrame(16, 16, 8, 8, FLAG_GRAYSCALE);
    BlockRecord &area = f.areas[0];
    area.optionCount = kMaxBlockOptions;
    for (int i = 0; i < kMaxBlockOptions; ++i) SetOption(&area, i, BLOCK_RUN, i, 1000 + 100 * i, 1000 - 20 * i);
    Merge(&f, 0);
    ASSERT_LE(area.optionCount, kMaxBlockOptions);
    EXPECT_EQ(area.optionType[area.optionCount - 1], BLOCK_KEEP_FOUR);
    EXPECT_EQ(area.optionType[0], BLOCK_RUN);
}

TEST(MergeResolutions, WritesScaledAreasInTheEncodersLayout) {
    const FrameRecords before = MakeFrame(48, 32, 24, 16, 0);
    FrameRecords after = before;
    after.areas[1].optionCount = 0;                             // no scaled options: keeps its blocks
    SetOption(&after.areas[4], 0, BLOCK_RUN, 0x305, 5000, 30);  // dominates its four blocks
    Merge(&after, 0);
    EXPECT_EQ(after.areas[1].chosenType, BLOCK_KEEP_FOUR);
    EXPECT_EQ(after.areas[4].chosenType, BLOCK_RUN);
    EXPECT_EQ(after.areas[4].chosenParam, 0x305);
    EXPECT_EQ(after.areas[0].chosenType, BLOCK_FILL);  // no budget: the cheapest option
    EXPECT_EQ(CountScaled(after), static_cast<int>(after.areas.size()) - 1);
    ExpectMerged(before, after);
}

TEST(MergeResolutions, AmpleBudgetBuysTheMostAccurateOption) {
    const FrameRecords before = MakeFrame(48, 32, 24, 16, FLAG_ALPHA);
    FrameRecords after = before;
    Merge(&after, 1000000);
    EXPECT_EQ(CountScaled(after), 0);
    ExpectMerged(before, after);
}

// Grey-scale frames merge luma and alpha only; colour frames every plane, in
// the order Y, Cr, Cb, alpha, alpha with the luma geometry.
TEST(MergeResolutions, EveryCodedPlaneTakesPart) {
    struct Case {
        uint32_t flags;
        size_t areas;
    };
    for (const Case c :
         {Case{FLAG_GRAYSCALE | FLAG_ALPHA, 8}, Case{FLAG_ALPHA, 10}, Case{FLAG_GRAYSCALE, 4}, Case{0, 6}}) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags);
        FrameRecords before = MakeFrame(32, 32 + 8, 16, 16 + 8, c.flags);
        ASSERT_EQ(before.areas.size(), c.areas);
        // Dominant scaled options in the last area of every plane only.
        for (const PlaneDims &d : before.planes) {
            BlockRecord &last = before.areas[d.firstArea + (d.width / 16) * (d.height / 16) - 1];
            SetOption(&last, 0, BLOCK_INTRA, 7, 2000, 5);
        }
        FrameRecords after = before;
        Merge(&after, 1000000);
        EXPECT_EQ(CountScaled(after), static_cast<int>(before.planes.size()));
        for (const PlaneDims &d : before.planes) {
            EXPECT_EQ(after.areas[d.firstArea + (d.width / 16) * (d.height / 16) - 1].chosenType, BLOCK_INTRA);
        }
        ExpectMerged(before, after);
    }
}

// The blocks in no area keep what the first allocation gave them, so the
// areas share the budget less their cost. The area's fill (1000 units) is
// its cheapest option; the four blocks cost 6000. With leftover/2048 bytes
// equal to the budget the areas get nothing and keep the fill; about two
// bytes fewer per area leave enough to promote every area to its four
// blocks.
TEST(MergeResolutions, BlocksInNoAreaShrinkTheAreaBudget) {
    struct Case {
        const char *what;
        uint32_t width, height;
        int leftoverBlocks;
    };
    const Case cases[] = {
        {"width 24: the third block column", 24, 16, 2},
        {"odd block rows: the last row", 16, 24, 2},
        {"both: column and last row, the corner once", 24, 24, 5},
        {"width 40: two areas, then the fifth block column", 40, 16, 2},
    };
    constexpr uint32_t kBudget = 10;
    for (const Case &c : cases) {
        const uint32_t areas = (c.width / 16) * (c.height / 16);
        for (uint32_t spare : {0u, 2 * areas}) {
            SCOPED_TRACE(testing::Message() << c.what << ", spare " << spare);
            FrameRecords before = MakeFrame(c.width, c.height, 16, 16, FLAG_GRAYSCALE);
            const int32_t leftoverCost = static_cast<int32_t>((kBudget - spare) * 2048 / c.leftoverBlocks);
            if (spare == 0) {
                ASSERT_EQ(leftoverCost * c.leftoverBlocks, static_cast<int32_t>(kBudget * 2048));
            }
            int marked = 0;
            for (uint32_t b = 0; b < before.blocks.size(); ++b) {
                const uint32_t w8 = c.width / 8;
                const bool inArea = b % w8 < (c.width / 16) * 2 && b / w8 < (c.height / 16) * 2;
                if (!inArea) {
                    before.blocks[b].chosenCost = leftoverCost;
                    ++marked;
                }
            }
            ASSERT_EQ(marked, c.leftoverBlocks);
            FrameRecords after = before;
            Merge(&after, kBudget);
            for (const BlockRecord &area : after.areas) {
                EXPECT_EQ(area.chosenType, spare ? BLOCK_KEEP_FOUR : BLOCK_FILL);
            }
            ExpectMerged(before, after);
        }
    }
}

TEST(MergeResolutions, LeftoverBeyondTheBudgetLeavesTheAreasNone) {
    FrameRecords before = MakeFrame(24, 16, 16, 8, FLAG_GRAYSCALE);
    before.blocks[2].chosenCost = 100 * 2048;
    FrameRecords after = before;
    Merge(&after, 20);
    EXPECT_EQ(after.areas[0].chosenType, BLOCK_FILL);
    ExpectMerged(before, after);
}

}  // namespace
