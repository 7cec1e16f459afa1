#include "encoder/driver/frame_budget.h"

#include "encoder/driver/frame_estimates.h"
#include "encoder/video/bitstream/plane_cost_model.h"

namespace {
// Budgets above this code exactly as it does: the allocation saturates its
// cost count at 2^31 units (1 MiB), and the high-plane merge subtracts at most
// 2^32 units (2 MiB) before allocating again. A larger budget would only ask
// for scratch memory twice its size, and fail the frame for it.
constexpr uint32_t kLargestUsefulBudget = 4u << 20;
}  // namespace

Window OpenWindow(const EncoderInstance *e) {
    Window w{};
    for (uint32_t i = 0; i < e->queuedCount; ++i) {
        w.sumTargets += e->queueTarget[i];
        w.est[i] = e->queueEstimate[i];
        w.sumEst += w.est[i];
    }
    w.avail = e->bitBank + static_cast<int64_t>(w.sumTargets);
    return w;
}

uint32_t FrameBudget(EncoderInstance *e, const Window &w, uint32_t k) {
    int64_t v = w.avail - static_cast<int64_t>(AudioEstimate(e, e->queuedCount - k));
    uint64_t budget = 0;
    if (v > 0) budget = w.sumEst ? uint64_t(v) * w.est[k] / w.sumEst : uint64_t(v) / e->queuedCount;
    for (PlaneCostModel &model : e->costModels) RefreshCostEstimates(&model);
    uint32_t target = e->queueTarget[k], maximum = e->queueMaximum[k];
    if (budget < target / 10) budget = target / 10;
    uint32_t floor = BlockTypeFloor(e);
    if (budget < floor) budget = floor;
    if (budget > maximum) budget = maximum;
    if (budget > kLargestUsefulBudget) budget = kLargestUsefulBudget;
    return static_cast<uint32_t>(budget);
}
