/*
 * Tests the player options dialogs and their switch strings. Pure form tests fill the combo boxes,
 * load a saved switch string into a memory form, and save it back. This pins the save order, which
 * values are dropped as defaults, and how combos and checks map to numeric switches. Fixture tests
 * open `OpenPlayerOptions` on a selection or a startup argument. They check titles, the commands
 * run, boxes and their owners, the quick-option profile write, and the chained compiler dialog
 * that builds an executable.
 */
#include "shell/dialogs/player_dialog.h"
#include "shell/dialogs/compiler_dialog.h"
#include "shell/dialogs/dialog_entries.h"
#include "tests/shell/dialog_fixture.h"

using PlayerTest = DialogTest;

namespace {

// A saved switch string and what saving gives after loading it.
struct RoundTrip {
    const char *saved, *rebuilt;
};

// Loads the SwitchString into a fresh form and saves it again.
template <typename Fill, typename Load, typename Save>
std::string Reload(const char *saved, Fill fill, Load load, Save save) {
    MemoryDialog form;
    DialogControls controls = MemoryDialogControls(&form);
    // Runs the same fill, load, save order the dialog uses, on one shared form.
    fill(controls);
    load(saved, controls);
    return save(controls);
}

}  // namespace

// /i5 and /d0 come back empty, being the framed window and the default. The full case returns in
// the fixed save order, the reverse of the order written.
TEST(PlayerForm, QuarvSwitchesComeBackInTheSaveOrder) {
    const RoundTrip cases[] = {
        {"", ""},
        {" /l", " /l"},
        {" /l3 /f", " /l3 /f"},
        {" /i102", " /i102"},
        {" /i5", ""},  // an unknown style is the framed window
        {" /a1101", " /a1101"},
        {" /a107", " /a107"},
        {" /d0", ""},
        {" /d509", " /d509"},
        {" /u7", " /u7"},
        {" /b3 /d2 /u5 /t2 /m300000 /e65536 /h200 /a3 /w320 /y10 /x20 /i1 /z /c /r /g /k /p /j /n /q /s /f15 /l",
         " /l /f15 /s /q /n /j /p /k /g /r /c /z /i1 /x20 /y10 /w320 /a3 /h200 /e65536 /m300000 /t2 /u5 /d2 /b3"},
    };
    for (const RoundTrip &c : cases) {
        EXPECT_EQ(Reload(c.saved, FillQuarvPlayerCombos, LoadQuarvPlayerControls, SaveQuarvPlayerSwitches), c.rebuilt)
            << c.saved;
    }
}

// /i1 is the default and saves as nothing. The full case comes back in the fixed Drovel save
// order.
TEST(PlayerForm, DrovelSwitchesComeBackInTheSaveOrder) {
    const RoundTrip cases[] = {
        {"", ""},
        {" /v388", " /v388"},
        {" /v129", " /v129"},
        {" /i1103", " /i1103"},
        {" /i2", " /i2"},
        {" /i4", " /i4"},
        {" /i1", ""},
        {" /v3 /a2 /r1 /d4 /u2 /t3 /m1000 /e5000 /h1 /w2 /y3 /x4 /i104 /g /p /o /z /j /n /q /s /f /l9",
         " /l9 /f /s /q /n /j /z /o /p /g /i104 /x4 /y3 /w2 /h1 /e5000 /m1000 /t3 /u2 /d4 /r1 /a2 /v3"},
    };
    for (const RoundTrip &c : cases) {
        EXPECT_EQ(Reload(c.saved, FillDrovelPlayerCombos, LoadDrovelPlayerControls, SaveDrovelPlayerSwitches),
                  c.rebuilt)
            << c.saved;
    }
}

// Loading " /l" checks loop with an empty count and enables the count edit. It leaves rate and
// depth disabled.
TEST(PlayerForm, QuarvControlsOfTheExamples) {
    MemoryDialog form;
    DialogControls c = MemoryDialogControls(&form);
    FillQuarvPlayerCombos(c);
    LoadQuarvPlayerControls(" /l", c);
    EXPECT_TRUE(form.controls[IDX_PLAY_LOOP].checked);
    EXPECT_EQ(form.controls[IDE_PLAY_LOOP].text, "");
    EXPECT_TRUE(form.controls[IDE_PLAY_LOOP].enabled);
    EXPECT_FALSE(form.controls[IDE_PLAY_RATE].enabled);
    EXPECT_FALSE(form.controls[IDC_PLAY_DEPTH].enabled);
    EXPECT_EQ(form.controls[IDC_PLAY_FULL_SCREEN].items.size(), 14u);
    EXPECT_EQ(form.controls[IDC_PLAY_DEPTH].items.size(), 7u);
    EXPECT_EQ(form.controls[IDC_PLAY_DEPTH].dropDownPercent, 150);
    EXPECT_EQ(form.controls[IDC_PLAY_BLIT].items.size(), 11u);
    EXPECT_EQ(form.controls[IDC_PLAY_SCALING].items.size(), 8u);
    EXPECT_EQ(form.controls[IDC_PLAY_PLANES].items[3], "show alpha plane only");

    // "No title bar or border" and "Always on top?" give /i102; alpha plane
    // only with "2x height doubled" gives /a1101.
    LoadQuarvPlayerControls("", c);
    // Resets the form to defaults by loading an empty string before the example choices are set.
    form.controls[IDO_PLAY_FRAMED].checked = false;
    form.controls[IDO_PLAY_NO_BORDER].checked = true;
    form.controls[IDX_PLAY_ON_TOP].checked = true;
    form.controls[IDC_PLAY_PLANES].selected = 3;
    form.controls[IDC_PLAY_SCALING].selected = 1;
    EXPECT_EQ(SaveQuarvPlayerSwitches(c), " /i102 /a1101");
}

