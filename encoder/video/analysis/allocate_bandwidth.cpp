#include "encoder/video/analysis/allocate_bandwidth.h"

#include "encoder/video/analysis/promotion_queue.h"

namespace {
constexpr int32_t kMaxBudget = 2147483647;

// The cost difference is read unsigned, so a slope is never negative for a
// list in increasing cost.
double PromotionSlope(BlockRecord *r) {
    int c = r->choice;
    r->promotionCost = r->optionCost[c + 1] - r->optionCost[c];
    double cost = static_cast<uint32_t>(r->promotionCost);
    double gain = static_cast<double>(r->optionError[c]) - r->optionError[c + 1];
    return cost > 0 ? gain / cost : (gain > 0 ? 1e300 : 0);  // a free promotion first; never NaN
}

void ChooseCurrentOptions(BlockRecord *records, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        BlockRecord &r = records[i];
        r.chosenType = r.optionType[r.choice];
        r.chosenParam = r.optionParam[r.choice];
        r.chosenCost = r.optionCost[r.choice];
        r.chosenError = r.optionError[r.choice];
    }
}
}  // namespace

void AllocateBandwidth(BlockRecord *records, uint32_t count, uint32_t budgetBytes) {
    if (count == 0) return;
    int64_t wanted = int64_t{budgetBytes} * 2048;
    int32_t budget = wanted > kMaxBudget ? kMaxBudget : static_cast<int32_t>(wanted);
    PromotionQueue queue;
    bool haveQueue = CreatePromotionQueue(&queue, count);
    for (uint32_t i = 0; i < count; ++i) {
        BlockRecord &r = records[i];
        budget -= r.optionCost[0];
        r.choice = 0;
        if (haveQueue && r.optionCount >= 2) PushPromotion(&queue, PromotionSlope(&r), i);
    }
    // Without queue memory every record keeps its cheapest option: the frame
    // stays decodable, only less accurate than the budget would allow.
    if (haveQueue) {
        while (budget > 0 && queue.size > 0) {
            BlockRecord &r = records[PopPromotion(&queue)];
            budget -= r.promotionCost;
            r.choice += 1;
            if (r.choice + 1 < r.optionCount)
                PushPromotion(&queue, PromotionSlope(&r), static_cast<uint32_t>(&r - records));
        }
        FreePromotionQueue(&queue);
    }
    ChooseCurrentOptions(records, count);
}
