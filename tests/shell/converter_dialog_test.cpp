/*
 * Tests for the Quarv converter dialog. They check loading and re-saving its quarvConv switches,
 * and how tick boxes enable other controls. They check how the proposed output name follows the
 * output type, and the commands or batch jobs produced. Rebuilt runs load and save directly over a
 * MemoryDialog. The other tests script the open dialog with WhileOpen and run it through
 * OpenConverter.
 */
#include "shell/dialogs/converter_dialog.h"
#include "shell/dialogs/dialog_entries.h"
#include "shell/dialogs/options_memory.h"
#include "tests/shell/dialog_fixture.h"

using ConverterTest = DialogTest;

namespace {

std::string Rebuilt(Shell *shell, const char *saved, ConverterDialog *dialog, MemoryDialog *form) {
    shell->settings.quarvConv = saved;
    dialog->shell = shell;
    dialog->input = "clip.avi";
    DialogControls controls = MemoryDialogControls(form);
    // The output edit is filled with the name an opened dialog proposes for clip.avi, before
    // loading and saving.
    controls.setText(controls.context, IDE_CNV_OUTPUT, "New_clip.avi");
    LoadConverterControls(dialog, controls);
    return SaveConverterSwitches(*dialog, controls);
}

}  // namespace

// The converter's save order is fixed and differs from the compressor's. Values out of place are
// dropped or replaced. For example, " /l3 /b16" gains /c1 and comes back as " /b16 /c1 /l3", and a
// bare "/z" yields nothing.
TEST_F(ConverterTest, SavedSwitchesComeBackInTheSaveOrder) {
    struct Case {
        const char *saved, *rebuilt;
    } cases[] = {
        {"/z", ""},
        {" /z201", " /z201"},
        {" /z3", " /z3"},
        {" /z7", " /z1"},  // no such 8-bit input choice: the first
        {" /n-1", " /n-1"},
        {" /n2", " /n2"},
        {" /v", " /v"},
        {" /t1", ""},  // halftoning only with 256 colours
        {" /t1 /z1", " /t1 /z1"},
        {" /&pal.bmp /z2", " /&pal.bmp /z2"},
        {" /l3 /b16", " /b16 /c1 /l3"},
        {" /z102 /t2 /d1 /&p.bmp /$3 /i10 /q200 /u5 /n1 /l4 /g8000 /c2 /b8 /r11025 /m44 /k900 /j100 /v /;2 /~1 "
         "/:10 /]0.9 /[110 /}20 /{4 /)120 /(160 /h50 /w60 /y3 /x1 /e20 /s2 /a15 /f25 /o",
         " /o /f25 /a15 /s2 /e20 /x1 /y3 /w60 /h50 /(160 /)120 /{4 /}20 /[110 /]0.9 /:10 /~1 /;2 /v /j100 /k900 "
         "/m44 /r11025 /b8 /c2 /g8000 /l4 /n1 /q200 /i10 /$3 /u5 /&p.bmp /d1 /t2 /z102"},
    };
    for (const Case &c : cases) {
        ConverterDialog dialog;
        MemoryDialog form;
        EXPECT_EQ(Rebuilt(&shell, c.saved, &dialog, &form), c.rebuilt) << c.saved;
    }
}

TEST_F(ConverterTest, ScalingTypeTwoWithUseExistingPalette) {
    ConverterDialog dialog;
    MemoryDialog form;
    // " /z201" loads as scaling type 2, with 256 colours, existing 8-bit input and input palette
    // all ticked.
    Rebuilt(&shell, " /z201", &dialog, &form);
    EXPECT_EQ(dialog.scalingType, 2);
    EXPECT_TRUE(form.controls[IDX_CNV_256_COLORS].checked);
    EXPECT_TRUE(form.controls[IDO_CNV_8BIT_EXISTING].checked);
    EXPECT_TRUE(form.controls[IDO_CNV_PALETTE_INPUT].checked);
    EXPECT_TRUE(form.controls[IDE_CNV_PALETTE_USE].enabled);
    EXPECT_FALSE(form.controls[IDE_CNV_PALETTE_FILE].enabled);  // only with "File:"
}

