// The report to the tool shell's window (/#N): the switch as the shell
// writes it, what a failure box shows of standard error, the copy of
// standard error that still reaches the console, and the built tools, which
// keep to standard error with /#0 and wherever the system has no windows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/shell_run.h"
#include "support/temp_dir.h"
#include "tools/common/stderr_copy.h"
#include "tools/common/tool_report.h"
#include "tools/common/tool_window.h"

namespace {
TEST(ToolWindowSwitch, ReadsTheHandleAsTheShellWritesIt) {
    struct Case {
        const char *word;
        bool accepted;
        uintptr_t window;
    };
    const Case cases[] = {
        {"/#4242", true, 4242},
        {"/#0", true, 0},
        {"/#2147483647", true, 2147483647u},
        // The shell writes the handle as a signed number: the system's own sign extension.
        {"/#-2", true, static_cast<uintptr_t>(intptr_t{-2})},
        {"/#-2147483648", true, static_cast<uintptr_t>(intptr_t{INT32_MIN})},
        {"/#-2147483649", false, 0},
        {"/#18446744073709551616", false, 0},  // one past 64 bits
        {"/#", false, 0},
        {"/#-", false, 0},
        {"/#12x", false, 0},
        {"/# 12", false, 0},
        {"/d4242", false, 0},
        {"#4242", false, 0},
    };
    for (const Case &c : cases) {
        uintptr_t window = 77;
        EXPECT_EQ(ParseToolWindowSwitch(c.word, &window), c.accepted) << c.word;
        if (c.accepted) {
            EXPECT_EQ(window, c.window) << c.word;
        }
    }
}

TEST(ToolWindowSwitch, TheLastNumberOnTheLineNamesTheWindow) {
    const char *line[] = {"quarv", "in.y4m", "out.qvx", "/#12", "/d400", "/#34", "/#bad"};
    EXPECT_EQ(ToolWindowOfCommandLine(7, line), 34u);
    EXPECT_EQ(ToolWindowOfCommandLine(3, line), 0u);
    // argv[0] is the program, never a switch.
    const char *program[] = {"/#99", "in.y4m"};
    EXPECT_EQ(ToolWindowOfCommandLine(2, program), 0u);
}

TEST(FailureBoxText, ShowsTheMessagesWithoutTheProgressLine) {
    std::string written =
        "quarv: note: Y4M input has no alpha; the alpha plane is opaque\n"
        "\rframe 1 of 9   \rframe 2 of 9   \n"
        "quarv: cannot open 'a.y4m': No such file or directory.\n"
        "\n"
        "\rframe 3 of 9   ";
    EXPECT_EQ(BoxText(written),
              "quarv: note: Y4M input has no alpha; the alpha plane is opaque\n"
              "quarv: cannot open 'a.y4m': No such file or directory.");
}

TEST(ReportEnd, FailuresShowABoxAndSuccessesPostOnlyWithAWindow) {
    ReportEnd none = DecideReportEnd("quarv", 0, 1, "quarv: failed.\n");
    EXPECT_FALSE(none.box);
    EXPECT_FALSE(none.postWritten);

    ReportEnd failed = DecideReportEnd("quarv", 4242, 1, "quarv: failed.\n");
    EXPECT_TRUE(failed.box);
    EXPECT_FALSE(failed.postWritten);
    EXPECT_EQ(failed.text, "quarv: failed.");

    ReportEnd refused = DecideReportEnd("quarvmix", 4242, 2, "quarvmix: unknown switch /q.\n");
    EXPECT_TRUE(refused.box);
    EXPECT_EQ(refused.text, "quarvmix: unknown switch /q.");

    ReportEnd written = DecideReportEnd("quarv", 4242, 0, "quarv: note: something\n");
    EXPECT_FALSE(written.box);
    EXPECT_TRUE(written.postWritten);
}

TEST(ReportEnd, AFailureWithoutAMessageStillSaysSomething) {
    ReportEnd end = DecideReportEnd("quarv", 4242, 1, "\rframe 1 of 9   ");
    EXPECT_TRUE(end.box);
    EXPECT_EQ(end.text, "quarv stopped with exit status 1.");
}

// Standard error pointed at a file for the test's length, as a console the tool was started with.
struct ConsoleFile : ::testing::Test {
    TempDir dir;
    int saved = -1;
    void SetUp() override {
        fflush(stderr);
        saved = dup(fileno(stderr));
        int file = open(dir.File("console").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(file, 0) << "cannot make the console file in " << dir.path;
        ASSERT_EQ(dup2(file, fileno(stderr)), fileno(stderr));
        close(file);
    }
    void TearDown() override {
        fflush(stderr);
        dup2(saved, fileno(stderr));
        close(saved);
    }
    std::string Console() const {
        std::vector<uint8_t> bytes = ReadWholeFile(dir.File("console"));
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(ConsoleFile, TheCopyKeepsWhatWasWrittenAndPassesItOn) {
    StderrCopy copy;
    ASSERT_TRUE(StartStderrCopy(&copy));
    EXPECT_NE(OriginalStderrDescriptor(), fileno(stderr));
    std::string large(100000, 'x');  // more than a pipe holds without its reader
    fprintf(stderr, "quarv: first\n%s\n", large.c_str());
    fputs("quarv: last\n", stderr);
    std::string kept = StopStderrCopy(&copy);
    EXPECT_EQ(OriginalStderrDescriptor(), fileno(stderr));
    std::string expected = "quarv: first\n" + large + "\nquarv: last\n";
    EXPECT_EQ(kept, expected);
    fputs("after\n", stderr);
    fflush(stderr);
    EXPECT_EQ(Console(), expected + "after\n");
}

TEST_F(ConsoleFile, AReportWithoutAWindowLeavesStandardErrorAlone) {
    ToolReport report;
    StartToolReport(&report, "quarv", 0);
    EXPECT_FALSE(report.copying);
    fputs("quarv: failed.\n", stderr);
    EXPECT_EQ(EndToolReport(&report, 1), 1);
    fflush(stderr);
    EXPECT_EQ(Console(), "quarv: failed.\n");
}

// The built tools, given the switch as the shell writes it last.
struct ReportedTool {
    const char *tool;
    const char *arguments;
    int exitCode;
    const char *says;
};

TEST(ReportedTools, KeepToStandardErrorWithoutAWindowToShowIn) {
    TempDir dir;
    WriteWholeFile(dir.File("s.wav"), std::vector<uint8_t>(300, 'x'));
    const ReportedTool cases[] = {
        {QUARV_TOOL, "missing.y4m out.qvx /d400000 /#0", 1, "quarv: cannot open 'missing.y4m'"},
        {QUARV_TOOL, "missing.y4m out.qvx /g1 /#0", 2, "quarv: switch /g1 is not supported"},
        {QUARVMIX_TOOL, "missing.qvx s.wav out.qvx /l4 /#0", 1, "quarvmix: "},
        {QUARVMIX_TOOL, "a.qvx s.wav out.qvx /q /#0", 2, "quarvmix: unknown switch /q."},
#ifndef _WIN32
        // No windows here: a handle changes nothing.
        {QUARV_TOOL, "missing.y4m out.qvx /#4242", 1, "quarv: cannot open 'missing.y4m'"},
        {QUARVMIX_TOOL, "a.qvx s.wav out.qvx /q /#4242", 2, "quarvmix: unknown switch /q."},
#endif
    };
    for (const ReportedTool &c : cases) {
        ShellRun run = RunShell(std::string(TOOL_RUNNER "'") + c.tool + "' " + c.arguments, dir);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.arguments << "\n" << run.err;
        EXPECT_FALSE(FileExists(dir.File("out.qvx"))) << c.arguments;
    }
}
}  // namespace
