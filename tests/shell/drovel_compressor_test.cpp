/*
 * Tests for the Drovel compressor dialog. They cover saved drovComp switches loaded and rebuilt in
 * a fixed order, and a first run from fresh settings with lossless compression chosen. They also
 * cover batch jobs for two files. SetUp clears the remembered hint and puts the default switches
 * into drovComp, so every test starts from the same state.
 */
#include "shell/dialogs/dialog_entries.h"
#include "shell/dialogs/drovel_compressor_dialog.h"
#include "tests/shell/dialog_fixture.h"

class DrovelCompressorTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        DrovelCompressorHint().clear();
        shell.settings.drovComp = kDrovelCompressorDefaults;
    }
};

// Missing base switches are filled in, and odd values are dropped or changed. "/l204" comes back
// as /l104, the fourth case loses /p7 and gains /l0, and a bare /z disappears. The order is fixed
// whatever order the switches were saved in.
TEST_F(DrovelCompressorTest, SavedSwitchesComeBackInTheSaveOrder) {
    struct Case {
        const char *saved, *rebuilt;
    } cases[] = {
        {"/l104", " /n250000 /m3.0 /l104 /v8"},
        {" /n0 /l-1", " /n0 /m3.0 /l-1 /v8"},
        {" /n75 /m12 /l204", " /n75 /m12 /l104 /v8"},
        {" /p7 /;8 /z203 /d2 /t1", " /n250000 /m3.0 /l0 /v8 /;8 /d2 /t1 /z203"},
        {" /z /&pal.bmp /u5 /$2 /i10 /q200 /b16 /c2 /r22050 /e9 /s1 /;2 /~1 /:5 /]1.2 /[90 /}3 /{4 /)240 /(320 "
         "/h100 /w200 /y2 /x1 /p2 /k30 /j50 /a25 /f15 /v4 /l9 /o /m2.5 /n300000",
         " /n300000 /m2.5 /o /l9 /v4 /f15 /a25 /j50 /k30 /p2 /x1 /y2 /w200 /h100 /(320 /)240 /{4 /}3 /[90 /]1.2 /:5 "
         "/~1 /;2 /s1 /e9 /r22050 /b16 /c2 /q200 /i10 /$2 /u5 /&pal.bmp"},
    };
    for (const Case &c : cases) {
        shell.settings.drovComp = c.saved;
        DrovelCompressorDialog dialog;
        dialog.shell = &shell;
        dialog.input = "clip.avi";
        MemoryDialog form;
        DialogControls controls = MemoryDialogControls(&form);
        LoadDrovelCompressorControls(&dialog, controls);
        EXPECT_EQ(SaveDrovelCompressorSwitches(dialog, controls), c.rebuilt) << c.saved;
    }
}

// Choosing lossless disables both rate edits and saves /n0. The ring-frame tick leaves no trace in
// the command.
TEST_F(DrovelCompressorTest, FreshSettingsAndLosslessCompression) {
    MakeFile("clip.avi", "RIFF");
    port.selection = "clip.avi";
    shell.selection = "clip.avi";
    WhileOpen([](FakeDialog &d) {
        EXPECT_EQ(d.title, "Drovel Compressor - clip.avi ...");
        EXPECT_EQ(d.Text(IDE_DCMP_OUTPUT), "clip.drl");
        EXPECT_TRUE(d.Checked(IDX_DCMP_AUDIO));
        EXPECT_TRUE(d.Checked(IDX_DCMP_QUARV_AUDIO));
        EXPECT_EQ(d.Text(IDE_DCMP_AUDIO_LEVEL), "4");
        EXPECT_EQ(d.Text(IDE_DCMP_RATE_BYTES), "250000");
        d.Tick(IDX_DCMP_RING_FRAME);  // neither loaded nor saved
        d.Click(IDO_DCMP_LOSSLESS);
        EXPECT_FALSE(d.Enabled(IDE_DCMP_RATE_BYTES));
        EXPECT_FALSE(d.Enabled(IDE_DCMP_RATE_PERCENT));
        d.Click(IDB_START);
    });
    OpenDrovelCompressor(&shell);
    EXPECT_EQ(shell.settings.drovComp, " /n0 /m3.0 /l104 /v8");
    ASSERT_EQ(port.commands.size(), 1u);
    EXPECT_EQ(port.commands[0], "C:\\Ozm\\Drov.EXE clip.avi clip.drl  /n0 /m3.0 /l104 /v8  /#4242");

    // The second opening loads lossless back. Defaults followed by Cancel then saves /n250000 as
    // the rate again.
    WhileOpen([](FakeDialog &d) {
        EXPECT_TRUE(d.Checked(IDO_DCMP_LOSSLESS));
        EXPECT_FALSE(d.Enabled(IDE_DCMP_RATE_BYTES));
        EXPECT_FALSE(d.Enabled(IDE_DCMP_RATE_PERCENT));
        d.Click(IDB_DEFAULTS);
        EXPECT_TRUE(d.Checked(IDO_DCMP_RATE_BYTES));
        d.Click(IDB_CANCEL);
    });
    OpenDrovelCompressor(&shell);
    EXPECT_EQ(shell.settings.drovComp, " /n250000 /m3.0 /l104 /v8");
}

// Two files give a cd to the current folder, then one Drov job each. Each output is a .drl, and
// names with a space are quoted.
TEST_F(DrovelCompressorTest, BatchJobsPerFile) {
    AddBatchEditor();
    MakeFile("a.avi", "RIFF");
    MakeFile("b c.avi", "RIFF");
    shell.selection = "\"a.avi\" \"b c.avi\"";
    shell.settings.currentFolder = folder;
    port.boxAnswers = {ANSWER_YES};
    WhileOpen([](FakeDialog &d) {
        EXPECT_FALSE(d.Enabled(IDB_START));
        d.Click(IDB_SEND_BATCH);
    });
    OpenDrovelCompressor(&shell);
    EXPECT_EQ(SentJobs(), (std::vector<std::string>{"cd " + folder, "Drov a.avi a.drl  /n250000 /m3.0 /l104 /v8",
                                                    "Drov \"b c.avi\" \"b c.drl\"  /n250000 /m3.0 /l104 /v8"}));
}
