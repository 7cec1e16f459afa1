// quarv's --speed N taken out of the command words.
#include <gtest/gtest.h>

#include "quarvmake.h"
#include "tools/quarv/speed_option.h"

namespace {

// The option and its value are taken out wherever they stand, and when repeated the last one
// counts. A missing, non-numeric, negative or too-high level is refused with one message and
// without changing the level.
TEST(SpeedOption, TakesTheLevelAndLeavesTheOtherWords) {
    const struct {
        std::vector<std::string> words;
        bool accepted;
        int32_t level;
        std::vector<std::string> left;
    } cases[] = {
        {{"in.y4m", "out.qvx"}, true, -7, {"in.y4m", "out.qvx"}},
        {{"in.y4m", "--speed", "2", "out.qvx", "/d9000"}, true, 2, {"in.y4m", "out.qvx", "/d9000"}},
        {{"--speed", "0", "in.y4m", "out.qvx"}, true, 0, {"in.y4m", "out.qvx"}},
        {{"in.y4m", "out.qvx", "--speed", "1", "--speed", "3"}, true, 3, {"in.y4m", "out.qvx"}},
        {{"in.y4m", "out.qvx", "--speed"}, false, -7, {}},
        {{"in.y4m", "out.qvx", "--speed", "fast"}, false, -7, {}},
        {{"in.y4m", "out.qvx", "--speed", "-1"}, false, -7, {}},
        {{"in.y4m", "out.qvx", "--speed", std::to_string(QUARVMAKE_FASTEST_SPEED + 1)}, false, -7, {}},
    };
    for (const auto &c : cases) {
        std::vector<std::string> words = c.words;
        // -7 is not a valid level, so finding it afterwards shows that the level was left alone.
        int32_t level = -7;
        std::string error;
        SCOPED_TRACE(testing::PrintToString(c.words));
        ASSERT_EQ(TakeSpeedOption(&words, &level, &error), c.accepted);
        if (!c.accepted) {
            // Every refusal gives this exact text, whatever went wrong.
            EXPECT_EQ(error, "--speed needs a level 0 to 3.");
            continue;
        }
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(words, c.left);
    }
}

}  // namespace
