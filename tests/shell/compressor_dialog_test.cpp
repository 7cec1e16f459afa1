/*
 * Tests for the Quarv compressor dialog. They check how saved quarvComp switch strings load into
 * form controls and how SaveCompressorSwitches rebuilds them. They also check how the open dialog
 * turns clicks into a Quarv command, batch jobs, a hint file or saved settings. The load and save
 * tests call LoadCompressorControls directly over a MemoryDialog. The other tests queue steps with
 * WhileOpen and then call OpenCompressor, which runs them inside the modal run and leaves its
 * results in port and settings.
 */
#include <cstdio>

#include "shell/dialogs/compressor_dialog.h"
#include "shell/dialogs/dialog_entries.h"
#include "shell/dialogs/options_memory.h"
#include "shell/util/disk_files.h"
#include "tests/shell/dialog_fixture.h"

using CompressorTest = DialogTest;

namespace {

// This is what an empty saved string rebuilds to, and the base that every partial saved string is
// filled from.
const char kDefaults[] = " /d400000 /m3.0 /l4 /p8";

// A compressor dialog on clip.avi with its form loaded from the saved switches.
CompressorDialog Loaded(Shell *shell, const char *saved, MemoryDialog *form) {
    // quarvComp is set before loading because LoadCompressorControls reads it through
    // dialog.shell. The form belongs to the caller, so tests can still inspect its controls after
    // this returns.
    shell->settings.quarvComp = saved;
    CompressorDialog dialog;
    dialog.shell = shell;
    dialog.input = "clip.avi";
    LoadCompressorControls(&dialog, MemoryDialogControls(form));
    return dialog;
}

}  // namespace

// Each case loads a saved string and saves it straight back. Switches always come out in one fixed
// order whatever order they were saved in, missing base switches are filled from kDefaults, and
// unsupported values are dropped. For example, " /c2" alone gives kDefaults plus " /b8 /c2", so
// the missing sample size is filled as 8. By contrast, " /b32 /c2" loses both switches.
TEST_F(CompressorTest, SavedSwitchesComeBackInTheSaveOrder) {
    struct Case {
        const char *saved, *rebuilt;
    } cases[] = {
        {"", kDefaults},
        {" /d75", " /d75 /m3.0 /l4 /p8"},
        {" /m12", " /d400000 /m12 /l4 /p8"},
        {" /m2.5", " /d400000 /m2.5 /l4 /p8"},
        {" /l-1", " /d400000 /m3.0 /l-1 /p8"},
        {" /;8", " /d400000 /m3.0 /l4 /p8 /;8"},
        {" /i7", kDefaults},       // no such scaling mode: none
        {" /b32 /c2", kDefaults},  // no such sound format: none
        {" /c2", " /d400000 /m3.0 /l4 /p8 /b8 /c2"},
        {" /r22050 /e9 /s1 /)240 /(320 /h100 /w200 /y4 /x2 /i101 /z1100 /k30 /j50 /a25 /f30 /;10 /~1 /:20 /]1.2 "
         "/[90 /}16 /{5 /p16 /l7 /o /m4.0 /d300000 /b16 /c1",
         " /d300000 /m4.0 /o /l7 /p16 /{5 /}16 /[90 /]1.2 /:20 /~1 /;10 /f30 /a25 /j50 /k30 /z1100 /i101 /x2 /y4 "
         "/w200 /h100 /(320 /)240 /s1 /e9 /r22050 /b16 /c1"},
    };
    for (const Case &c : cases) {
        // A fresh form for each case keeps one case's control state out of the next.
        MemoryDialog form;
        CompressorDialog dialog = Loaded(&shell, c.saved, &form);
        EXPECT_EQ(SaveCompressorSwitches(dialog, MemoryDialogControls(&form)), c.rebuilt) << c.saved;
    }
}