// No acceleration plus zoom 1 and blit 4 pack into one /v value. Reloading it restores the check
// box and blit 4, with zoom back at index 0.
TEST(PlayerForm, DrovelBlittingExample) {
    MemoryDialog form;
    DialogControls c = MemoryDialogControls(&form);
    FillDrovelPlayerCombos(c);
    LoadDrovelPlayerControls("", c);
    form.controls[IDX_DPLAY_NO_ACCELERATION].checked = true;
    form.controls[IDC_DPLAY_ZOOM].selected = 1;        // "Interlaced pixels"
    form.controls[IDC_PLAY_BLIT].selected = 4;         // "DIBSection or WinG"
    EXPECT_EQ(SaveDrovelPlayerSwitches(c), " /v388");  // 4 + 384
    LoadDrovelPlayerControls(SaveDrovelPlayerSwitches(c), c);
    EXPECT_TRUE(form.controls[IDX_DPLAY_NO_ACCELERATION].checked);
    EXPECT_EQ(form.controls[IDC_DPLAY_ZOOM].selected, 0);
    EXPECT_EQ(form.controls[IDC_DPLAY_ZOOM].items[0], "Doubled pixels");
    EXPECT_EQ(form.controls[IDC_PLAY_BLIT].selected, 4);
}

// An entry inside an executable carries "|offset" in the play list, while a plain file carries
// none. The title form drops the offsets.
TEST(PlayerForm, PlayListNamesTheOffsetInsideAnExecutable) {
    std::string list;
    AddToPlayList(&list, "intro.exe", 4096);
    AddToPlayList(&list, "my clip.qvx", 0);
    EXPECT_EQ(list, " \"intro.exe|4096\" \"my clip.qvx\"");
    EXPECT_EQ(PlayListForTitle(list), " \"intro.exe\" \"my clip.qvx\"");
}

// Start runs the player once but keeps the dialog open until Cancel. Checking summary adds /s, and
// " /l /s" is kept in settings.
TEST_F(PlayerTest, PlaysAndKeepsTheDialogOpen) {
    MakeFile("a.qvx", "QVXi");
    MakeFile("b c.qvx", "QVXi");
    shell.settings.quarvPlay = " /l";
    port.selection = "\"a.qvx\" \"b c.qvx\"";
    WhileOpen([this](FakeDialog &d) {
        EXPECT_EQ(d.title, "Quarv Player - \"a.qvx\" \"b c.qvx\" ...");
        d.Click(IDX_PLAY_SUMMARY);
        d.form.controls[IDX_PLAY_SUMMARY].checked = true;
        d.Click(IDB_START);
        EXPECT_FALSE(d.ended);
        EXPECT_EQ(port.commands.size(), 1u);
        d.Click(IDB_CANCEL);
    });
    OpenPlayerOptions(&shell, nullptr);
    ASSERT_EQ(port.commands.size(), 1u);
    EXPECT_EQ(port.commands[0], "C:\\Ozm\\QuarvPlay.exe  \"a.qvx\" \"b c.qvx\"   /l /s /#4242 ");
    EXPECT_EQ(shell.settings.quarvPlay, " /l /s");
}

TEST_F(PlayerTest, APlayerThatFailsToStartIsReportedOverTheDialog) {
    // Owned by the main dialog, the box would bring the main dialog in front
    // of its own modal player options.
    MakeFile("a.qvx", "QVXi");
    port.selection = "\"a.qvx\"";
    port.failingPrograms = {"QuarvPlay.exe"};
    WindowId dialogWindow = 0;
    WhileOpen([&](FakeDialog &d) {
        dialogWindow = d.window.window;
        d.Click(IDB_START);
        d.Click(IDB_CANCEL);
    });
    OpenPlayerOptions(&shell, nullptr);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, "Error loading the Quarv Player.");
    // The box must be owned by the player dialog's own window, not the main dialog.
    EXPECT_NE(dialogWindow, shell.mainDialog);
    EXPECT_EQ(port.boxes[0].owner, dialogWindow);
}

