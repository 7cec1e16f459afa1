/*
 * Tests ParseJobLine, which splits one job line into a kind, the toolkit program it names, its
 * arguments and, for cd lines, a folder. Program names match whatever their case and come back in
 * one fixed spelling, such as "quarv" becoming "Quarv.EXE". A name that is not exactly a known
 * program is JOB_UNKNOWN, with an empty program but its arguments kept. Arguments lose only their
 * outer blanks. JobCommandLine and UnknownProgramMessage build on the parsed result.
 */
#include "tools/ozmbatch/job_line.h"

#include <gtest/gtest.h>

namespace {

// Expected kind, program and arguments for one line; the folder field is checked separately.
struct LineCase {
    const char *line;
    JobKind kind;
    const char *program;
    const char *arguments;
};

// The lines the shell's dialogs send, and what a hand-edited list may hold.
const LineCase kLineCases[] = {
    {"Quarv a.bmp a.qvx /d400000 /@\"*C:\\t\\h1.tmp\"", JOB_PROGRAM, "Quarv.EXE",
     "a.bmp a.qvx /d400000 /@\"*C:\\t\\h1.tmp\""},
    {"QuarvMix \"my clip.qvx\" tone.wav New_clip.qvx /l4", JOB_PROGRAM, "QuarvMix.EXE",
     "\"my clip.qvx\" tone.wav New_clip.qvx /l4"},
    {"QuarvConv clip.qvx clip.avi /z", JOB_PROGRAM, "QuarvConv.EXE", "clip.qvx clip.avi /z"},
    {"Ozm2Exe C:\\t\\QuarvPlay.exe clip.exe \"/f\" clip.qvx", JOB_PROGRAM, "OZM2EXE.EXE",
     "C:\\t\\QuarvPlay.exe clip.exe \"/f\" clip.qvx"},
    {"  quarv\ta.bmp   a.qvx  ", JOB_PROGRAM, "Quarv.EXE", "a.bmp   a.qvx"},
    {"Quarv", JOB_PROGRAM, "Quarv.EXE", ""},
    {"Drov a.bmp a.drv", JOB_UNKNOWN, "", "a.bmp a.drv"},
    {"DrovMix a.drv b.wav c.drv", JOB_UNKNOWN, "", "a.drv b.wav c.drv"},
    {"Quarvx a.bmp", JOB_UNKNOWN, "", "a.bmp"},
    {"cd C:\\My Videos", JOB_CHANGE_FOLDER, "", "C:\\My Videos"},
    {"   \t ", JOB_EMPTY, "", ""},
};

// Only the first word picks the program, so "Quarvx" is unknown although it starts with "Quarv".
TEST(JobLine, KindProgramAndArgumentsOfEachLine) {
    for (const LineCase &c : kLineCases) {
        JobLine job = ParseJobLine(c.line);
        EXPECT_EQ(job.kind, c.kind) << c.line;
        EXPECT_EQ(job.program, c.program) << c.line;
        EXPECT_EQ(job.arguments, c.arguments) << c.line;
    }
}

// The cd keyword matches in either case. Blanks inside the folder are kept, surrounding quotes are
// removed, and a bare cd gives an empty folder.
TEST(JobLine, FolderOfCdKeepsBlanksAndDropsQuotes) {
    EXPECT_EQ(ParseJobLine("cd C:\\My Videos").folder, "C:\\My Videos");
    EXPECT_EQ(ParseJobLine("CD \"C:\\My Videos\"").folder, "C:\\My Videos");
    EXPECT_EQ(ParseJobLine("cd").folder, "");
}

// The whole program path is quoted because the toolkit folder may hold blanks. With no arguments
// nothing follows the closing quote.
TEST(JobLine, CommandLineStartsTheProgramFromTheToolkitFolder) {
    EXPECT_EQ(JobCommandLine(ParseJobLine("Quarv a.bmp \"b c.qvx\" /o"), "C:\\Ozm Tools\\"),
              "\"C:\\Ozm Tools\\Quarv.EXE\" a.bmp \"b c.qvx\" /o");
    EXPECT_EQ(JobCommandLine(ParseJobLine("ozm2exe"), "C:\\t\\"), "\"C:\\t\\OZM2EXE.EXE\"");
}

// Only the wording "does not have" and the quoted program name are checked, not the whole
// sentence.
TEST(JobLine, UnknownProgramMessageNamesTheProgram) {
    std::string message = UnknownProgramMessage(ParseJobLine("DrovMix a.drv b.wav"));
    EXPECT_NE(message.find("does not have"), std::string::npos) << message;
    EXPECT_NE(message.find("\"DrovMix\""), std::string::npos) << message;
}

}  // namespace