// Each case checks one control's text or tick, plus its enabled state. Paired options decide which
// edit of a pair is live. For example, " /d75" fills the percent edit and ticks its option, and
// empties and disables the bytes edit. " /l-1" unticks audio and disables the level edit and the
// sound format controls.
TEST_F(CompressorTest, LoadRulesFillTheControls) {
    struct Case {
        const char *saved;
        int id;
        const char *text;  // null: look at the tick instead
        bool checked, enabled;
    } cases[] = {
        {"", IDE_CMP_RATE_BYTES, "400000", false, true},      {"", IDE_CMP_RATE_PERCENT, "", false, false},
        {"", IDO_CMP_RATE_BYTES, nullptr, true, true},        {"", IDE_CMP_PEAK_MULTIPLE, "3.0", false, true},
        {"", IDE_CMP_PEAK_BYTES, "", false, false},           {"", IDX_CMP_AUDIO, nullptr, true, true},
        {"", IDE_CMP_AUDIO_LEVEL, "4", false, true},          {"", IDE_CMP_PREVIEW, "8", false, true},
        {"", IDE_CMP_OUTPUT, "clip.qvx", false, true},        {" /d75", IDE_CMP_RATE_PERCENT, "75", false, true},
        {" /d75", IDO_CMP_RATE_PERCENT, nullptr, true, true}, {" /d75", IDE_CMP_RATE_BYTES, "", false, false},
        {" /m12", IDE_CMP_PEAK_BYTES, "12", false, true},     {" /m12", IDO_CMP_PEAK_BYTES, nullptr, true, true},
        {" /m12", IDE_CMP_PEAK_MULTIPLE, "", false, false},   {" /m2.5", IDE_CMP_PEAK_MULTIPLE, "2.5", false, true},
        {" /l-1", IDX_CMP_AUDIO, nullptr, false, true},       {" /l-1", IDE_CMP_AUDIO_LEVEL, "", false, false},
        {" /l-1", IDS_CMP_SOUND_FORMAT, "", false, false},    {" /l-1", IDO_CMP_16_STEREO, nullptr, false, false},
        {" /;8", IDO_EVEN_LINES, nullptr, false, true},       {" /;8", IDO_ODD_LINES, nullptr, false, true},
        {" /;8", IDX_BLENDED, nullptr, true, true},           {" /;9", IDO_EVEN_LINES, nullptr, true, true},
        {" /i102", IDX_CMP_GRAYSCALE, nullptr, true, true},   {" /z1000", IDX_CMP_ALPHA, nullptr, true, true},
        {" /~1", IDX_DENOISE, nullptr, true, true},           {" /b16 /c2", IDO_CMP_16_STEREO, nullptr, true, true},
        {" /b8", IDO_CMP_8_MONO, nullptr, true, true},
    };
    for (const Case &c : cases) {
        MemoryDialog form;
        Loaded(&shell, c.saved, &form);
        const MemoryControl &control = form.controls[c.id];
        if (c.text) {
            EXPECT_EQ(control.text, c.text) << c.saved << " " << c.id;
        } else {
            EXPECT_EQ(control.checked, c.checked) << c.saved << " " << c.id;
        }
        // The enabled state is checked for every case, whether text or tick was compared.
        EXPECT_EQ(control.enabled, c.enabled) << c.saved << " " << c.id;
    }
}

TEST_F(CompressorTest, ScalingModeAndTypeLoad) {
    MemoryDialog form;
    // The scaling switch selects list entry 2 on the form, while the /z switch sets scalingType,
    // which lives on the dialog and not on the form.
    CompressorDialog dialog = Loaded(&shell, " /i102 /z1150", &form);
    EXPECT_EQ(form.controls[IDC_CMP_SCALING].selected, 2);
    EXPECT_EQ(dialog.scalingType, 1);
}

// A selection with a space gets both names quoted, and the output takes .qvx in place of .avi. The
// command places the switches between two extra spaces, before the /#4242 tail.
TEST_F(CompressorTest, QuarvStartsTheCompressorWithInOutAndSwitches) {
    shell.selection = "my clip.avi";
    WhileOpen([](FakeDialog &d) { d.Click(IDB_START); });
    OpenCompressor(&shell);
    ASSERT_EQ(DialogsShown(), 1);
    FakeDialog &d = LastDialog();
    EXPECT_EQ(d.title, "Quarv Compressor - my clip.avi ...");
    EXPECT_EQ(d.form.controls[IDC_CMP_SCALING].items.size(), 6u);
    EXPECT_EQ(d.form.controls[IDC_CMP_SCALING].items[5], "2x width & height interlaced");
    ASSERT_EQ(port.commands.size(), 1u);
    EXPECT_EQ(port.commands[0], "C:\\Ozm\\Quarv.EXE \"my clip.avi\" \"my clip.qvx\"  /d400000 /m3.0 /l4 /p8  /#4242");
    // Settings keep only the switches, not the names or the /# tail.
    EXPECT_EQ(shell.settings.quarvComp, kDefaults);
    // The fixture folder must be the last folder change made before the command starts.
    ASSERT_FALSE(port.folderChanges.empty());
    EXPECT_EQ(port.folderChanges.back(), folder);
}

