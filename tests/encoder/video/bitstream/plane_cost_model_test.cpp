#include "encoder/video/bitstream/plane_cost_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "encoder/video/bitstream/histogram_bytes.h"

namespace {
TEST(RefreshCostEstimates, InitialWindows) {
    PlaneCostModel m;
    InitPlaneCostModel(&m);
    RefreshCostEstimates(&m);
    EXPECT_EQ(m.blockTypeCost, 435);
    EXPECT_EQ(m.subBlockTypeCost, 332);
    EXPECT_EQ(m.patternCost, 13056);
    EXPECT_EQ(m.motionCost, 2048);
    EXPECT_EQ(m.dcIntraCost, 2406);
    EXPECT_EQ(m.dcInterCost, 1536);
    EXPECT_EQ(m.runCost, 896);
}

TEST(RefreshCostEstimates, WindowAgesAndClamps) {
    PlaneCostModel m;
    InitPlaneCostModel(&m);
    m.runWindow.bits[0] = 100000;  // a very expensive newest sample
    m.runWindow.counts[0] = 11;
    RefreshCostEstimates(&m);
    EXPECT_EQ(m.runCost, 1024);  // clamped to max
    EXPECT_EQ(m.runWindow.bits[1], 100000u);
    EXPECT_EQ(m.runWindow.bits[0], 100000u);  // kept until the encoder overwrites it
    EXPECT_EQ(m.runWindow.bits[3], 35u);
}

TEST(HistogramBytes, EntropyInWholeBytes) {
    uint32_t counts[256] = {};
    counts[3] = 8;
    counts[7] = 8;
    EXPECT_EQ(HistogramBytes(counts, 16), 2u);  // 16 symbols of one bit
    uint32_t single[256] = {};
    single[9] = 100;
    EXPECT_EQ(HistogramBytes(single, 100), 0u);
    uint32_t rare[256] = {};
    rare[0] = 1;
    rare[1] = 0xFFFFFFFEu;
    EXPECT_EQ(HistogramBytes(rare, 0xFFFFFFFFu), 4u);  // 32 bits for the rare one, 1.4 for the rest
}

TEST(EstimateColorCost, CountsOnlyChangingPixels) {
    PlaneCostModel m;
    InitPlaneCostModel(&m);
    std::vector<uint8_t> flat(64 * 8, 77);
    EstimateColorCost(flat.data(), &m, nullptr, 64, 8);
    EXPECT_EQ(m.colorCost, 640);  // one counted pixel: 0 bits, raised to colorMin
    EXPECT_EQ(m.colorOffset, 640);
    EXPECT_EQ(m.colorBitSum, 2u);
    EXPECT_EQ(m.colorCount, 1u);

    std::vector<uint8_t> near(flat);
    for (size_t i = 0; i < near.size(); ++i) near[i] = static_cast<uint8_t>(77 + (i % 3) - 1);
    InitPlaneCostModel(&m);
    EstimateColorCost(near.data(), &m, flat.data(), 64, 8);
    EXPECT_EQ(m.colorCost, 640);  // within +-1 of the reference: nothing counted, raw = colorMin
    EXPECT_EQ(m.colorOffset, 0);

    std::vector<uint8_t> noisy(256 * 4);
    for (size_t i = 0; i < noisy.size(); ++i) noisy[i] = static_cast<uint8_t>(i * 97 + 13);
    InitPlaneCostModel(&m);
    m.colorBitSum = 5000;  // a large correction carried from the last frame
    EstimateColorCost(noisy.data(), &m, nullptr, 256, 4);
    EXPECT_EQ(m.colorCost, 2048);  // lowered to colorMax
}

TEST(CarryColorCorrection, AverageRealCostMinusRaw) {
    PlaneCostModel m;
    InitPlaneCostModel(&m);
    m.colorCost = 1000;
    m.colorOffset = 200;   // colorCost - raw
    m.colorBitSum = 1200;  // 100 colours took 1200 bits: 12 bits = 3072 units each
    m.colorCount = 101;
    CarryColorCorrection(&m);
    EXPECT_EQ(static_cast<int32_t>(m.colorBitSum), 1200 * 256 / 101 - 1000 + 200);
}
}  // namespace
