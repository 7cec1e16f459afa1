// ozm2exe run as the tool shell runs it: the command line as units, then the
// built program over a stub made in memory and Quarv files, checked byte for
// byte and through the recogniser's reading of the made program, and its
// refusals with their exit statuses and messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pe_fixture.h"
#include "support/opaque_qvx.h"
#include "support/shell_run.h"
#include "support/temp_dir.h"
#include "tools/common/self_playing_exe.h"
#include "tools/ozm2exe/compile_command.h"

namespace {

// The first three words are stub, output and player switches by place alone, so "/o" third is
// player switches and leaves overwrite unset. Quotes round a word are dropped, "/#" takes a
// possibly negative number, and later words that are not switches, "/tmp/v.qvx" among them, are
// videos.
TEST(CompileCommandLine, TakesTheFirstThreeWordsByPlace) {
    struct Case {
        std::vector<std::string> words;
        std::string problemStart;
        std::string switches;
        bool overwrite;
        std::vector<std::string> inputs;
    };
    const Case cases[] = {
        {{"C:\\Ozm\\QuarvPlay.exe", "out.exe", "/f /l", "/o", "/#1234", "a b.qvx", "c.qvx"},
         "",
         "/f /l",
         true,
         {"a b.qvx", "c.qvx"}},
        {{"QuarvPlay.exe", "out.scr", "", "/#-2", "v.qvx"}, "", "", false, {"v.qvx"}},
        {{"QuarvPlay.exe", "out.exe", "\"/f\"", "\"a b.qvx\""}, "", "/f", false, {"a b.qvx"}},
        {{"QuarvPlay.exe", "out.exe", "/o", "/tmp/v.qvx"}, "", "/o", false, {"/tmp/v.qvx"}},
        {{"QuarvPlay.exe", "out.exe", ""}, "no video to put in 'out.exe'", "", false, {}},
        {{"QuarvPlay.exe", "out.exe"}, "expected STUB OUTPUT SWITCHES VIDEO...", "", false, {}},
        {{"QuarvPlay.exe", "out.exe", "", "/x", "v.qvx"}, "unknown switch /x.", "", false, {}},
        {{"QuarvPlay.exe", "out.exe", "", "/#x", "v.qvx"}, "the switch /#x needs", "", false, {}},
    };
    for (const Case &c : cases) {
        CompileCommand command;
        std::string problem = ParseCompileCommand(c.words, &command);
        // rfind at position 0 checks that the problem begins with the expected text.
        EXPECT_EQ(problem.rfind(c.problemStart, 0), 0u) << problem;
        if (!c.problemStart.empty()) continue;
        EXPECT_EQ(command.stub, c.words[0]);
        EXPECT_EQ(command.output, c.words[1]);
        EXPECT_EQ(command.playerSwitches, c.switches);
        EXPECT_EQ(command.overwrite, c.overwrite);
        EXPECT_EQ(command.inputs, c.inputs);
    }
}

// Each listed Drovel player name, with a directory of either kind, any letter case and with or
// without ".exe", gets a problem quoting the stub; names merely containing one, as "DrovPlw2.exe"
// or "MyDrovPlw.exe", get none.
TEST(CompileCommandLine, NamesTheDrovelPlayersTheToolkitLacks) {
    for (const char *stub : {"C:\\Ozm\\DrovPlw.exe", "DROVPW6.EXE", "/opt/ozm/DrovPly.exe", "drovplw"}) {
        std::string problem = MissingPlayerProblem(stub);
        EXPECT_NE(problem.find(std::string("'") + stub + "'"), std::string::npos) << problem;
        EXPECT_NE(problem.find("the toolkit has no player for that target"), std::string::npos) << problem;
    }
    for (const char *stub : {"C:\\Ozm\\QuarvPlay.exe", "DrovPlw2.exe", "MyDrovPlw.exe"}) {
        EXPECT_EQ(MissingPlayerProblem(stub), "") << stub;
    }
}

// The build's TOOL_RUNNER prefix, then the tool path in single quotes for the shell.
std::string Tool() { return std::string(TOOL_RUNNER "'") + OZM2EXE_TOOL + "'"; }

// A stub, three small Quarv files (one with a blank in its name) and files
// that are no stub or no Quarv file.
struct CompilerRun : ::testing::Test {
    TempDir dir;
    // Kept to compare the tool's results byte for byte.
    std::vector<uint8_t> stub, first, second;