// After the queued yes answers the box that appears along the way, one selected frame stands for
// the whole numbered run. The varying digit becomes "?", the range 1-3 follows "*", and the output
// name drops that digit.
TEST_F(CompressorTest, ASequenceIsCompressedUnderItsPattern) {
    for (const char *name : {"frame0001.bmp", "frame0002.bmp", "frame0003.bmp"}) MakeFile(name);
    shell.selection = "frame0002.bmp";
    port.boxAnswers = {ANSWER_YES};
    WhileOpen([](FakeDialog &d) { d.Click(IDB_START); });
    OpenCompressor(&shell);
    EXPECT_EQ(LastDialog().title, "Quarv Compressor - frame000?.bmp*1-3 ...");
    ASSERT_EQ(port.commands.size(), 1u);
    EXPECT_EQ(port.commands[0], "C:\\Ozm\\Quarv.EXE frame000?.bmp*1-3 frame000.qvx  /d400000 /m3.0 /l4 /p8  /#4242");
}

// Two spaces count as an empty output, so one error box captioned Notice... appears and the dialog
// stays open. The second Start with "result" runs with .qvx appended.
TEST_F(CompressorTest, AnEmptyOutputIsRefusedAndTheInputStaysAsChosen) {
    shell.selection = "clip.avi";
    WhileOpen([](FakeDialog &d) {
        d.Type(IDE_CMP_OUTPUT, "  ");
        d.Click(IDB_START);
        EXPECT_FALSE(d.ended);
        d.Type(IDE_CMP_OUTPUT, "result");
        d.Click(IDB_START);
    });
    OpenCompressor(&shell);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, "No output name chosen.");
    EXPECT_EQ(port.boxes[0].caption, "Notice...");
    EXPECT_EQ(port.boxes[0].style, BOX_ICON_ERROR);
    ASSERT_EQ(port.commands.size(), 1u);
    EXPECT_EQ(port.commands[0], "C:\\Ozm\\Quarv.EXE clip.avi result.qvx  /d400000 /m3.0 /l4 /p8  /#4242");
}

// Cancel starts nothing and shows no box, yet still saves the form's switches. The percent rate 50
// becomes /d50 and the unticked audio becomes /l-1.
TEST_F(CompressorTest, CancelKeepsTheOptionsAndStartsNothing) {
    shell.selection = "clip.avi";
    WhileOpen([](FakeDialog &d) {
        d.Type(IDE_CMP_OUTPUT, "");
        d.Click(IDO_CMP_RATE_PERCENT);
        d.Type(IDE_CMP_RATE_PERCENT, "50");
        d.Tick(IDX_CMP_AUDIO);
        d.Click(IDB_CANCEL);
    });
    OpenCompressor(&shell);
    EXPECT_TRUE(port.commands.empty());
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_EQ(shell.settings.quarvComp, " /d50 /m3.0 /l-1 /p8");
}

