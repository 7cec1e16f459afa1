/*
 * Drives the mixer dialogs through the dialog fixture. `WhileOpen` scripts clicks and typing for
 * each dialog shown. `OpenMixerChoice` checks the highlighted selection, refuses bad ones with a
 * notice, and picks the Quarv or Drovel mixer. The expectations read the command run, the switches
 * kept in settings, the boxes shown and the batch jobs sent. The round-trip test loads saved
 * switches into a memory form and saves them back, which pins the save order and the dropping of
 * invalid values.
 */
#include "shell/dialogs/mixer_dialog.h"
#include "shell/dialogs/dialog_entries.h"
#include "shell/dialogs/drovel_mixer_dialog.h"
#include "tests/shell/dialog_fixture.h"

using MixerTest = DialogTest;

// Saving always emits /l4 when no level was saved. /y5 is kept but /y6 is dropped. A full set
// comes back in the fixed save order, the reverse of the order written here.
TEST_F(MixerTest, SavedSwitchesComeBackInTheSaveOrder) {
    struct Case {
        const char *saved, *rebuilt;
    } cases[] = {
        {"", " /l4"},
        {" /y5", " /l4 /y5"},
        {" /y6", " /l4"},
        {" /b16 /c2", " /l4 /b16 /c2"},
        {" /y2 /k100 /i2 /e5000 /s1000 /d22050 /c1 /b8 /r11025 /n-500 /f29.97 /t2 /l99 /p /o",
         " /o /p /l99 /t2 /f29.97 /n-500 /r11025 /b8 /c1 /d22050 /s1000 /e5000 /i2 /k100 /y2"},
    };
    for (const Case &c : cases) {
        // Each case uses a fresh dialog and form, so no control state carries over between cases.
        shell.settings.quarvMix = c.saved;
        MixerDialog dialog;
        dialog.shell = &shell;
        dialog.video = "clip.qvx";
        MemoryDialog form;
        DialogControls controls = MemoryDialogControls(&form);
        LoadMixerControls(dialog, controls);
        EXPECT_EQ(SaveMixerSwitches(controls), c.rebuilt) << c.saved;
    }
}

// The sound is found even when it is highlighted before the video. The output defaults to the
// video's name with New_ prefixed, and the level to 4. Choosing "as non-sound" adds /y5, which is
// also stored back into settings.
TEST_F(MixerTest, ASoundHighlightedFirstIsMixedIntoTheVideo) {
    MakeFile("clip.qvx", "QVXi");
    MakeFile("song.wav", "RIFF");
    port.selection = "\"song.wav\" \"clip.qvx\"";
    WhileOpen([](FakeDialog &d) {
        EXPECT_EQ(d.title, "Quarv Audio Mixer - clip.qvx ...");
        EXPECT_EQ(d.Text(IDE_MIX_SOUND), "song.wav");
        EXPECT_EQ(d.Text(IDE_MIX_OUTPUT), "New_clip.qvx");
        EXPECT_EQ(d.Text(IDE_MIX_LEVEL), "4");
        d.Click(IDO_MIX_AS_NON_SOUND);
        d.Click(IDB_START);
    });
    OpenMixerChoice(&shell);
    ASSERT_EQ(port.commands.size(), 1u);
    EXPECT_EQ(port.commands[0], "C:\\Ozm\\QuarvMix.EXE \"clip.qvx\" \"song.wav\" \"New_clip.qvx\"  /l4 /y5 /#4242");
    EXPECT_EQ(shell.settings.quarvMix, " /l4 /y5");
}

// Start with an empty sound name shows a box and leaves the dialog open. "-" is accepted as a
// sound name, and the bare output "quiet" gains the .qvx extension.
TEST_F(MixerTest, OnlyAVideoWaitsForASoundName) {
    MakeFile("clip.qvx", "QVXi");
    port.selection = "clip.qvx";
    WhileOpen([](FakeDialog &d) {
        EXPECT_EQ(d.Text(IDE_MIX_SOUND), "");
        d.Click(IDB_START);
        EXPECT_FALSE(d.ended);
        d.Type(IDE_MIX_SOUND, "-");
        d.Type(IDE_MIX_OUTPUT, "quiet");
        d.Click(IDB_START);
    });
    OpenMixerChoice(&shell);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, "No input sound filename and/or output Quarv filename chosen.");
    ASSERT_EQ(port.commands.size(), 1u);
    EXPECT_EQ(port.commands[0], "C:\\Ozm\\QuarvMix.EXE \"clip.qvx\" \"-\" \"quiet.qvx\"  /l4 /#4242");
}