    void SetUp() override {
        // A 32-bit stub with two string blocks in language 0x409: block 1 holding "Quarv player"
        // and the player block holding the placeholder.
        stub = BuildPeFixture({{6, 1, 0x409, StringBlock({Units16("Quarv player")})},
                               {6, kPlayerStringBlock, 0x409, PlaceholderBlock()}},
                              false)
                   .image;
        stub.resize(stub.size() + 301, 0xCC);  // the player's code would follow; an odd size on purpose
        WriteWholeFile(dir.File("QuarvPlay.exe"), stub);
        // Two valid videos; cut.qvx drops the first's last four bytes, old.qvx changes its byte 3
        // to give a revision the player does not know, and junk.bin is no Quarv file.
        first = BuildQvx(MakeTestQvx(3, {}, 1));
        second = BuildQvx(MakeTestQvx(2, {1}, 2));
        WriteWholeFile(dir.File("first.qvx"), first);
        WriteWholeFile(dir.File("second clip.qvx"), second);
        WriteWholeFile(dir.File("cut.qvx"), std::vector<uint8_t>(first.begin(), first.end() - 4));
        std::vector<uint8_t> old = first;
        old[3] = 'e';
        WriteWholeFile(dir.File("old.qvx"), old);
        WriteWholeFile(dir.File("junk.bin"), std::vector<uint8_t>(300, 'x'));
        // A 64-bit stub whose player string is ":9" rather than the placeholder, refused as a
        // player.
        std::vector<uint8_t> used =
            BuildPeFixture({{6, kPlayerStringBlock, 0x409, StringBlock({Units16(":9")})}}, true).image;
        WriteWholeFile(dir.File("Used.exe"), used);
    }

    // Arguments are shell text run in the temporary directory, so quoting and escapes apply.
    ShellRun Compile(const std::string &arguments) { return RunShell(Tool() + " " + arguments, dir); }
};

TEST_F(CompilerRun, AppendsTheVideosAfterTheStubThatSaysWhereTheFirstStarts) {
    ShellRun run = Compile("QuarvPlay.exe movie.exe '/f /l2' first.qvx 'second clip.qvx' /#0");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("movie.exe: "), std::string::npos) << run.out;
    std::vector<uint8_t> made = ReadWholeFile(dir.File("movie.exe"));
    // The stub followed by the videos in command-line order, with nothing between or after.
    ASSERT_EQ(made.size(), stub.size() + first.size() + second.size());

    EmbeddedPlayerText text;
    // The string read from the stub part gives the first video's file offset, the stub's size, and
    // the switches.
    std::vector<uint8_t> program(made.begin(), made.begin() + stub.size());
    ASSERT_TRUE(ReadPlayerString(program, &text));
    EXPECT_EQ(text.offset, static_cast<int64_t>(stub.size()));
    EXPECT_EQ(text.switches, "/f /l2");
    // The next video starts where the header's size field says the first ends.
    size_t next = stub.size() + WordAt(made, stub.size() + 4) + 8;
    EXPECT_EQ(next, stub.size() + first.size());
    EXPECT_EQ(std::vector<uint8_t>(made.begin() + stub.size(), made.begin() + next), first);
    EXPECT_EQ(std::vector<uint8_t>(made.begin() + next, made.end()), second);
    // Outside the string, the stub is copied as it is.
    std::vector<uint8_t> filled = stub;
    // Filling a copy of the original stub the same way must give exactly the program part.
    ASSERT_EQ(WritePlayerString(&filled, stub.size(), "/f /l2"), "");
    EXPECT_EQ(program, filled);
    // No temporary file is left after success.
    EXPECT_FALSE(FileExists(dir.File("movie.exe.tmp")));
}