// Hint text is trimmed at both ends and written to tmp0001.tmp in the fixture folder. It is passed
// as /@ with a "*" before the path. The file holds exactly the trimmed 26 bytes: 15, then CR LF,
// then 9. The same text is kept in ProgramOptionsMemory.
TEST_F(CompressorTest, HintsGoToATemporaryFileForTheCompressor) {
    shell.selection = "clip.avi";
    WhileOpen([](FakeDialog &d) {
        d.Type(IDE_CMP_HINTS, "  0,9,50000,2.0,1\r\n10,19,,,1 \r\n");
        d.Click(IDB_START);
    });
    OpenCompressor(&shell);
    std::string hintFile = folder + "\\tmp0001.tmp";
    ASSERT_EQ(port.commands.size(), 1u);
    EXPECT_EQ(port.commands[0],
              "C:\\Ozm\\Quarv.EXE clip.avi clip.qvx  /d400000 /m3.0 /l4 /p8 /@\"*" + hintFile + "\" /#4242");
    // One spare byte stays zero, so EXPECT_STREQ always sees a terminated string.
    char bytes[64] = {};
    EXPECT_EQ(ReadBytesAt(hintFile, 0, bytes, sizeof bytes - 1), 26);
    EXPECT_STREQ(bytes, "0,9,50000,2.0,1\r\n10,19,,,1");
    EXPECT_EQ(ProgramOptionsMemory().compressorHint, "0,9,50000,2.0,1\r\n10,19,,,1");

    // The hints stay for the next opening; "&Defaults" drops them.
    WhileOpen([](FakeDialog &d) {
        EXPECT_EQ(d.Text(IDE_CMP_HINTS), "0,9,50000,2.0,1\r\n10,19,,,1");
        d.Click(IDB_DEFAULTS);
        EXPECT_EQ(d.Text(IDE_CMP_HINTS), "");
        d.Click(IDB_START);
    });
    OpenCompressor(&shell);
    // With the hints cleared by Defaults, the command carries no /@ part.
    EXPECT_EQ(port.commands.back(), "C:\\Ozm\\Quarv.EXE clip.avi clip.qvx  /d400000 /m3.0 /l4 /p8  /#4242");
}

// Defaults resets every control to what an empty saved string loads, including the output name
// back to clip.qvx. Cancel afterwards saves those defaults.
TEST_F(CompressorTest, DefaultsRestoreTheLoadDefaults) {
    shell.settings.quarvComp = " /d75 /m12 /l-1 /p4 /b8 /c2 /;1 /o";
    shell.selection = "clip.avi";
    WhileOpen([](FakeDialog &d) {
        d.Type(IDE_CMP_OUTPUT, "elsewhere.qvx");
        d.Click(IDB_DEFAULTS);
        EXPECT_EQ(d.Text(IDE_CMP_RATE_BYTES), "400000");
        EXPECT_TRUE(d.Checked(IDO_CMP_RATE_BYTES));
        EXPECT_FALSE(d.Checked(IDO_CMP_RATE_PERCENT));
        EXPECT_EQ(d.Text(IDE_CMP_PEAK_MULTIPLE), "3.0");
        EXPECT_TRUE(d.Checked(IDX_CMP_AUDIO));
        EXPECT_TRUE(d.Enabled(IDE_CMP_AUDIO_LEVEL));
        EXPECT_FALSE(d.Checked(IDO_CMP_8_STEREO));
        EXPECT_FALSE(d.Checked(IDO_EVEN_LINES));
        EXPECT_EQ(d.Text(IDE_CMP_OUTPUT), "clip.qvx");
        d.Click(IDB_CANCEL);
    });
    OpenCompressor(&shell);
    EXPECT_EQ(shell.settings.quarvComp, kDefaults);
}

TEST_F(CompressorTest, OptionsAndScalingTypeMenu) {
    shell.selection = "clip.avi";
    WhileOpen([](FakeDialog &d) {
        d.Click(IDO_CMP_8_MONO);
        d.Click(IDO_CMP_16_STEREO);  // a click clears the rest of the group
        d.Click(IDO_EVEN_LINES);
        d.Click(IDO_EVEN_LINES);  // and a second click clears the option
        d.Click(IDO_CMP_PEAK_BYTES);
        EXPECT_FALSE(d.Enabled(IDE_CMP_PEAK_MULTIPLE));
        EXPECT_TRUE(d.Enabled(IDE_CMP_PEAK_BYTES));
        d.Type(IDE_CMP_PEAK_BYTES, "900000");
        // Menu answers count from 1, so 3 picks the third entry and 0 dismisses the menu. That is
        // why the second menu opens with index 2 checked.
        d.menuAnswers = {3, 0};
        d.Click(IDB_SCALING_TYPE);
        d.Click(IDB_SCALING_TYPE);  // dismissed: the type stays
        d.Click(IDB_CANCEL);
    });
    OpenCompressor(&shell);
    FakeDialog &d = LastDialog();
    ASSERT_EQ(d.menus.size(), 2u);
    EXPECT_EQ(d.menus[0], (std::vector<std::string>{"Highest quality (bi-cubic)", "Medium quality (bi-linear)",
                                                    "Low quality (dupes or drops pixels)"}));
    EXPECT_EQ(d.menuChecks, (std::vector<int>{0, 2}));
    // The peak bytes option gives /m900000 and the stereo pick gives /b16 /c2. No even-lines
    // switch appears, since the second click cleared it.
    EXPECT_EQ(shell.settings.quarvComp, " /d400000 /m900000 /l4 /p8 /z200 /b16 /c2");
}

