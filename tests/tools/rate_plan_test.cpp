// Per-frame targets and maxima from /d, /m and the hint file; the progress line.
#include <gtest/gtest.h>

#include "tools/quarv/progress_line.h"
#include "tools/quarv/rate_plan.h"

namespace {
// The cases show the rule the rate plan follows: a /d rate of up to 200 is a percentage of the
// uncompressed frame, and above 200 it is bytes per second. A peak of up to 10 multiplies the
// target, and above that it is bytes per second. For example, 400000 B/s at 25/1 gives 16000 bytes
// a frame and ×3 gives 48000; 10 % of 230400 gives 23040.
TEST(RatePlan, TargetsAndMaxima) {
    struct Case {
        double rate, peak;
        uint64_t uncompressed;
        uint32_t num, den;
        uint32_t target, maximum;
    } cases[] = {
        {400000, 3.0, 230400, 25, 1, 16000, 48000},    // bytes per second, multiple
        {300000, 3.0, 0, 30000, 1001, 10010, 30030},   // NTSC rate
        {10, 2.5, 230400, 25, 1, 23040, 57600},        // percent, multiple
        {200, 1, 1000, 25, 1, 2000, 2000},             // 200 is still a percentage
        {201, 10, 1000, 1, 1, 201, 2010},              // just above: bytes per second; 10 still a multiple
        {400000, 1000000, 0, 25, 1, 16000, 40000},     // peak as bytes per second
        {400000, 11, 0, 25, 2, 32000, 1},              // a tiny peak rate caps below the target
        {1e12, 3, 0, 1, 1, 0xFFFFFFFFu, 0xFFFFFFFFu},  // saturates
    };
    for (const Case &c : cases) {
        FrameBudget b = BudgetFor(RateSettings{c.rate, c.peak}, c.uncompressed, c.num, c.den);
        EXPECT_EQ(b.target, c.target) << c.rate << " " << c.peak;
        EXPECT_EQ(b.maximum, c.maximum) << c.rate << " " << c.peak;
    }
}

TEST(RatePlan, HintFile) {
    std::vector<HintEntry> hints;
    std::string error;
    // The text mixes a ';' comment, a blank line, a CRLF ending, empty fields and spaces around
    // fields; all of these must parse into exactly three entries.
    ASSERT_TRUE(ParseHints("; comment\n\n0, 9, 100000\r\n10,19,,5,1\n 15 , 15 , 50 , , \n", &hints, &error)) << error;
    ASSERT_EQ(hints.size(), 3u);
    RateSettings base{400000, 3};
    struct Case {
        uint32_t frame;
        double rate, peak;
        bool key;
    } cases[] = {{0, 100000, 3, false}, {9, 100000, 3, false},  {10, 400000, 5, true},
                 {15, 50, 5, false},    {19, 400000, 5, false}, {20, 400000, 3, false}};
    for (const Case &c : cases) {
        RateSettings s = SettingsForFrame(base, hints, c.frame);
        EXPECT_EQ(s.dataRate, c.rate) << c.frame;
        EXPECT_EQ(s.peak, c.peak) << c.frame;
        EXPECT_EQ(KeyRequested(hints, c.frame), c.key) << c.frame;
    }
    // Each refusal must carry the quoted part of its message; the error for the twelfth field
    // names both its line and its field.
    struct Bad {
        const char *text, *says;
    } bad[] = {
        {"5", "start and an end"},
        {"9, 3", "end not before"},
        {"0, 5, fast", "not a number"},
        {"0, 5, 0", "above 0"},
        {"0, 5, 100, 3, 0, 128", "ctrst needs"},
        {"1,2\n0, 5, , , , , , , , , , 1.2", "line 2: field 12"},
        {"-1, 5", "not a number"},
    };
    for (const Bad &b : bad) {
        EXPECT_FALSE(ParseHints(b.text, &hints, &error)) << b.text;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

// The figures are frames done, total, milliseconds elapsed, bytes written and the frame rate. The
// fps is done/elapsed: 30 in 2000 ms is 15.0. Bytes/s is per second of video: 500000 over 30
// frames at 30 fps. The time left is the remaining frames at that fps: 30/15 = 0:02, and 990/10 =
// 99 s = 1:39. With nothing done, each figure shows "-".
TEST(ProgressLine, Figures) {
    struct Case {
        ProgressFigures p;
        const char *line;
    } cases[] = {
        {{0, 60, 0, 100, 30, 1}, "frame 1 of 60, - fps, - bytes/s, - left"},
        {{30, 60, 2000, 500000, 30, 1}, "frame 31 of 60, 15.0 fps, 500000 bytes/s, 0:02 left"},
        {{60, 60, 4000, 1000000, 25, 1}, "frame 60 of 60, 15.0 fps, 416667 bytes/s, 0:00 left"},
        {{10, 1000, 1000, 0, 30000, 1001}, "frame 11 of 1000, 10.0 fps, 0 bytes/s, 1:39 left"},
    };
    for (const Case &c : cases) EXPECT_EQ(ProgressLine(c.p), c.line);
}
}  // namespace
