// Pattern blocks: nearer colour per pixel, the half-block rule for which
// colour goes first, and the expansion a decoder makes.
#include <gtest/gtest.h>

#include <vector>

#include "format/video/pattern_block.h"

namespace {

// A block whose first nearA pixels (raster order) are 10, the rest 200.
std::vector<uint8_t> Split(int nearA) {
    std::vector<uint8_t> block(64, 200);
    for (int i = 0; i < nearA; ++i) {
        block[static_cast<size_t>(i)] = 10;
    }
    return block;
}

TEST(PatternBlock, HalfTheBlockNearerToAKeepsAFirst) {
    const uint32_t param = 20 | 190 << 8;  // A = 20, B = 190
    uint8_t reconstruction[64];
    PatternBlockCode code;
    CodePatternBlock(param, Split(32).data(), reconstruction, &code);
    EXPECT_EQ(code.colors[0], 20);
    EXPECT_EQ(code.colors[1], 190);
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(code.rows[y], y < 4 ? 0x00 : 0xff) << y;
    }
    CodePatternBlock(param, Split(31).data(), reconstruction, &code);
    EXPECT_EQ(code.colors[0], 190);
    EXPECT_EQ(code.colors[1], 20);
    EXPECT_EQ(code.rows[3], 0x7f);  // inverted: pixels 24..30 are A, now the 1 bits
    EXPECT_EQ(code.rows[0], 0xff);
    EXPECT_EQ(code.rows[7], 0x00);
    uint8_t expanded[64];
    ExpandPatternBlock(code, expanded);
    EXPECT_EQ(std::vector<uint8_t>(expanded, expanded + 64), std::vector<uint8_t>(reconstruction, reconstruction + 64));
    EXPECT_EQ(reconstruction[30], 20);
    EXPECT_EQ(reconstruction[31], 190);
}

TEST(PatternBlock, HalfwayBecomesB) {
    std::vector<uint8_t> block(64, 100);  // halfway between 50 and 150
    uint8_t reconstruction[64];
    PatternBlockCode code;
    CodePatternBlock(50 | 150 << 8, block.data(), reconstruction, &code);
    EXPECT_EQ(reconstruction[0], 150);
    // Nobody took A, so B goes first over inverted (all zero) bytes.
    EXPECT_EQ(code.colors[0], 150);
    EXPECT_EQ(code.rows[0], 0);
}

}  // namespace