// With two files and a batch editor, the output edit shows the folder and Start does nothing. Send
// to batch gives a cd, then one Quarv job per file, each with its own numbered hint file. Nothing
// is started through port.commands.
TEST_F(CompressorTest, BatchModeMakesOneJobPerFile) {
    AddBatchEditor();
    shell.selection = "\"a b.bmp\" \"c.bmp\"";
    port.boxAnswers = {ANSWER_YES};
    WhileOpen([&](FakeDialog &d) {
        EXPECT_FALSE(d.Enabled(IDB_START));
        EXPECT_EQ(d.Text(IDG_OUTPUT_INFO), " &Output directory info: ");
        EXPECT_EQ(d.Text(IDE_CMP_OUTPUT), folder);
        d.Click(IDB_START);  // Enter on the disabled default button
        EXPECT_FALSE(d.ended);
        d.Type(IDE_CMP_HINTS, "0,4,1000");
        d.Click(IDB_SEND_BATCH);
    });
    OpenCompressor(&shell);
    EXPECT_TRUE(port.commands.empty());
    std::string first = folder + "\\tmp0001.tmp", second = folder + "\\tmp0002.tmp";
    EXPECT_EQ(SentJobs(), (std::vector<std::string>{
                              "cd " + folder,
                              "Quarv \"a b.bmp\" \"a b.qvx\"  /d400000 /m3.0 /l4 /p8 /@\"*" + first + "\"",
                              "Quarv c.bmp c.qvx  /d400000 /m3.0 /l4 /p8 /@\"*" + second + "\"",
                          }));
}

// With one file, the batch sends a single job using the typed output. That output is quoted
// because of its space, and there is no /@ part because the hints are empty.
TEST_F(CompressorTest, BatchOfOneFileSendsTheSingleJob) {
    AddBatchEditor();
    shell.selection = "clip.avi";
    WhileOpen([](FakeDialog &d) {
        d.Type(IDE_CMP_OUTPUT, "out file");
        d.Click(IDB_SEND_BATCH);
    });
    OpenCompressor(&shell);
    EXPECT_EQ(SentJobs(),
              (std::vector<std::string>{"cd " + folder, "Quarv clip.avi \"out file.qvx\"  /d400000 /m3.0 /l4 /p8"}));
}

// For one file, Browse asks for a file name with the qvx default extension and copies the chosen
// path into the output edit.
TEST_F(CompressorTest, BrowseProposesTheQuarvNameOrAFolder) {
    shell.selection = "clip.avi";
    port.fileDialogs.push_back({true, "D:\\out\\chosen.qvx"});
    WhileOpen([](FakeDialog &d) {
        d.Click(IDB_CMP_BROWSE);
        EXPECT_EQ(d.Text(IDE_CMP_OUTPUT), "D:\\out\\chosen.qvx");
        d.Click(IDB_CANCEL);
    });
    OpenCompressor(&shell);
    ASSERT_EQ(port.fileRequests.size(), 1u);
    EXPECT_EQ(port.fileRequestTitles[0], "Choose the output Quarv filename...");
    EXPECT_STREQ(port.fileRequests[0].defaultExtension, "qvx");

    // For several files, after the yes answer, Browse asks for a folder instead and puts that
    // folder in the output edit.
    shell.selection = "\"a.bmp\" \"b.bmp\"";
    port.boxAnswers = {ANSWER_YES};
    port.chosenFolder = "D:\\out";
    WhileOpen([](FakeDialog &d) {
        d.Click(IDB_CMP_BROWSE);
        EXPECT_EQ(d.Text(IDE_CMP_OUTPUT), "D:\\out");
        d.Click(IDB_CANCEL);
    });
    OpenCompressor(&shell);
}
