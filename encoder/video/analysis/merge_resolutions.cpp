#include "encoder/video/analysis/merge_resolutions.h"

#include "encoder/video/analysis/allocate_bandwidth.h"
#include "encoder/video/analysis/candidate_reduction.h"
#include "encoder/video/analysis/record_options.h"
#include "quarvmake.h"

namespace {

struct MergePlane {
    BlockRecord *blocks;  // w8 * h8 records
    BlockRecord *areas;   // w16 * h16 records
    uint32_t w8, h8, w16, h16;
};

struct MergePlanes {
    MergePlane planes[4];
    int count;
};

MergePlanes CodedPlanes(BlockRecord *records8, BlockRecord *records16, uint32_t lumaWidth, uint32_t lumaHeight,
                        uint32_t chromaWidth, uint32_t chromaHeight, uint32_t formatFlags) {
    MergePlanes all{};
    auto add = [&](uint32_t w, uint32_t h) {
        MergePlane p{records8, records16, w / 8, h / 8, w / 16, h / 16};
        records8 += p.w8 * p.h8;
        records16 += p.w16 * p.h16;
        all.planes[all.count++] = p;
    };
    add(lumaWidth, lumaHeight);
    if (!(formatFlags & FLAG_GRAYSCALE)) {
        add(chromaWidth, chromaHeight);
        add(chromaWidth, chromaHeight);
    }
    if (formatFlags & FLAG_ALPHA) {
        add(lumaWidth, lumaHeight);
    }
    return all;
}

// The four 8x8 records of area (row, column): TL, TR, BL, BR.
struct AreaBlocks {
    BlockRecord *quad[4];
};

AreaBlocks BlocksOfArea(const MergePlane &p, uint32_t row, uint32_t column) {
    BlockRecord *topLeft = p.blocks + 2 * row * p.w8 + 2 * column;
    return AreaBlocks{{topLeft, topLeft + 1, topLeft + p.w8, topLeft + p.w8 + 1}};
}

// Appends the four blocks' current choice as one more option and keeps the
// hull: the area's scaled options alone form only a staircase, and the
// allocation needs a convex list.
void OfferFourBlocks(const AreaBlocks &blocks, BlockRecord *area) {
    int32_t cost = 0;
    int32_t error = 0;
    for (const BlockRecord *b : blocks.quad) {
        cost += b->chosenCost;
        error += b->chosenError;
    }
    Candidate list[kMaxBlockOptions];
    // The scaled analysis leaves a slot free; thinning a full list first
    // keeps a record from elsewhere from overrunning the array.
    int n = ThinCandidates(list, LoadOptions(*area, list), kMaxBlockOptions - 1);
    list[n++] = Candidate{cost, error, 0, BLOCK_KEEP_FOUR};
    n = SelectHull(list, n);
    StoreOptions(list, n, 0, area);
}

// Cost of the blocks in no area: the last block column when the plane has
// an odd number of them (a row of areas at a time), and the whole last
// block row when it has an odd number of rows.
uint32_t LeftoverCost(const MergePlane &p) {
    uint32_t sum = 0;
    if (p.w8 % 2 == 1) {
        for (uint32_t r = 0; r < 2 * p.h16; ++r) {
            sum += static_cast<uint32_t>(p.blocks[r * p.w8 + p.w8 - 1].chosenCost);
        }
    }
    if (p.h8 % 2 == 1) {
        for (uint32_t c = 0; c < p.w8; ++c) {
            sum += static_cast<uint32_t>(p.blocks[(p.h8 - 1) * p.w8 + c].chosenCost);
        }
    }
    return sum;
}

// The layout the plane encoder reads: BLOCK_SCALED with the area's choice at
// top left, the sub-type at top right, BLOCK_SCALED in the lower half.
void WriteScaledArea(const BlockRecord &area, const AreaBlocks &blocks) {
    BlockRecord *topLeft = blocks.quad[0];
    topLeft->chosenType = BLOCK_SCALED;
    topLeft->chosenParam = area.chosenParam;
    topLeft->chosenCost = area.chosenCost;
    topLeft->chosenError = area.chosenError;
    blocks.quad[1]->chosenType = area.chosenType;
    blocks.quad[2]->chosenType = BLOCK_SCALED;
    blocks.quad[2]->chosenCost = 0;
    blocks.quad[3]->chosenType = BLOCK_SCALED;
}

}  // namespace

void MergeResolutions(BlockRecord *records8, BlockRecord *records16, uint32_t lumaWidth, uint32_t lumaHeight,
                      uint32_t chromaWidth, uint32_t chromaHeight, uint32_t nY16, uint32_t nC16, uint32_t formatFlags,
                      uint32_t budgetBytes) {
    const MergePlanes all =
        CodedPlanes(records8, records16, lumaWidth, lumaHeight, chromaWidth, chromaHeight, formatFlags);
    uint32_t leftover = 0;
    for (int i = 0; i < all.count; ++i) {
        const MergePlane &p = all.planes[i];
        for (uint32_t row = 0; row < p.h16; ++row) {
            for (uint32_t column = 0; column < p.w16; ++column) {
                OfferFourBlocks(BlocksOfArea(p, row, column), &p.areas[row * p.w16 + column]);
            }
        }
        leftover += LeftoverCost(p);
    }
    const uint32_t leftoverBytes = leftover / 2048;
    const uint32_t areaBudget = leftoverBytes >= budgetBytes ? 0 : budgetBytes - leftoverBytes;
    const uint32_t areaCount =
        nY16 + ((formatFlags & FLAG_GRAYSCALE) ? 0 : 2 * nC16) + ((formatFlags & FLAG_ALPHA) ? nY16 : 0);
    AllocateBandwidth(records16, areaCount, areaBudget);
    for (int i = 0; i < all.count; ++i) {
        const MergePlane &p = all.planes[i];
        for (uint32_t row = 0; row < p.h16; ++row) {
            for (uint32_t column = 0; column < p.w16; ++column) {
                const BlockRecord &area = p.areas[row * p.w16 + column];
                if (area.chosenType != BLOCK_KEEP_FOUR) {
                    WriteScaledArea(area, BlocksOfArea(p, row, column));
                }
            }
        }
    }
}