// The startup argument replaces the selection. A Drovel file opens the Drovel player and runs its
// own program.
TEST_F(PlayerTest, StartupArgumentOpensTheDrovelPlayer) {
    MakeFile("old.drl", "DRL4");
    std::string argument = "old.drl";
    WhileOpen([](FakeDialog &d) {
        EXPECT_EQ(d.title, "Drovel Player - \"old.drl\" ...");
        d.Click(IDB_START);
        d.Click(IDB_CANCEL);
    });
    OpenPlayerOptions(&shell, &argument);
    ASSERT_EQ(port.commands.size(), 1u);
    EXPECT_EQ(port.commands[0], "C:\\Ozm\\DrovPlw.exe  \"old.drl\"   /#4242 ");
}

// A non-video file, mixed Quarv and Drovel files, and an empty quoted name are each refused with a
// notice before any dialog opens.
TEST_F(PlayerTest, RefusedSelections) {
    MakeFile("a.qvx", "QVXi");
    MakeFile("old.drl", "DRL4");
    MakeFile("song.wav", "RIFF");
    struct Case {
        const char *selection, *error;
    } cases[] = {
        {"song.wav", "Advanced playback options are only available for Quarv and Drovel files."},
        {"\"a.qvx\" \"old.drl\"", "To play multiple files at once, highlight all Quarv files or all Drovel files."},
        {"\"\"", "You haven't highlighted a file."},
    };
    for (const Case &c : cases) {
        port.boxes.clear();
        port.selection = c.selection;
        OpenPlayerOptions(&shell, nullptr);
        ASSERT_EQ(port.boxes.size(), 1u) << c.selection;
        EXPECT_EQ(port.boxes[0].text, c.error);
        EXPECT_EQ(port.boxes[0].caption, "Notice...");
    }
    EXPECT_EQ(DialogsShown(), 0);
}

// The saved /i2 shows as no border. The first quick-set question is answered No and writes
// nothing. After Defaults the second is answered Yes and writes only the quick key. Settings end
// up empty.
TEST_F(PlayerTest, QuickPlayAndDefaults) {
    MakeFile("a.qvx", "QVXi");
    shell.settings.quarvPlay = " /i2 /q";
    port.selection = "a.qvx";
    port.boxAnswers = {ANSWER_NO, ANSWER_YES};
    WhileOpen([](FakeDialog &d) {
        EXPECT_TRUE(d.Checked(IDO_PLAY_NO_BORDER));
        d.Click(IDB_PLAY_QUICK);
        d.Click(IDB_DEFAULTS);
        EXPECT_TRUE(d.Checked(IDO_PLAY_FRAMED));
        EXPECT_FALSE(d.Checked(IDO_PLAY_NO_BORDER));
        EXPECT_FALSE(d.Checked(IDX_PLAY_STATISTICS));
        d.Click(IDB_PLAY_QUICK);
        d.Click(IDB_CANCEL);
    });
    OpenPlayerOptions(&shell, nullptr);
    ASSERT_EQ(port.boxes.size(), 2u);
    EXPECT_EQ(port.boxes[0].text, kQuickPlayQuestion);
    EXPECT_EQ(port.boxes[0].caption, "Set the quick options...");
    EXPECT_EQ(port.profileWrites, (std::vector<std::string>{"QuarvQuickPlay"}));
    EXPECT_EQ(shell.settings.quarvPlay, "");
}

// `WhileOpen` runs for both dialogs, told apart by `table`. The compiler dialog gets the list, a
// first-name .exe output and the switches without their leading blank. Answering No to the batch
// question runs the compiler directly.
TEST_F(PlayerTest, MakeExeCompilesTheVideosIntoOneExecutable) {
    MakeFile("a.qvx", "QVXi");
    MakeFile("b.qvx", "QVXi");
    shell.settings.quarvPlay = " /s";
    port.selection = "\"a.qvx\" \"b.qvx\"";
    port.boxAnswers = {ANSWER_NO};
    WhileOpen([this](FakeDialog &d) {
        if (d.table == &kCompilerDialog) {
            EXPECT_EQ(d.Text(IDE_EXE_INPUT), "\"a.qvx\" \"b.qvx\"");
            EXPECT_EQ(d.Text(IDE_EXE_OUTPUT), "a.exe");
            EXPECT_EQ(d.Text(IDE_EXE_SWITCHES), "/s");
            EXPECT_TRUE(d.Checked(IDO_EXE_WIN32));
            EXPECT_FALSE(d.Enabled(IDO_EXE_DOS));
            d.Click(IDB_START);
            return;
        }
        d.Click(IDB_PLAY_MAKE_EXE);
        d.Click(IDB_CANCEL);
    });
    OpenPlayerOptions(&shell, nullptr);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, kCompilerBatchQuestion);
    EXPECT_EQ(port.boxes[0].style, BOX_YES_NO_CANCEL | BOX_ICON_QUESTION);
    ASSERT_EQ(port.commands.size(), 1u);
    EXPECT_EQ(port.commands[0],
              "C:\\Ozm\\OZM2EXE.EXE \"C:\\Ozm\\QuarvPlay.exe\" \"a.exe\" \"/s\"  /#5151 \"a.qvx\" \"b.qvx\"");
}
