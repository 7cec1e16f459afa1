/*
 * Checks the shell's main-window logic: settings load with defaults, save under a fixed key order
 * and read back, the program folder and startup argument are cut from raw strings, showing the
 * window posts its messages in a set order, private and tool messages are dispatched, and
 * placement and the media filter list are computed. Tests built on the fixture share `shell` and
 * `port`. Each expectation reads what `port` recorded: profile writes, posted messages, message
 * boxes, commands run and folder listings.
 */
#include <gtest/gtest.h>

#include "shell/main/media_filters.h"
#include "shell/main/messages.h"
#include "shell/main/placement.h"
#include "shell/main/settings.h"
#include "shell/main/tool_messages.h"
#include "shell/main/tool_panel.h"
#include "tests/shell/shell_fixture.h"
#include "tools/common/shell_messages.h"

using MainTest = ShellTest;

// Defaults come first, before anything is saved. The save must write the twelve keys in exactly
// the listed order. Only the first 255 of the 300 player characters survive the round trip, and a
// negative X is stored as the text "-8".
TEST_F(MainTest, SettingsDefaultsRoundTripAndWriteOrder) {
    ShellSettings loaded;
    LoadSettings(shell.port, &loaded);
    EXPECT_EQ(loaded.drovComp, "/l104");
    EXPECT_EQ(loaded.drovMix, "/l104");
    EXPECT_EQ(loaded.quarvConv, "/z");
    EXPECT_EQ(loaded.quarvComp, "");
    EXPECT_EQ(loaded.x, 100);
    EXPECT_EQ(loaded.w, 0);

    loaded.quarvComp = " /d75 /m12";
    loaded.quarvPlay = std::string(300, 'p');
    loaded.currentFolder = "C:\\clips";
    loaded.x = -8;
    loaded.h = 480;
    SaveSettings(shell.port, loaded);
    EXPECT_EQ(port.profileWrites, (std::vector<std::string>{"Path", "QuarvComp", "QuarvMix", "DrovComp", "DrovMix",
                                                            "QuarvPlay", "DrovPlay", "QuarvConv", "X", "Y", "W", "H"}));
    EXPECT_EQ(port.profile["Ozm Video Tools|X"], "-8");
    ShellSettings again;
    LoadSettings(shell.port, &again);
    EXPECT_EQ(again.quarvComp, " /d75 /m12");
    EXPECT_EQ(again.quarvPlay, std::string(255, 'p'));
    EXPECT_EQ(again.currentFolder, "C:\\clips");
    EXPECT_EQ(again.x, -8);
    EXPECT_EQ(again.h, 480);
}

// The folder keeps everything up to and including the last backslash. With no backslash it keeps
// the drive, so "D:ozmvideo.exe" gives "D:". The startup argument loses its outer blanks but keeps
// its quotes.
TEST_F(MainTest, ProgramFolderAndStartupArgument) {
    SetProgramFolder(&shell, "C:\\Program Files\\Ozm\\ozmvideo.exe");
    EXPECT_EQ(shell.programFolder, "C:\\Program Files\\Ozm\\");
    SetProgramFolder(&shell, "D:ozmvideo.exe");
    EXPECT_EQ(shell.programFolder, "D:");
    SetStartupArgument(&shell, "  \"C:\\clips\\my clip.qvx\"  ");
    EXPECT_EQ(shell.startupArgument, "\"C:\\clips\\my clip.qvx\"");
}

// With an empty argument only the version check is posted. With an argument, the open message
// comes before the check, giving three posts in all, and it goes to window 4343.
TEST_F(MainTest, ShowingPostsTheStartupArgumentThenTheVersionCheck) {
    PostShowMessages(shell);
    shell.startupArgument = "PLAYLIST.LIST";
    PostShowMessages(shell);
    ASSERT_EQ(port.posted.size(), 3u);
    EXPECT_EQ(port.posted[0].message, MSG_CHECK_VERSION);
    EXPECT_EQ(port.posted[1].message, MSG_OPEN_STARTUP_ARGUMENT);
    EXPECT_EQ(port.posted[2].message, MSG_CHECK_VERSION);
    EXPECT_EQ(port.posted[1].window, 4343);
}

