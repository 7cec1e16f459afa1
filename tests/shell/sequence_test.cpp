#include <gtest/gtest.h>

#include "shell/launch/sequence.h"
#include "shell/util/text.h"
#include "tests/shell/shell_fixture.h"

namespace {

class SequenceTest : public ShellTest {
protected:
    // Files prefix, n zero-padded to width digits, suffix, for n from first to last.
    void MakeRun(const char *prefix, int width, const char *suffix, int first, int last) {
        for (int n = first; n <= last; ++n) MakeFile(Format("%s%0*i%s", prefix, width, n, suffix));
    }
    std::string Single(const std::string &name) {
        SequenceRun run;
        return FindSequence(shell, name, &run) ? run.pattern : "none";
    }
};

}  // namespace

TEST(SequenceFill, RightAlignedWithOverflowAtTheLeft) {
    struct Case {
        const char *templ;
        uint64_t number;
        const char *expected;
    } cases[] = {
        {"frame00??.bmp", 1, "frame0001.bmp"}, {"f?.bmp", 12, "f12.bmp"},
        {"f???.bmp", 7, "f007.bmp"},           {"take?_????.bmp", 20010, "take2_0010.bmp"},
        {"x??y", 12345, "x12345y"},            {"none.bmp", 3, "none.bmp"},
    };
    for (const Case &c : cases) EXPECT_EQ(FillPlaceholders(c.templ, c.number), c.expected) << c.templ;
}

TEST_F(SequenceTest, FramesOneToTwelve) {
    MakeRun("frame", 4, ".bmp", 1, 12);
    EXPECT_EQ(Single("frame0005.bmp"), "frame00??.bmp*1-12");
    EXPECT_EQ(port.waitCursorDepth, 0);
}

TEST_F(SequenceTest, SharedHighDigitsAreGivenBack) {
    MakeRun("img_", 3, ".tga", 118, 125);
    EXPECT_EQ(Single("img_120.tga"), "img_1??.tga*18-25");
}

TEST_F(SequenceTest, AllDigitsCountAsOneNumber) {
    MakeRun("take2_", 4, ".bmp", 1, 10);
    EXPECT_EQ(Single("take2_0001.bmp"), "take2_00??.bmp*1-10");
}

TEST_F(SequenceTest, NumberGrowingPastItsPlaceholders) {
    MakeFile("f9.bmp");
    MakeRun("f", 0, ".bmp", 10, 12);
    EXPECT_EQ(Single("f9.bmp"), "f?.bmp*9-12");
}

TEST_F(SequenceTest, SearchStopsAtZero) {
    MakeRun("frame", 4, ".bmp", 0, 1);
    EXPECT_EQ(Single("frame0000.bmp"), "frame000?.bmp*0-1");
}

TEST_F(SequenceTest, FewerDigitsKeepTheRightmostLiteral) {
    // shot1_a7.bmp has no neighbour as one number 17, but shot1..shot3 with a7 exist.
    MakeRun("shot", 0, "_a7.bmp", 1, 3);
    EXPECT_EQ(Single("shot1_a7.bmp"), "shot?_a7.bmp*1-3");
}

TEST_F(SequenceTest, NoSequenceWithoutDigitsOrNeighbours) {
    MakeFile("clip.bmp");
    MakeFile("lonely0007.bmp");
    EXPECT_EQ(Single("clip.bmp"), "none");
    EXPECT_EQ(Single("lonely0007.bmp"), "none");
}

TEST_F(SequenceTest, AskingReplacesTheNameOnYesOnly) {
    MakeRun("frame", 4, ".bmp", 1, 12);
    std::string name = "frame0005.bmp";
    port.boxAnswers = {ANSWER_NO};
    AskSequence(shell, &name);
    EXPECT_EQ(name, "frame0005.bmp");
    port.boxAnswers = {ANSWER_YES};
    AskSequence(shell, &name);
    EXPECT_EQ(name, "frame00??.bmp*1-12");
    ASSERT_EQ(port.boxes.size(), 2u);
    EXPECT_EQ(port.boxes[1].text,
              "File, \"frame0005.bmp\", appears to be part of a sequence of files (1 to 12).\n"
              "Do you want to treat the sequence as a single animation?");
    EXPECT_EQ(port.boxes[1].caption, "Treat as sequence?");
    EXPECT_EQ(port.boxes[1].style, BOX_YES_NO | BOX_ICON_QUESTION);
}

TEST_F(SequenceTest, ListSearchUsesTheFirstDigitRunOnly) {
    MakeRun("take", 0, "_01.bmp", 1, 3);
    MakeRun("shot01_", 2, ".bmp", 1, 4);
    SequenceRun run;
    ASSERT_TRUE(FindSequenceInList(shell, "take2_01.bmp", nullptr, &run));
    EXPECT_EQ(run.pattern, "take?_01.bmp*1-3");
    // Its first digit run is 01 and shot02_01.bmp does not exist.
    EXPECT_FALSE(FindSequenceInList(shell, "shot01_02.bmp", nullptr, &run));
}

TEST_F(SequenceTest, ListSearchMarksAndBlanksTheRun) {
    MakeRun("f", 3, ".bmp", 1, 3);
    MakeFile("other.wav");
    std::string name = "f002.bmp";
    std::string remaining = "\"f001.bmp\" \"other.wav\" \"f003.bmp\"";
    port.boxAnswers = {ANSWER_NO};
    AskSequenceInList(shell, &name, &remaining);
    EXPECT_EQ(name, "f002.bmp");
    EXPECT_EQ(remaining, "\"\xFF" "f001.bmp\" \"other.wav\" \"\xFF" "f003.bmp\"");

    name = "f002.bmp";
    remaining = "\"f001.bmp\" \"other.wav\" \"f003.bmp\"";
    port.boxAnswers = {ANSWER_YES};
    AskSequenceInList(shell, &name, &remaining);
    EXPECT_EQ(name, "f???.bmp*1-3");
    EXPECT_EQ(remaining, "            \"other.wav\" ");
}
