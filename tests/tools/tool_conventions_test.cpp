// What every tool does alike, run as a user runs them: --help, -h and /?,
// --version, unknown long options, the exit statuses over each tool's error
// paths, messages that name the file and the system's reason, and when the
// progress line shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "quarvdec.h"
#include "quarvmake.h"
#include "support/temp_dir.h"
#include "tools/common/wav_writer.h"

namespace {
struct ToolResult {
    int exitCode;
    std::string out, err;
};

std::string Text(const std::vector<uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); }

// The tool run in dir through sh; stderrTarget replaces the file that
// catches standard error (a terminal, for the progress tests).
ToolResult RunTool(const char *tool, const std::string &arguments, const TempDir &dir,
                   const std::string &stderrTarget = "") {
    std::string out = dir.File("run.out"), err = stderrTarget.empty() ? dir.File("run.err") : stderrTarget;
    std::string line =
        "cd '" + dir.path + "' && " TOOL_RUNNER "'" + tool + "' " + arguments + " > '" + out + "' 2> '" + err + "'";
    int status = system(line.c_str());
    ToolResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Text(ReadWholeFile(out)), ""};
    if (stderrTarget.empty()) r.err = Text(ReadWholeFile(err));
    remove(out.c_str());
    return r;
}

std::string Reason(int error) { return strerror(error); }

// A 4:2:0 clip of a moving gradient.
void WriteClip(const std::string &name, uint32_t frames) {
    std::string text = "YUV4MPEG2 W16 H16 F25:1 C420jpeg\n";
    for (uint32_t f = 0; f < frames; ++f) {
        text += "FRAME\n";
        for (uint32_t i = 0; i < 16 * 16; ++i) text += static_cast<char>(16 + (i + 3 * f) % 200);
        text += std::string(2 * 8 * 8, static_cast<char>(120));
    }
    WriteWholeFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// The inputs every table needs: a clip, its Quarv file (no sound), the same
// file cut in half, a short WAV sound and a file that is none of these.
struct Inputs : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        WriteClip(dir.File("c.y4m"), 4);
        ASSERT_EQ(RunTool(QUARV_TOOL, "c.y4m c.qvx", dir).exitCode, 0);
        std::vector<uint8_t> qvx = ReadWholeFile(dir.File("c.qvx"));
        ASSERT_GT(qvx.size(), 200u);
        WriteWholeFile(dir.File("cut.qvx"), std::vector<uint8_t>(qvx.begin(), qvx.begin() + qvx.size() / 2));
        std::vector<uint8_t> wav = WavHeader(8000, 1, 16, 1600);
        wav.resize(wav.size() + 1600, 0);
        WriteWholeFile(dir.File("s.wav"), wav);
        WriteWholeFile(dir.File("junk.bin"), std::vector<uint8_t>(300, 'x'));
    }

    // One case of a tool's table: the exit status, a piece of the message
    // (standard error for failures, standard output otherwise), and files
    // that must not be there afterwards.
    struct ExitCase {
        const char *arguments;
        int exitCode;
        std::string says;
        std::vector<std::string> notWritten;
    };

    // partialReport: the tool's output is a report on standard output, which
    // goes as far as a damaged input can be read.
    void Check(const char *tool, const std::vector<ExitCase> &cases, bool partialReport = false) {
        for (const ExitCase &c : cases) {
            SCOPED_TRACE(std::string(tool) + " " + c.arguments);
            ToolResult r = RunTool(tool, c.arguments, dir);
            EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
            const std::string &where = c.exitCode == 0 ? r.out : r.err;
            EXPECT_NE(where.find(c.says), std::string::npos) << "stdout: " << r.out << "\nstderr: " << r.err;
            // Refusals and failures speak on standard error only.
            if (c.exitCode == 2 || (c.exitCode == 1 && !partialReport)) {
                EXPECT_EQ(r.out, "");
            }
            for (const std::string &name : c.notWritten) {
                EXPECT_FALSE(FileExists(dir.File(name))) << name;
                remove(dir.File(name).c_str());
            }
        }
    }
};

const char *const kTools[] = {QUARV_TOOL, QUARVMIX_TOOL, QVXDEC_TOOL, QVXINFO_TOOL, QUARVDEMO_TOOL};

