/*
 * Tests for the compiler dialog. They check which stub name is chosen for each target and kind.
 * They also check the commands, message boxes and batch jobs the dialog produces once the scripted
 * user clicks Start or Send to batch. Each TEST_F first queues the user's steps with WhileOpen. It
 * then calls OpenCompiler, whose modal run performs those steps, and finally compares what the
 * port recorded.
 */
#include "shell/dialogs/compiler_dialog.h"
#include "shell/dialogs/options_ids.h"
#include "tests/shell/dialog_fixture.h"

class CompilerTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // This runs after the base set-up, so it acts on the fixture's freshly reset options
        // memory.
        ForgetCompilerChoices();
    }
};

// The stub depends on both the target and the flag. Only WIN32 with the flag set gives QuarvPlay;
// each other pair shown gives its own Drov stub.
TEST(CompilerStubs, ByTargetAndKind) {
    EXPECT_STREQ(PlayerStub(TARGET_WIN32, true), "QuarvPlay");
    EXPECT_STREQ(PlayerStub(TARGET_WIN32, false), "DrovPlw");
    EXPECT_STREQ(PlayerStub(TARGET_WIN16, false), "DrovPw6");
    EXPECT_STREQ(PlayerStub(TARGET_DOS, false), "DrovPly");
}

// With a batch editor present, Start is disabled. Send to batch yields a cd to the current folder,
// then one Ozm2Exe job per video. Each output is the input name with .exe, quoted only when it
// holds a space. The switches " /l " come back trimmed and quoted.
TEST_F(CompilerTest, BatchMakesOneExecutablePerVideo) {
    AddBatchEditor();
    shell.settings.currentFolder = folder;
    port.boxAnswers = {ANSWER_YES};
    WhileOpen([](FakeDialog &d) {
        // The other kind's icon is hidden, not greyed out beside this one.
        EXPECT_TRUE(d.form.controls[IDI_EXE_QUARV].shown);
        EXPECT_FALSE(d.form.controls[IDI_EXE_DROVEL].shown);
        EXPECT_FALSE(d.Enabled(IDB_START));
        EXPECT_EQ(d.Text(IDG_EXE_OUTPUT), " &Output directory info: ");
        d.Tick(IDX_EXE_SCREEN_SAVER);  // the folder box is left alone
        d.Click(IDB_SEND_BATCH);
    });
    // The 5151 passed here is not used by batch jobs. The final true picks the Quarv kind, which
    // matches the QuarvPlay stub and the shown Quarv icon.
    OpenCompiler(&shell, 5151, "\"a.qvx\" \"my b.qvx\"", " /l ", true);
    EXPECT_EQ(SentJobs(), (std::vector<std::string>{
                              "cd " + folder,
                              "Ozm2Exe C:\\Ozm\\QuarvPlay.exe a.exe \"/l\" a.qvx",
                              "Ozm2Exe C:\\Ozm\\QuarvPlay.exe \"my b.exe\" \"/l\" \"my b.qvx\"",
                          }));
}

// Moving the option from WIN32 to DOS makes both commands use DrovPly. The list button starts the
// stub with /? before anything else, and ticking screen saver turns the proposed output into
// intro.scr.
TEST_F(CompilerTest, DrovelDosStubAndItsList) {
    WhileOpen([](FakeDialog &d) {
        EXPECT_FALSE(d.form.controls[IDI_EXE_QUARV].shown);
        EXPECT_TRUE(d.form.controls[IDI_EXE_DROVEL].shown);
        EXPECT_TRUE(d.Enabled(IDO_EXE_DOS));
        EXPECT_TRUE(d.Enabled(IDX_EXE_SCREEN_SAVER));
        d.form.controls[IDO_EXE_WIN32].checked = false;
        d.form.controls[IDO_EXE_DOS].checked = true;
        d.Click(IDB_EXE_LIST);
        d.Tick(IDX_EXE_SCREEN_SAVER);
        EXPECT_EQ(d.Text(IDE_EXE_OUTPUT), "intro.scr");
        // The overwrite tick shows up as /o in the compile command.
        d.Tick(IDX_EXE_OVERWRITE);
        d.Click(IDB_START);
    });
    OpenCompiler(&shell, 5151, "\"intro.drl\"", "", false);
    // Commands come in click order: the list query first, then the compile, each ending with the
    // /#5151 taken from OpenCompiler's argument.
    ASSERT_EQ(port.commands.size(), 2u);
    EXPECT_EQ(port.commands[0], "C:\\Ozm\\DrovPly /? /#5151");
    EXPECT_EQ(port.commands[1],
              "C:\\Ozm\\OZM2EXE.EXE \"C:\\Ozm\\DrovPly.exe\" \"intro.scr\" \"\" /o /#5151 \"intro.drl\"");
}

// An output of one space counts as empty, so the notice is shown and the dialog stays open. The
// second Start with "show" goes through with .exe appended, and the "|4096" part of the input
// appears nowhere in the command.
TEST_F(CompilerTest, RefusesAnEmptyOutput) {
    WhileOpen([](FakeDialog &d) {
        // A video inside an executable is listed without its offset.
        EXPECT_EQ(d.Text(IDE_EXE_INPUT), "\"show.exe\"");
        d.Type(IDE_EXE_OUTPUT, " ");
        d.Click(IDB_START);
        EXPECT_FALSE(d.ended);
        d.Type(IDE_EXE_OUTPUT, "show");
        d.Click(IDB_START);
    });
    OpenCompiler(&shell, 5151, "\"show.exe|4096\"", "/s", false);
    // There is only one box for two Start clicks, because the second click passes the check.
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, "No input video filename and/or output EXE filename chosen.");
    ASSERT_EQ(port.commands.size(), 1u);
    EXPECT_EQ(port.commands[0],
              "C:\\Ozm\\OZM2EXE.EXE \"C:\\Ozm\\DrovPlw.exe\" \"show.exe\" \"/s\"  /#5151 \"show.exe\"");
}
