#include "tools/common/retiming.h"

#include <algorithm>
#include <cmath>

namespace {
// Input frames per output frame.
long double Ratio(const Retiming &r) {
    return static_cast<long double>(r.inputNum) * r.outputDen / (static_cast<long double>(r.inputDen) * r.outputNum);
}
}  // namespace

uint32_t RetimedCount(const Retiming &r, uint32_t count) {
    if (count == 0) return 0;
    long double frames = std::floor(count / Ratio(r) + 0.5L);
    return static_cast<uint32_t>(std::clamp<long double>(frames, 1, UINT32_MAX));
}

uint32_t RetimedSourceFrame(const Retiming &r, uint32_t k, uint32_t count) {
    // The small allowance keeps exact multiples (k x 5/4 = 5) from falling
    // to the frame before through rounding.
    long double at = std::floor(k * Ratio(r) + 1e-9L);
    return static_cast<uint32_t>(std::min<long double>(at, count - 1));
}