std::string BaseName(const std::string &path) { return path.substr(path.find_last_of('/') + 1); }

// Every way of asking for help answers on standard output with 0 and does
// nothing else: quarvdemo once wrote a video named --help.
TEST(ToolConventions, HelpInEveryForm) {
    TempDir dir;
    for (const char *tool : kTools) {
        for (const char *ask : {"--help", "-h", "'/?'"}) {
            SCOPED_TRACE(BaseName(tool) + " " + ask);
            ToolResult r = RunTool(tool, ask, dir);
            EXPECT_EQ(r.exitCode, 0);
            EXPECT_EQ(r.out.rfind("usage: " + BaseName(tool) + " ", 0), 0u) << r.out;
            EXPECT_NE(r.out.find("--version"), std::string::npos) << r.out;
            EXPECT_EQ(r.err, "");
        }
    }
    EXPECT_FALSE(FileExists(dir.File("--help")));
    EXPECT_FALSE(FileExists(dir.File("-h")));
    EXPECT_FALSE(FileExists(dir.File("demo.qvx")));
}

TEST(ToolConventions, VersionNamesTheToolAndItsLibraries) {
    TempDir dir;
    const std::string release = std::string(" ") + QUARV_PROJECT_VERSION + " (Ozm Video Tools)\n";
    const std::string make = std::string("quarvmake library ") + QUARVMAKE_VERSION + "\n";
    const std::string dec = std::string("quarvdec library ") + QUARVDEC_VERSION + "\n";
    struct Case {
        const char *tool;
        std::string libraries;
    } cases[] = {
        {QUARV_TOOL, make},  {QUARVMIX_TOOL, make},        {QVXDEC_TOOL, dec},
        {QVXINFO_TOOL, dec}, {QUARVDEMO_TOOL, make + dec},
    };
    for (const Case &c : cases) {
        ToolResult r = RunTool(c.tool, "--version", dir);
        EXPECT_EQ(r.exitCode, 0) << c.tool;
        EXPECT_EQ(r.out, BaseName(c.tool) + release + c.libraries);
        EXPECT_EQ(r.err, "");
    }
    // Help comes first when both are asked.
    EXPECT_EQ(RunTool(QVXINFO_TOOL, "--version --help", dir).out.rfind("usage: qvxinfo", 0), 0u);
    EXPECT_EQ(std::string(QUARVMAKE_VERSION), QUARV_PROJECT_VERSION);
    EXPECT_EQ(std::string(QUARVDEC_VERSION), QUARV_PROJECT_VERSION);
}