TEST_F(ConverterTest, EnablingFollowsTheTickBoxes) {
    ConverterDialog dialog;
    MemoryDialog form;
    // With " /v /n-1" loaded, every listed control is disabled, while the audio and video tick
    // boxes themselves stay enabled so they can be ticked back.
    Rebuilt(&shell, " /v /n-1", &dialog, &form);
    for (int id : {IDS_CNV_FORCE_RATE, IDE_CNV_CROP_HEIGHT, IDX_CNV_256_COLORS, IDB_SCALING_TYPE, IDX_DENOISE,
                   IDO_CNV_8BIT_NEW, IDE_CNV_TRACK, IDO_CNV_AS_16_STEREO}) {
        EXPECT_FALSE(form.controls[id].enabled) << id;
    }
    EXPECT_TRUE(form.controls[IDX_CNV_AUDIO].enabled);
    EXPECT_TRUE(form.controls[IDX_CNV_VIDEO].enabled);
}

// The proposed name follows the type. Sound only gives clip.wav, and ticking video back restores
// New_clip.avi. GIF ticks 256 colours and unticks audio, while unticking 256 colours resets the
// choice to Default. Both menus therefore open with item 0 checked.
TEST_F(ConverterTest, OutputProposalsFollowTheType) {
    MakeFile("clip.avi");
    shell.selection = "clip.avi";
    WhileOpen([](FakeDialog &d) {
        EXPECT_EQ(d.title, "Quarv Converter - clip.avi ...");
        EXPECT_EQ(d.Text(IDE_CNV_OUTPUT), "New_clip.avi");
        d.Tick(IDX_CNV_VIDEO);  // sound only
        EXPECT_EQ(d.Text(IDE_CNV_OUTPUT), "clip.wav");
        d.Tick(IDX_CNV_VIDEO);
        EXPECT_EQ(d.Text(IDE_CNV_OUTPUT), "New_clip.avi");
        // A menu answer is 1 plus the choice index, since 0 means dismissed.
        d.menuAnswers = {1 + CHOICE_GIF};
        d.Click(IDB_CNV_OUTPUT_TYPE);
        EXPECT_TRUE(d.Checked(IDX_CNV_256_COLORS));
        EXPECT_FALSE(d.Checked(IDX_CNV_AUDIO));
        EXPECT_EQ(d.Text(IDE_CNV_OUTPUT), "clip.gif");
        d.Tick(IDX_CNV_256_COLORS);
        EXPECT_EQ(ProgramOptionsMemory().converterOutputChoice, CHOICE_DEFAULT);
        EXPECT_EQ(d.Text(IDE_CNV_OUTPUT), "New_clip.avi");
        d.menuAnswers = {1 + CHOICE_WAV};
        d.Click(IDB_CNV_OUTPUT_TYPE);
        EXPECT_FALSE(d.Checked(IDX_CNV_VIDEO));
        EXPECT_EQ(d.Text(IDE_CNV_OUTPUT), "clip.wav");
        d.Type(IDE_CNV_OUTPUT, "result");
        d.Click(IDB_START);
    });
    OpenConverter(&shell);
    FakeDialog &d = LastDialog();
    ASSERT_EQ(d.menus.size(), 2u);
    EXPECT_EQ(d.menus[0].size(), 11u);
    EXPECT_EQ(d.menus[0][0], "Default");
    EXPECT_EQ(d.menus[0][10], "PNG files");
    EXPECT_EQ(d.menuChecks, (std::vector<int>{0, 0}));
    ASSERT_EQ(port.commands.size(), 1u);
    // A name typed without an extension is given ".avi" whatever the type.
    EXPECT_EQ(port.commands[0], "C:\\Ozm\\QuarvConv.EXE \"clip.avi\" \"result.avi\"  /v /#4242");
    // The choice is kept for the next opening.
    EXPECT_EQ(ProgramOptionsMemory().converterOutputChoice, CHOICE_WAV);
}

// When the typed output is in another folder, ticking audio re-proposes the name without adding a
// second New_ prefix.
TEST_F(ConverterTest, ProposalsInAnotherFolderDoNotPileUpPrefixes) {
    shell.selection = "clip.avi";
    WhileOpen([](FakeDialog &d) {
        d.Type(IDE_CNV_OUTPUT, "D:\\out\\New_clip.avi");
        d.Tick(IDX_CNV_AUDIO);
        EXPECT_EQ(d.Text(IDE_CNV_OUTPUT), "D:\\out\\New_clip.avi");
        d.Click(IDB_CANCEL);
    });
    OpenConverter(&shell);
}