// A notice shows the text passed as the message's value in a box owned by 4242. Play-selection
// runs the player on the highlighted file. An unknown private message returns false.
TEST_F(MainTest, PrivateMessagesAreHandled) {
    const char *text = "Error loading OzmAna.";
    EXPECT_TRUE(HandlePrivateMessage(&shell, MSG_SHOW_NOTICE, reinterpret_cast<intptr_t>(text)));
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, text);
    EXPECT_EQ(port.boxes[0].owner, 4242);
    EXPECT_EQ(port.boxes[0].caption, "Notice...");
    MakeFile("clip.qvx", "QVXi");
    port.selection = "clip.qvx";
    EXPECT_TRUE(HandlePrivateMessage(&shell, MSG_PLAY_SELECTION, 0));
    EXPECT_EQ(port.commands, std::vector<std::string>{"C:\\Ozm\\QuarvPlay.exe  \"clip.qvx\" /! /#4242 "});
    EXPECT_FALSE(HandlePrivateMessage(&shell, 0x400 + 1, 0));
}

// With W and H at 0 the window keeps its own 600x420 size at 100,100, so bottom is 100+420=520.
// With W=800 a sizable window's right is 100+800=900; a fixed one keeps 600, giving 700.
// Remembering {10,20,650,500} stores 640 by 480.
TEST(Placement, RestoredPositionAndMinimumWidth) {
    ShellSettings s;
    ScreenRect current = {0, 0, 600, 420};
    ScreenRect own = RestoredNormalPosition(current, true, s);  // W and H of 0: own size at 100, 100
    EXPECT_EQ(own.left, 100);
    EXPECT_EQ(own.bottom, 520);
    s.w = 800;
    s.h = 500;
    EXPECT_EQ(RestoredNormalPosition(current, true, s).right, 900);
    EXPECT_EQ(RestoredNormalPosition(current, false, s).right, 700);  // not sizable: own size
    RememberNormalPosition({10, 20, 650, 500}, &s);
    EXPECT_EQ(s.w, 640);
    EXPECT_EQ(s.h, 480);
    PanelMeasures m = MeasurePanel({100, 0, 600, 100}, {112, 10, 150, 40});
    EXPECT_EQ(MinimumTrackWidth(m), 500 + 48);
}

// The filter list is NUL-separated texts ended by an empty text. Twelve texts make six description
// and pattern pairs, the last being all files followed by the closing extra NUL.
TEST(MediaFilters, SixPairsEndingWithAllFiles) {
    std::string list = MediaFilterList();
    int texts = 0;
    // Each step jumps just past the next NUL, and the loop stops on the empty text of the double
    // NUL.
    for (size_t at = 0; at < list.size() && list[at]; at = list.find('\0', at) + 1) ++texts;
    EXPECT_EQ(texts, 12);
    EXPECT_NE(list.find(std::string("Quarv files (*.qvx)\0*.qvx;*.exe;*.scr\0", 38)), std::string::npos);
    EXPECT_EQ(list.substr(list.size() - 21), std::string("All files (*.*)\0*.*\0\0", 21));
}

// The shell must register the very name the tools post under, and only that one. A nonzero id
// means the system accepted it.
TEST_F(MainTest, TheToolsMessageHasTheNameTheToolsPostUnder) {
    EXPECT_STREQ(kToolWroteOutputName, kToolWroteOutputMessageName);
    RegisterToolMessages(&shell);
    EXPECT_EQ(port.registeredMessages, std::vector<std::string>{kToolWroteOutputMessageName});
    EXPECT_NE(shell.toolWroteOutputMessage, 0u);
}

// Only exactly the registered id lists the folder again. A private message or a neighbouring id
// returns false and lists nothing.
TEST_F(MainTest, AToolThatWroteItsOutputHasTheFolderListedAgain) {
    RegisterToolMessages(&shell);
    EXPECT_TRUE(HandleToolMessage(&shell, shell.toolWroteOutputMessage));
    EXPECT_EQ(port.folderListings, 1);
    EXPECT_FALSE(HandleToolMessage(&shell, MSG_SHOW_NOTICE));
    EXPECT_FALSE(HandleToolMessage(&shell, shell.toolWroteOutputMessage + 1));
    EXPECT_EQ(port.folderListings, 1);
}

TEST_F(MainTest, AMessageThatCouldNotBeRegisteredMatchesNothing) {
    // Before registering, or when the system refused to (0), no message is the tools'.
    EXPECT_FALSE(HandleToolMessage(&shell, 0));
    // Message 0 must not trigger a listing, because a refused registration leaves the stored id at
    // 0.
    EXPECT_EQ(port.folderListings, 0);
}