// An empty selection, three files, or two sounds with no video are each refused with a notice, and
// no dialog opens.
TEST_F(MixerTest, RefusedSelections) {
    MakeFile("clip.qvx", "QVXi");
    MakeFile("a.wav", "RIFF");
    MakeFile("b.wav", "RIFF");
    struct Case {
        const char *selection, *error;
    } cases[] = {
        {"", "You haven't highlighted a file."},
        {"\"clip.qvx\" \"a.wav\" \"b.wav\"",
         "You have selected too many files - highlight just a Quarv file and/or a "
         "sound file."},
        {"\"a.wav\" \"b.wav\"", "You didn't select a Quarv or Drovel file to mix."},
    };
    for (const Case &c : cases) {
        port.boxes.clear();
        port.selection = c.selection;
        OpenMixerChoice(&shell);
        ASSERT_EQ(port.boxes.size(), 1u) << c.selection;
        EXPECT_EQ(port.boxes[0].text, c.error);
        EXPECT_EQ(port.boxes[0].caption, "Notice...");
    }
    EXPECT_EQ(DialogsShown(), 0);
}

// A Drovel file alone opens the Drovel mixer without asking. With both kinds a yes/no question
// decides, and the answers are consumed in order: No gives the Drovel mixer, Yes the Quarv mixer.
TEST_F(MixerTest, ChoiceBetweenTheMixers) {
    MakeFile("clip.qvx", "QVXi");
    MakeFile("old.drl", "DRL4");
    WhileOpen([](FakeDialog &d) { d.Click(IDB_CANCEL); });
    port.selection = "old.drl";
    OpenMixerChoice(&shell);
    EXPECT_TRUE(port.boxes.empty());
    ASSERT_EQ(DialogsShown(), 1);
    EXPECT_EQ(LastDialog().table, &kDrovelMixerDialog);

    port.selection = "\"clip.qvx\" \"old.drl\"";
    port.boxAnswers = {ANSWER_NO, ANSWER_YES};
    OpenMixerChoice(&shell);
    ASSERT_EQ(DialogsShown(), 2);
    EXPECT_EQ(LastDialog().table, &kDrovelMixerDialog);
    OpenMixerChoice(&shell);
    ASSERT_EQ(DialogsShown(), 3);
    EXPECT_EQ(LastDialog().table, &kMixerDialog);
    ASSERT_EQ(port.boxes.size(), 2u);
    EXPECT_EQ(port.boxes[0].text, kMixerQuestion);
    EXPECT_EQ(port.boxes[0].caption, "Quarv or Drovel Mixer");
    EXPECT_EQ(port.boxes[0].style, BOX_YES_NO | BOX_ICON_QUESTION);
}

// Defaults resets the sound to the highlighted one, clears the saved /o overwrite and restores
// level 4. The batch job first changes to the folder, then names the tool without a path and
// quotes only names holding blanks.
TEST_F(MixerTest, BatchJobAndDefaults) {
    AddBatchEditor();
    MakeFile("my clip.qvx", "QVXi");
    MakeFile("song.wav", "RIFF");
    shell.settings.quarvMix = " /o /l9";
    port.selection = "\"my clip.qvx\" \"song.wav\"";
    WhileOpen([](FakeDialog &d) {
        d.Type(IDE_MIX_SOUND, "other.wav");
        d.Click(IDB_DEFAULTS);
        EXPECT_EQ(d.Text(IDE_MIX_SOUND), "song.wav");
        EXPECT_FALSE(d.Checked(IDX_MIX_OVERWRITE));
        EXPECT_EQ(d.Text(IDE_MIX_LEVEL), "4");
        d.Click(IDB_SEND_BATCH);
    });
    OpenMixerChoice(&shell);
    EXPECT_EQ(SentJobs(),
              (std::vector<std::string>{"cd " + folder, "QuarvMix \"my clip.qvx\" song.wav \"New_my clip.qvx\"  /l4"}));
}