// Send to batch with an empty output shows the notice, keeps the dialog open and sends no job.
TEST_F(ConverterTest, EmptyOutputIsRefused) {
    shell.selection = "clip.avi";
    WhileOpen([](FakeDialog &d) {
        d.Type(IDE_CNV_OUTPUT, "");
        d.Click(IDB_SEND_BATCH);
        EXPECT_FALSE(d.ended);
        d.Click(IDB_CANCEL);
    });
    OpenConverter(&shell);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, "No output filename chosen.");
    EXPECT_TRUE(port.copyData.empty());
}

// The GIF choice applies to every file, so each batch job writes a .gif. Each job carries the
// switches as they stand after that choice.
TEST_F(ConverterTest, BatchJobsForEachFile) {
    AddBatchEditor();
    shell.selection = "\"a b.avi\" \"c.avi\"";
    port.boxAnswers = {ANSWER_YES};
    WhileOpen([](FakeDialog &d) {
        EXPECT_FALSE(d.Enabled(IDB_START));
        d.menuAnswers = {1 + CHOICE_GIF};
        d.Click(IDB_CNV_OUTPUT_TYPE);
        d.Click(IDB_SEND_BATCH);
    });
    OpenConverter(&shell);
    EXPECT_EQ(SentJobs(), (std::vector<std::string>{"cd " + folder, "QuarvConv \"a b.avi\" \"a b.gif\"  /n-1 /z1",
                                                    "QuarvConv c.avi c.gif  /n-1 /z1"}));
}

// A single file keeps the New_ prefix and the .avi extension, is quoted for its space, and carries
// no switches.
TEST_F(ConverterTest, SingleBatchJob) {
    AddBatchEditor();
    shell.selection = "my clip.avi";
    WhileOpen([](FakeDialog &d) { d.Click(IDB_SEND_BATCH); });
    OpenConverter(&shell);
    EXPECT_EQ(SentJobs(), (std::vector<std::string>{"cd " + folder, "QuarvConv \"my clip.avi\" \"New_my clip.avi\""}));
}

// The saved FLC choice decides the first proposal, clip.flc. Defaults clears the saved switches to
// an empty string but leaves the remembered output choice alone.
TEST_F(ConverterTest, DefaultsKeepTheOutputChoice) {
    shell.settings.quarvConv = " /o /v";
    shell.selection = "clip.avi";
    ProgramOptionsMemory().converterOutputChoice = CHOICE_FLC;
    WhileOpen([](FakeDialog &d) {
        EXPECT_EQ(d.Text(IDE_CNV_OUTPUT), "clip.flc");
        d.Click(IDB_DEFAULTS);
        EXPECT_TRUE(d.Checked(IDX_CNV_VIDEO));
        EXPECT_FALSE(d.Checked(IDX_CNV_OVERWRITE));
        d.Click(IDB_CANCEL);
    });
    OpenConverter(&shell);
    EXPECT_EQ(ProgramOptionsMemory().converterOutputChoice, CHOICE_FLC);
    EXPECT_EQ(shell.settings.quarvConv, "");
}

// Filter index 2 is used for the palette request. The chosen file in the fixture folder is saved
// without its folder as /&pal.bmp, next to the /z1 that comes from ticking 256 colours.
TEST_F(ConverterTest, PaletteFileChooser) {
    shell.selection = "clip.avi";
    port.fileDialogs.push_back({true, folder + "\\pal.bmp"});
    WhileOpen([](FakeDialog &d) {
        d.Tick(IDX_CNV_256_COLORS);
        d.Click(IDO_CNV_PALETTE_FILE);
        EXPECT_TRUE(d.Enabled(IDE_CNV_PALETTE_FILE));
        d.Click(IDB_CNV_PALETTE_BROWSE);
        d.Click(IDB_CANCEL);
    });
    OpenConverter(&shell);
    ASSERT_EQ(port.fileRequests.size(), 1u);
    EXPECT_EQ(port.fileRequests[0].filterIndex, 2u);
    EXPECT_EQ(port.fileRequestTitles[0], "Choose the input palette filename...");
    EXPECT_EQ(shell.settings.quarvConv, " /&pal.bmp /z1");
}