// A long option a tool does not take is refused before anything is read,
// also --quiet and --progress where a tool has nothing they would change.
TEST_F(Inputs, UnknownLongOptionsAreRefused) {
    struct Case {
        const char *tool, *arguments, *option;
    } cases[] = {
        {QUARV_TOOL, "c.y4m o.qvx --frobnicate", "--frobnicate"},
        {QUARV_TOOL, "--frobnicate c.y4m o.qvx", "--frobnicate"},
        {QUARVMIX_TOOL, "c.qvx s.wav o.qvx --frobnicate", "--frobnicate"},
        {QVXDEC_TOOL, "c.qvx o.y4m --progress", "--progress"},
        {QVXINFO_TOOL, "c.qvx --quiet", "--quiet"},
        {QUARVDEMO_TOOL, "o.qvx --frobnicate", "--frobnicate"},
    };
    for (const Case &c : cases) {
        ToolResult r = RunTool(c.tool, c.arguments, dir);
        EXPECT_EQ(r.exitCode, 2) << c.arguments;
        EXPECT_NE(r.err.find(BaseName(c.tool) + ": unknown option " + c.option + "."), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.arguments;
        EXPECT_FALSE(FileExists(dir.File("o.qvx"))) << c.arguments;
        EXPECT_FALSE(FileExists(dir.File("o.y4m"))) << c.arguments;
    }
}

TEST_F(Inputs, QuarvExitStatuses) {
    const std::string clip = dir.File("c.y4m");
    Check(QUARV_TOOL,
          {
              {"", 2, "needs an input and an output", {}},
              {"c.y4m o.qvx /g1", 2, "/g1 is not supported", {"o.qvx"}},
              {"c.y4m o.qvx /w320", 1, "does not fit the input's 16 x 16 picture", {"o.qvx"}},
              {"c.y4m o.qvx /@nohints.txt", 2, "cannot read the hint file 'nohints.txt': " + Reason(ENOENT), {"o.qvx"}},
              {"missing.y4m o.qvx", 1, "cannot open 'missing.y4m': " + Reason(ENOENT), {"o.qvx"}},
              {"junk.bin o.qvx", 1, "is neither a Y4M stream", {"o.qvx"}},
              {"c.y4m c.qvx", 1, "'c.qvx' already exists; add /o", {}},
              {"c.y4m nodir/o.qvx", 1, "cannot create 'nodir/o.qvx.tmp': " + Reason(ENOENT), {}},
              {"c.y4m o.qvx", 0, "o.qvx: 4 frames", {}},
          });
    // A file named where a switch goes: /tmp/.../c.y4m reads as /t.
    ToolResult r = RunTool(QUARV_TOOL, "c.y4m o2.qvx " + clip, dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("'" + clip + "' is also an existing file"), std::string::npos) << r.err;
    r = RunTool(QUARV_TOOL, "c.y4m o2.qvx /t5", dir);
    EXPECT_EQ(r.err.find("existing file"), std::string::npos) << r.err;
}

TEST_F(Inputs, QuarvmixExitStatuses) {
    Check(QUARVMIX_TOOL,
          {
              {"", 2, "usage: quarvmix", {}},
              {"c.qvx s.wav", 2, "expected VIDEO SOUND OUTPUT", {}},
              {"c.qvx s.wav o.qvx /w", 2, "unknown switch /w", {"o.qvx"}},
              {"missing.qvx s.wav o.qvx", 1, "cannot open 'missing.qvx': " + Reason(ENOENT), {"o.qvx"}},
              {"c.qvx missing.wav o.qvx", 1, "can't read the sound file 'missing.wav': " + Reason(ENOENT), {"o.qvx"}},
              {"junk.bin s.wav o.qvx", 1, "isn't a Quarv file", {"o.qvx"}},
              {"cut.qvx s.wav o.qvx", 1, "damaged", {"o.qvx"}},
              {"c.qvx s.wav nodir/o.qvx", 1, "cannot create 'nodir/o.qvx.tmp': " + Reason(ENOENT), {}},
              {"c.qvx s.wav c.qvx", 1, "exists; add /o", {}},
              {"c.qvx s.wav o.qvx", 0, "o.qvx: ", {}},
          });
    // The library's own sentence stays, the tool's line follows it.
    ToolResult r = RunTool(QUARVMIX_TOOL, "missing.qvx s.wav o2.qvx", dir);
    EXPECT_NE(r.err.find("quarvmix: Couldn't open input Quarv file.\nquarvmix: cannot open 'missing.qvx'"),
              std::string::npos)
        << r.err;
}

TEST_F(Inputs, QvxdecExitStatuses) {
    Check(QVXDEC_TOOL, {
                           {"", 2, "usage: qvxdec", {}},
                           {"c.qvx", 2, "usage: qvxdec", {}},
                           {"missing.qvx o.y4m", 1, "cannot open 'missing.qvx': " + Reason(ENOENT), {"o.y4m"}},
                           {"junk.bin o.y4m", 1, "not a Quarv video file", {"o.y4m"}},
                           {"cut.qvx o.y4m", 1, "cut.qvx", {"o.y4m"}},
                           {"c.qvx nodir/o.y4m", 1, "cannot create 'nodir/o.y4m': " + Reason(ENOENT), {}},
                           // The pictures are whole, but the sound asked for is not there.
                           {"c.qvx o.y4m o.wav", 1, "has no audio tracks; 'o.wav' is not written", {"o.wav"}},
                           {"c.qvx o.y4m", 0, "", {}},
                       });
    EXPECT_TRUE(FileExists(dir.File("o.y4m")));
}

TEST_F(Inputs, QvxinfoExitStatuses) {
    Check(QVXINFO_TOOL,
          {
              {"", 2, "usage: qvxinfo", {}},
              {"c.qvx cut.qvx", 2, "usage: qvxinfo", {}},
              {"missing.qvx", 1, "cannot open 'missing.qvx': " + Reason(ENOENT), {}},
              {"junk.bin", 1, "not a Quarv video file", {}},
              {"cut.qvx", 1, "cut.qvx", {}},
              {"c.qvx --summary", 0, "key frames", {}},
          },
          true);
}

TEST_F(Inputs, QuarvdemoExitStatuses) {
    Check(QUARVDEMO_TOOL, {
                              {"a.qvx b.qvx", 2, "usage: quarvdemo", {"a.qvx", "b.qvx"}},
                              {"nodir/d.qvx", 1, "cannot create 'nodir/d.qvx.tmp': " + Reason(ENOENT), {}},
                              {"d.qvx", 0, "d.qvx: 320 x 240, 60 frames", {}},
                          });
}

// --quiet leaves out the summary lines and the progress, never the errors.
TEST_F(Inputs, QuietKeepsOnlyTheErrors) {
    struct Case {
        const char *tool, *arguments;
    } cases[] = {
        {QUARV_TOOL, "c.y4m q.qvx /o --quiet --progress"},
        {QUARVMIX_TOOL, "--quiet c.qvx s.wav q.qvx /o --progress"},
        {QVXDEC_TOOL, "c.qvx q.y4m --quiet"},
        {QUARVDEMO_TOOL, "q.qvx --quiet --progress"},
    };
    for (const Case &c : cases) {
        ToolResult r = RunTool(c.tool, c.arguments, dir);
        EXPECT_EQ(r.exitCode, 0) << c.arguments << r.err;
        EXPECT_EQ(r.out, "") << c.arguments;
        EXPECT_EQ(r.err, "") << c.arguments;
    }
    ToolResult failed = RunTool(QUARV_TOOL, "missing.y4m q2.qvx --quiet", dir);
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.err.find("cannot open 'missing.y4m'"), std::string::npos) << failed.err;
}

