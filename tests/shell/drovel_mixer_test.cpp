/*
 * Exercises the Drovel audio mixer dialog through in-memory controls and the shell fixture's
 * recording port. One test loads saved switch strings into the controls and saves them back,
 * checking the switch text kept in settings. The others drive the open dialog with a scripted
 * callback and check three things: the command line that is started, the boxes that refuse a
 * selection, and the job sent to the batch editor.
 */
#include "shell/dialogs/dialog_entries.h"
#include "shell/dialogs/drovel_mixer_dialog.h"
#include "tests/shell/dialog_fixture.h"

using DrovelMixerTest = DialogTest;

TEST_F(DrovelMixerTest, SavedSwitchesComeBackInTheSaveOrder) {
    struct Case {
        const char *saved, *rebuilt;
    } cases[] = {
        {"/l104", " /l104"},
        {"", " /l0"},
        {" /l204", " /l104"},  // 200 and more count the Quarv Audio flag once
        {" /l9", " /l9"},
        {" /y5 /k10 /i2 /e50 /s10 /d8000 /c2 /b16 /r22050 /n3 /f25 /t2 /l199 /p /o",
         " /o /p /l199 /t2 /f25 /n3 /r22050 /b16 /c2 /d8000 /s10 /e50 /i2 /k10 /y5"},
    };
    // Each saved string is loaded into fresh controls. Saving them again writes the switches in
    // one fixed order, each with a leading space, whatever order they were saved in, and an empty
    // save comes back as level zero.
    for (const Case &c : cases) {
        shell.settings.drovMix = c.saved;
        MixerDialog dialog;
        dialog.shell = &shell;
        dialog.video = "clip.drl";
        MemoryDialog form;
        DialogControls controls = MemoryDialogControls(&form);
        LoadDrovelMixerControls(dialog, controls);
        EXPECT_EQ(SaveDrovelMixerSwitches(controls), c.rebuilt) << c.saved;
    }
}

TEST_F(DrovelMixerTest, EmptyLevelWithoutQuarvAudioSavesFour) {
    MakeFile("old.drl", "DRL4");
    MakeFile("song.wav", "RIFF");
    shell.settings.drovMix = "/l104";
    port.selection = "\"song.wav\" \"old.drl\"";
    WhileOpen([](FakeDialog &d) {
        EXPECT_EQ(d.title, "Drovel Audio Mixer - old.drl ...");
        EXPECT_TRUE(d.Checked(IDX_DMIX_QUARV_AUDIO));
        EXPECT_EQ(d.Text(IDE_MIX_LEVEL), "4");
        EXPECT_EQ(d.Text(IDE_MIX_OUTPUT), "New_old.drl");
        // The dialog loaded /l104 as Quarv audio ticked and level 4; clearing the level still
        // saves four, and unticking drops the flag, giving " /l4".
        d.Type(IDE_MIX_LEVEL, "");
        d.Tick(IDX_DMIX_QUARV_AUDIO);
        d.Type(IDE_MIX_OUTPUT, "mixed");
        d.Click(IDB_START);
    });
    OpenMixerChoice(&shell);
    EXPECT_EQ(shell.settings.drovMix, " /l4");
    ASSERT_EQ(port.commands.size(), 1u);
    // The Drovel file comes first in the command although the sound was highlighted first, and the
    // typed output gains ".drl". The saved switches already begin with a space, hence the double
    // space.
    EXPECT_EQ(port.commands[0], "C:\\Ozm\\DrovMix.EXE \"old.drl\" \"song.wav\" \"mixed.drl\"  /l4 /#4242");
}

TEST_F(DrovelMixerTest, RefusedSelectionsAndBatch) {
    AddBatchEditor();
    MakeFile("clip.qvx", "QVXi");
    MakeFile("old.drl", "DRL4");
    // Three files are too many, and a lone Quarv file has no Drovel file, so both openings end in
    // a box and only the third opening sends the job.
    shell.selection = "\"old.drl\" \"a.wav\" \"b.wav\"";
    OpenDrovelMixer(&shell);
    shell.selection = "clip.qvx";
    OpenDrovelMixer(&shell);
    ASSERT_EQ(port.boxes.size(), 2u);
    EXPECT_EQ(port.boxes[0].text,
              "You have selected too many files - highlight just a Drovel file and/or a sound file.");
    EXPECT_EQ(port.boxes[1].text, "You didn't select a Drovel file to mix from.");
    WhileOpen([](FakeDialog &d) {
        d.Type(IDE_MIX_SOUND, "my song.wav");
        d.Click(IDB_SEND_BATCH);
    });
    shell.selection = "old.drl";
    shell.settings.drovMix = "/l104";
    OpenDrovelMixer(&shell);
    EXPECT_EQ(SentJobs(),
              (std::vector<std::string>{"cd " + folder, "DrovMix old.drl \"my song.wav\" New_old.drl  /l104"}));
}
