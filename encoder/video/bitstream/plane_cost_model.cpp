#include "encoder/video/bitstream/plane_cost_model.h"

#include <cstring>

namespace {
CostWindow StartingWindow(uint32_t min, uint32_t max, uint32_t bits) {
    CostWindow w{};
    w.min = min;
    w.max = max;
    for (int i = 0; i < 4; ++i) {
        w.bits[i] = bits;
        w.counts[i] = 10;
    }
    return w;
}
}  // namespace

void InitPlaneCostModel(PlaneCostModel *model) {
    memset(model, 0, sizeof *model);
    model->blockTypeWindow = StartingWindow(102, 1024, 17);
    model->subBlockTypeWindow = StartingWindow(76, 1024, 13);
    model->patternWindow = StartingWindow(8192, 16384, 510);
    model->motionWindow = StartingWindow(1024, 2560, 80);
    model->dcIntraWindow = StartingWindow(1152, 2816, 94);
    model->dcInterWindow = StartingWindow(947, 2816, 60);
    model->runWindow = StartingWindow(384, 1024, 35);
    model->colorMin = 640;   // 2.5 bits
    model->colorMax = 2048;  // 8 bits
}