// A pseudo-terminal to hand a tool as its standard error, and what the tool
// wrote to it. The test keeps the terminal's other side open so that what
// was written stays readable after the tool has ended.
struct Terminal {
    int master = -1, slave = -1;
    std::string name;
    Terminal() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        name = ptsname(master);
        slave = open(name.c_str(), O_RDWR | O_NOCTTY);
    }
    ~Terminal() {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
    std::string Written() const {
        fcntl(master, F_SETFL, O_NONBLOCK);
        std::string text;
        char buffer[4096];
        ssize_t got;
        while ((got = read(master, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
        return text;
    }
};

// The progress line shows on a terminal, not in a file, unless --progress
// asks for it; --quiet silences it everywhere.
TEST_F(Inputs, ProgressShowsOnATerminalOrWhenAsked) {
    struct Case {
        const char *tool, *arguments, *progress;
    } cases[] = {
        {QUARV_TOOL, "c.y4m p.qvx /o", "frame 1 of 4"},
        {QUARVMIX_TOOL, "c.qvx s.wav p.qvx /o", "frame 1 of 4"},
        {QUARVDEMO_TOOL, "p.qvx", "compressing frame 1 of 60"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments);
        ToolResult toFile = RunTool(c.tool, c.arguments, dir);
        EXPECT_EQ(toFile.exitCode, 0) << toFile.err;
        EXPECT_EQ(toFile.err.find(c.progress), std::string::npos) << toFile.err;
        EXPECT_EQ(toFile.err.find('\r'), std::string::npos) << toFile.err;
        ToolResult asked = RunTool(c.tool, c.arguments + std::string(" --progress"), dir);
        EXPECT_NE(asked.err.find(c.progress), std::string::npos) << asked.err;
        Terminal terminal;
        ASSERT_GE(terminal.slave, 0) << "no pseudo-terminal for the test: " << strerror(errno);
        EXPECT_EQ(RunTool(c.tool, c.arguments, dir, terminal.name).exitCode, 0);
        EXPECT_NE(terminal.Written().find(c.progress), std::string::npos);
        EXPECT_EQ(RunTool(c.tool, c.arguments + std::string(" --quiet"), dir, terminal.name).exitCode, 0);
        EXPECT_EQ(terminal.Written(), "");
    }
}
}  // namespace
