/*
 * Tests the search for numbered file sequences. `FillPlaceholders` writes a number into '?' runs.
 * `FindSequence` turns one name into a pattern with its range when numbered neighbours exist on
 * disk. `AskSequence` asks before replacing the name. The list form also marks or blanks the other
 * run members left in the selection. `SequenceTest` creates the numbered files in the fixture's
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "shell/launch/sequence.h"
#include "shell/util/text.h"
#include "tests/shell/shell_fixture.h"

namespace {

// A width of 0 writes numbers unpadded, and `Single` returns "none" when no sequence is found.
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
        {"frame00??.bmp", 1, "frame0001.bmp"},       {"f?.bmp", 12, "f12.bmp"},  {"f???.bmp", 7, "f007.bmp"},
        {"take?_????.bmp", 20010, "take2_0010.bmp"}, {"x??y", 12345, "x12345y"}, {"none.bmp", 3, "none.bmp"},
    };
    for (const Case &c : cases) EXPECT_EQ(FillPlaceholders(c.templ, c.number), c.expected) << c.templ;
}

// Frames 1-12 need two placeholders. In 118-125 the shared leading 1 stays literal, giving range
// 18-25. After every search the wait cursor must be back at depth 0.
TEST_F(SequenceTest, SingleFileExamples) {
    struct Run {
        const char *prefix;
        int width;
        const char *suffix;
        int first, last;
    };
    struct Case {
        std::vector<Run> files;
        const char *name, *expected;
    } cases[] = {
        {{{"frame", 4, ".bmp", 1, 12}}, "frame0005.bmp", "frame00??.bmp*1-12"},
        {{{"img_", 3, ".tga", 118, 125}}, "img_120.tga", "img_1??.tga*18-25"},
        // All digits count as one number; the shared higher placeholders are given back.
        {{{"take2_", 4, ".bmp", 1, 10}}, "take2_0001.bmp", "take2_00??.bmp*1-10"},
        // A number growing past its placeholders.
        {{{"f", 0, ".bmp", 9, 12}}, "f9.bmp", "f?.bmp*9-12"},
        // The search never goes below 0.
        {{{"frame", 4, ".bmp", 0, 1}}, "frame0000.bmp", "frame000?.bmp*0-1"},
        // As one number 17 shot1_a7 has no neighbour; with fewer digits the 7 stays literal.
        {{{"shot", 0, "_a7.bmp", 1, 3}}, "shot1_a7.bmp", "shot?_a7.bmp*1-3"},
    };
    for (const Case &c : cases) {
        // The folder is emptied per case so runs from earlier cases cannot become neighbours.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        for (const Run &r : c.files) MakeRun(r.prefix, r.width, r.suffix, r.first, r.last);
        EXPECT_EQ(Single(c.name), c.expected) << c.name;
    }
    EXPECT_EQ(port.waitCursorDepth, 0);
}

// A name without digits, or with digits but no numbered neighbour, yields no sequence.
TEST_F(SequenceTest, NoSequenceWithoutDigitsOrNeighbours) {
    MakeFile("clip.bmp");
    MakeFile("lonely0007.bmp");
    EXPECT_EQ(Single("clip.bmp"), "none");
    EXPECT_EQ(Single("lonely0007.bmp"), "none");
}

// No leaves the name unchanged, and Yes replaces it with the pattern. The question shows the 1 to
// 12 range.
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

// On No the name stays, and each other member gets a 0xFF byte after its opening quote. On Yes the
// name becomes the pattern, and the members' entries are overwritten with blanks.
TEST_F(SequenceTest, ListSearchMarksAndBlanksTheRun) {
    MakeRun("f", 3, ".bmp", 1, 3);
    MakeFile("other.wav");
    std::string name = "f002.bmp";
    std::string remaining = "\"f001.bmp\" \"other.wav\" \"f003.bmp\"";
    port.boxAnswers = {ANSWER_NO};
    AskSequenceInList(shell, &name, &remaining);
    EXPECT_EQ(name, "f002.bmp");
    EXPECT_EQ(remaining,
              "\"\xFF"
              "f001.bmp\" \"other.wav\" \"\xFF"
              "f003.bmp\"");

    name = "f002.bmp";
    remaining = "\"f001.bmp\" \"other.wav\" \"f003.bmp\"";
    port.boxAnswers = {ANSWER_YES};
    AskSequenceInList(shell, &name, &remaining);
    EXPECT_EQ(name, "f???.bmp*1-3");
    EXPECT_EQ(remaining, "            \"other.wav\" ");
}
