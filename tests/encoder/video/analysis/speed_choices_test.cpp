// The speed ladder's table: its telling values.
#include <gtest/gtest.h>

#include "encoder/video/analysis/residue_candidates.h"
#include "encoder/video/analysis/speed_choices.h"
#include "quarvmake.h"

namespace {

TEST(SpeedChoices, LevelZeroLeavesOutNothing) {
    const SpeedChoices &c = SpeedChoicesOf(0);
    EXPECT_EQ(c.motionRange, kMotionRange);
    EXPECT_EQ(c.runThresholdStep, 1);
    EXPECT_EQ(c.quantiserStep, 1);
    EXPECT_EQ(c.residueMembers, kMaxResidueCandidates);
    EXPECT_EQ(c.areaFamilies, AREAS_ALL);
    EXPECT_EQ(c.motionEnoughSad, -1);
}

TEST(SpeedChoices, TheHeaderNamesTheFastestLevelAndOthersAreClamped) {
    EXPECT_EQ(kSpeedLevels, QUARVMAKE_FASTEST_SPEED + 1);
    EXPECT_EQ(&SpeedChoicesOf(-1), &SpeedChoicesOf(0));
    EXPECT_EQ(&SpeedChoicesOf(kSpeedLevels), &SpeedChoicesOf(kSpeedLevels - 1));
}

// Each level leaves out at least what the one below it leaves out, and
// keeps the motion window at 8: narrower loses up to 5 dB on a 1280-wide
// pan.
TEST(SpeedChoices, EachLevelNarrowsTheOneBelow) {
    for (int level = 1; level < kSpeedLevels; ++level) {
        SCOPED_TRACE(level);
        const SpeedChoices &slower = SpeedChoicesOf(level - 1), &c = SpeedChoicesOf(level);
        EXPECT_GE(c.motionRange, 8);
        EXPECT_LE(c.motionRange, slower.motionRange);
        EXPECT_GE(c.runThresholdStep, slower.runThresholdStep);
        EXPECT_GE(c.quantiserStep, slower.quantiserStep);
        EXPECT_LE(c.residueMembers, slower.residueMembers);
        EXPECT_LE(c.areaFamilies, slower.areaFamilies);
        EXPECT_TRUE(slower.motionEnoughSad == -1 || c.motionEnoughSad >= slower.motionEnoughSad);
    }
    // The fastest level drops what the profile ranks costliest for least.
    const SpeedChoices &fastest = SpeedChoicesOf(kSpeedLevels - 1);
    EXPECT_EQ(fastest.residueMembers, 0);
    EXPECT_EQ(fastest.areaFamilies, AREAS_FILL_INTRA);
    EXPECT_GE(fastest.runThresholdStep, 32);
}

}  // namespace