TEST_F(CompilerRun, RefusesWhatItCannotCompileAndWritesNothing) {
    // An existing output, checked at the end to be unchanged.
    WriteWholeFile(dir.File("taken.exe"), {'o', 'l', 'd'});
    struct Case {
        std::string arguments;
        int exitCode;
        std::string says;
    };
    // The stub's size has 4 digits: ":NNNN" leaves room for 250 characters.
    ASSERT_EQ(std::to_string(stub.size()).size(), 4u);
    // 251 characters in single quotes, one more than fits.
    const std::string tooLong = "'" + std::string(251, 's') + "'";
    // Status 2 marks command-line mistakes (":" in the switches, an unknown switch, no video) and
    // 1 every other refusal; an output naming a video or the stub is refused even with /o.
    const Case cases[] = {
        {"DrovPlw.exe out.exe '' first.qvx /#0", 1,
         "ozm2exe: the player 'DrovPlw.exe' is for Drovel videos, and the toolkit has no player for that target"},
        {"QuarvPlay.exe taken.exe '' first.qvx", 1, "ozm2exe: 'taken.exe' exists; add /o to overwrite it."},
        {"QuarvPlay.exe out.exe '' junk.bin", 1, "'junk.bin' is not a Quarv video (.qvx)"},
        {"QuarvPlay.exe out.exe '' first.qvx cut.qvx", 1, "'cut.qvx' holds"},
        {"QuarvPlay.exe out.exe '' old.qvx", 1, "'old.qvx' is a Quarv file of a revision the player does not know"},
        {"QuarvPlay.exe out.exe '' missing.qvx", 1, "ozm2exe: cannot read 'missing.qvx': No such file"},
        {"Missing.exe out.exe '' first.qvx", 1, "ozm2exe: cannot read 'Missing.exe'"},
        {"Used.exe out.exe '' first.qvx", 1,
         "cannot use 'Used.exe' as the player: its string 16 is not the placeholder"},
        {"junk.bin out.exe '' first.qvx", 1, "not a Windows executable"},
        {"QuarvPlay.exe out.exe " + tooLong + " first.qvx", 1, "251 characters long; at most 250 fit"},
        {"QuarvPlay.exe out.exe '/c:5' first.qvx", 2, "may not hold ':'"},
        {"QuarvPlay.exe out.exe '' /q first.qvx", 2, "ozm2exe: unknown switch /q."},
        {"QuarvPlay.exe out.exe ''", 2, "no video to put in 'out.exe'"},
        {"QuarvPlay.exe first.qvx '' first.qvx /o", 1, "is the video 'first.qvx'"},
        {"QuarvPlay.exe QuarvPlay.exe '' first.qvx /o", 1, "is the player stub itself"},
        // With a window the native build still reports on standard error.
        {"QuarvPlay.exe out.exe '' junk.bin /#4242", 1, "is not a Quarv video"},
    };
    // For every case nothing reaches standard output and neither the output nor its temporary file
    // appears.
    for (const Case &c : cases) {
        ShellRun run = Compile(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.arguments << "\n" << run.err;
        EXPECT_EQ(run.out, "") << c.arguments;
        EXPECT_FALSE(FileExists(dir.File("out.exe"))) << c.arguments;
        EXPECT_FALSE(FileExists(dir.File("out.exe.tmp"))) << c.arguments;
    }
    // The refused runs left the existing output, the stub and the video untouched.
    EXPECT_EQ(ReadWholeFile(dir.File("taken.exe")), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(ReadWholeFile(dir.File("QuarvPlay.exe")), stub);
    EXPECT_EQ(ReadWholeFile(dir.File("first.qvx")), first);
}

TEST_F(CompilerRun, OverwritesWithSlashOAndKeepsQuietWithQuiet) {
    WriteWholeFile(dir.File("taken.exe"), {'o', 'l', 'd'});
    // "--quiet" comes before the stub; the backslash escapes the blank for the shell.
    ShellRun run = Compile("--quiet QuarvPlay.exe taken.exe '' second\\ clip.qvx /o");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // The three old bytes are replaced by the stub and the one video.
    EXPECT_EQ(ReadWholeFile(dir.File("taken.exe")).size(), stub.size() + second.size());
}

TEST_F(CompilerRun, AnswersHelpAndVersion) {
    // "/?" is quoted so the shell passes it as it stands.
    for (const char *ask : {"--help", "-h", "'/?'"}) {
        ShellRun run = Compile(ask);
        EXPECT_EQ(run.exitCode, 0) << ask;
        EXPECT_EQ(run.out.rfind("usage: ozm2exe STUB OUTPUT SWITCHES", 0), 0u) << run.out;
        EXPECT_EQ(run.err, "");
    }
    ShellRun version = Compile("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("ozm2exe ") + QUARV_PROJECT_VERSION + " (Ozm Video Tools)\n");
    // With no arguments the usage goes to standard error with status 2, unlike asked-for help.
    ShellRun bare = Compile("");
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_EQ(bare.err.rfind("usage: ozm2exe", 0), 0u);
}

}  // namespace
