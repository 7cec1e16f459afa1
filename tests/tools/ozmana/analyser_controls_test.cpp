// OzmAna's command line as the shell writes it, and where its buttons and
// keys take it.
#include <gtest/gtest.h>

#include "tools/ozmana/core/analyser_command_line.h"
#include "tools/ozmana/core/frame_stepping.h"

// A name in quotes may carry "|offset". "/#N" gives the window, either before or after the name.
// More than one file, or no file at all, makes the command invalid, but the window is still
// parsed, as "/#5" shows.
TEST(AnalyserCommandLine, TakesOneFileWithItsOffsetAndTheWindow) {
    const struct {
        const char *tail;
        bool valid;
        const char *name;
        uint64_t offset;
        uintptr_t window;
    } cases[] = {
        {"\"C:\\clips\\a clip.qvx|0\"", true, "C:\\clips\\a clip.qvx", 0, 0},
        {"\"C:\\show.exe|40960\"", true, "C:\\show.exe", 40960, 0},
        {"/#1234 \"a.qvx\"", true, "a.qvx", 0, 1234},
        {"\"a.qvx\" /#77", true, "a.qvx", 0, 77},
        {"a.qvx", true, "a.qvx", 0, 0},
        {"\"a.qvx\" \"b.qvx\"", false, "", 0, 0},
        {"/#5", false, "", 0, 5},
        {"", false, "", 0, 0},
    };
    for (const auto &c : cases) {
        const AnalyserCommand command = ParseAnalyserCommand(c.tail);
        EXPECT_EQ(command.valid, c.valid) << c.tail;
        EXPECT_EQ(command.window, c.window) << c.tail;
        // The name and offset are checked only when the command is valid.
        if (!c.valid) continue;
        EXPECT_EQ(command.file.name, c.name) << c.tail;
        EXPECT_EQ(command.file.offset, c.offset) << c.tail;
    }
}

// Steps are clamped to the range 0 to count - 1. For example, 5 back ten gives 0, 112 on ten gives
// 119, and a one-frame file stays at 0.
TEST(FrameStepping, StaysInsideTheFile) {
    const struct {
        uint32_t current, count;
        FrameStep step;
        uint32_t expected;
    } cases[] = {
        {5, 120, STEP_FIRST, 0},      {5, 120, STEP_LAST, 119},    {5, 120, STEP_NEXT, 6},
        {5, 120, STEP_PREVIOUS, 4},   {0, 120, STEP_PREVIOUS, 0},  {119, 120, STEP_NEXT, 119},
        {5, 120, STEP_BACK_TEN, 0},   {15, 120, STEP_BACK_TEN, 5}, {105, 120, STEP_ON_TEN, 115},
        {112, 120, STEP_ON_TEN, 119}, {0, 1, STEP_ON_TEN, 0},      {0, 1, STEP_LAST, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SteppedFrame(c.current, c.count, c.step), c.expected)
            << c.current << " of " << c.count << " step " << c.step;
}
