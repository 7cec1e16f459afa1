/*
 * Tests how the shell starts its external tools through the recording port. LaunchTool takes a
 * full command line ending in the owner switch " /#4242". The player, analyser and information
 * helpers build such lines from the highlighted selection, and a failure becomes a notice box
 * naming the tool. CheckSingleSelection decides whether several highlighted files may go on as a
 * batch. The batch editor is found by the answers of its windows, or started and waited for, and
 * the choosers turn file dialog results into quoted name lists.
 */
#include <gtest/gtest.h>

#include "shell/launch/batch_editor.h"
#include "shell/launch/choosers.h"
#include "shell/launch/direct_tools.h"
#include "shell/launch/launch_tool.h"
#include "shell/main/messages.h"
#include "shell/main/tool_panel.h"
#include "tests/shell/shell_fixture.h"

using LaunchTest = ShellTest;

TEST_F(LaunchTest, CtrlShowsAndCopiesTheCommandInsteadOfStarting) {
    // With Shift or Ctrl down, the command is shown and copied without its " /#4242" owner switch,
    // nothing runs, and the call returns false.
    port.shiftOrCtrl = true;
    EXPECT_FALSE(LaunchTool(shell, "C:\\Ozm\\Quarv.EXE in.bmp out.qvx /d400000 /#4242", "Quarv Compressor"));
    EXPECT_TRUE(port.commands.empty());
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, "C:\\Ozm\\Quarv.EXE in.bmp out.qvx /d400000");
    EXPECT_EQ(port.boxes[0].caption, "Quarv Compressor command:");
    EXPECT_EQ(port.boxes[0].style, BOX_ICON_INFORMATION);
    EXPECT_EQ(port.clipboard, "C:\\Ozm\\Quarv.EXE in.bmp out.qvx /d400000");
}

TEST_F(LaunchTest, StartFailureNamesTheTool) {
    port.failingPrograms = {"Quarv.EXE"};
    EXPECT_FALSE(LaunchTool(shell, "C:\\Ozm\\Quarv.EXE a b /#1", "Quarv Compressor"));
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, "Error loading the Quarv Compressor.");
    EXPECT_EQ(port.boxes[0].caption, "Notice...");
    // A program that is not in the failing list starts, and the call returns true.
    EXPECT_TRUE(LaunchTool(shell, "C:\\Ozm\\QuarvMix.EXE a b /#1", "Quarv Mixer"));
}

TEST_F(LaunchTest, BatchQuestionAnswers) {
    const char *single = kSingleFileOnly;
    struct Case {
        const char *selection;
        bool askBatch;
        int answer;
        bool result, batch;
        const char *error;  // null: no error box
    } cases[] = {
        {"my clip.qvx", true, 0, true, false, nullptr},
        {"\"a.bmp\" \"b.bmp\"", true, ANSWER_YES, true, true, nullptr},
        {"\"a.bmp\" \"b.bmp\"", true, ANSWER_NO, false, false, single},
        {"\"a.bmp\" \"b.bmp\"", true, ANSWER_CANCEL, false, false, nullptr},
        {"\"a.bmp\" \"b.bmp\"", false, 0, false, false, single},
        {"  ", true, 0, false, false, kNoFileHighlighted},
    };
    // A bare name with a space counts as one file. Two names ask "Batch process?" only when a
    // batch flag is passed. Yes returns true and sets the flag, No returns false and adds the
    // single-file box, and Cancel returns false with no box. A blank selection gets the no-file
    // box.
    for (const Case &c : cases) {
        port.boxes.clear();
        port.boxAnswers.clear();
        // An answer of zero means no question is expected, so nothing is queued for the box.
        if (c.answer) port.boxAnswers.push_back(c.answer);
        bool batch = false;
        std::string first;
        EXPECT_EQ(CheckSingleSelection(shell, c.selection, &first, c.askBatch ? &batch : nullptr), c.result)
            << c.selection << " " << c.answer;
        EXPECT_EQ(batch, c.batch) << c.selection;
        size_t questions = c.answer ? 1 : 0;
        ASSERT_EQ(port.boxes.size(), questions + (c.error ? 1 : 0)) << c.selection << " " << c.answer;
        if (c.answer) {
            EXPECT_EQ(port.boxes[0].caption, "Batch process?");
        }
        if (c.error) {
            EXPECT_EQ(port.boxes.back().text, c.error);
        }
    }
}

TEST_F(LaunchTest, PlayingAMixedSelection) {
    MakeFile("a.qvx", "QVXi");
    MakeFile("b c.qvx", "QVXh");
    MakeFile("old.drl", "DRL2");
    MakeFile("song.wav", "RIFF");
    port.selection = "\"a.qvx\" \"song.wav\" \"old.drl\" \"b c.qvx\"";
    // Only the empty verb succeeds, so the WAV file is tried with "play" first and then opened
    // with the empty verb in the current folder.
    port.shellVerbsThatWork = {""};  // no "play" verb for WAV files here
    PlaySelection(&shell);
    ASSERT_EQ(port.commands.size(), 2u);
    // All Quarv files go into one player command in selection order and the Drovel file into
    // another, with each name quoted.
    EXPECT_EQ(port.commands[0], "C:\\Ozm\\QuarvPlay.exe  \"a.qvx\" \"b c.qvx\" /! /#4242 ");
    EXPECT_EQ(port.commands[1], "C:\\Ozm\\DrovPlw.exe  \"old.drl\" /! /#4242 ");
    ASSERT_EQ(port.shellOpens.size(), 2u);
    EXPECT_EQ(port.shellOpens[0].verb, "play");
    EXPECT_EQ(port.shellOpens[1].verb, "");
    EXPECT_EQ(port.shellOpens[1].file, "song.wav");
    EXPECT_EQ(port.shellOpens[1].folder, folder);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(LaunchTest, PlayingABareNameAndFailures) {
    MakeFile("my clip.qvx", "QVXi");
    port.selection = "my clip.qvx";
    port.failingPrograms = {"QuarvPlay.exe"};
    PlaySelection(&shell);
    ASSERT_EQ(port.commands.size(), 1u);
    // A bare name with a space is quoted in the command, and the failing player leaves one notice
    // that names it.
    EXPECT_EQ(port.commands[0], "C:\\Ozm\\QuarvPlay.exe  \"my clip.qvx\" /! /#4242 ");
    EXPECT_EQ(Notices(), std::vector<std::string>{"Error loading the Quarv player."});
    port.selection = "notes.txt";
    // With no working shell verb, a file that no player takes ends in "Error opening the file."
    port.shellVerbsThatWork = {};
    PlaySelection(&shell);
    EXPECT_EQ(Notices().back(), "Error opening the file.");
}

TEST_F(LaunchTest, AnalyserTakesVideosOnly) {
    MakeFile("clip.qvx", "QVXi");
    MakeFile("song.wav", "RIFF");
    port.selection = "clip.qvx";
    AnalyseSelection(&shell);
    port.selection = "song.wav";
    AnalyseSelection(&shell);
    port.selection = "\"clip.qvx\" \"song.wav\"";
    AnalyseSelection(&shell);
    // Only the lone video is analysed, as its quoted name with "|0" appended and no owner switch.
    // The sound file gets a notice and the pair gets the single-file box.
    EXPECT_EQ(port.commands, std::vector<std::string>{"C:\\Ozm\\OzmAna.EXE \"clip.qvx|0\""});
    EXPECT_EQ(Notices(), std::vector<std::string>{"You can only analyze Quarv or Drovel video files."});
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, kSingleFileOnly);
}

TEST_F(LaunchTest, FileAndSystemInformation) {
    port.selection = "\"a.qvx\" \"b c.wav\"";
    ShowFileInformation(&shell);
    ShowSystemInformation(shell);
    // Each highlighted file gets its own information command, and system information takes no
    // file.
    EXPECT_EQ(port.commands,
              (std::vector<std::string>{"C:\\Ozm\\OzmInfo.EXE /#4242 \"a.qvx\"",
                                        "C:\\Ozm\\OzmInfo.EXE /#4242 \"b c.wav\"", "C:\\Ozm\\OzmSIw.EXE /#4242"}));
    port.commands.clear();
    port.failingPrograms = {"OzmInfo.EXE"};
    ShowFileInformation(&shell);
    EXPECT_EQ(port.commands.size(), 1u);  // the first failure ends the loop
    EXPECT_EQ(Notices(), std::vector<std::string>{"Error loading OzmInfo."});
}

TEST_F(LaunchTest, BatchEditorIsFoundByItsAnswer) {
    // Window 11 has the editor's title but gives no identifying answer, so window 12, which does,
    // is brought to the front and sent the job.
    port.windows = {{11, "Ozm Batch Editor", 0, {}}, {12, "Ozm Batch Editor", kBatchIdentifyAnswer, {0, 0, 5}}};
    EXPECT_EQ(SendBatchJob(shell, "cd C:\\clips"), 5);
    EXPECT_EQ(port.broughtToFront, std::vector<WindowId>{12});
    ASSERT_EQ(port.copyData.size(), 3u);
    EXPECT_EQ(port.copyData[0].data, "cd C:\\clips");
    // The size is 12, one more than the 11 characters of the job text.
    EXPECT_EQ(port.copyData[0].size, 12u);
    EXPECT_EQ(port.copyData[0].tag, 1u);
    EXPECT_EQ(port.copyData[0].from, 4242);
    EXPECT_TRUE(port.commands.empty());
}

TEST_F(LaunchTest, BatchEditorIsStartedOnceAndGivenUpAfterASecond) {
    // With no editor window, the default list is started with /D, and the call waits at least
    // kBatchWaitMs before giving up with 0.
    EXPECT_EQ(FindBatchEditor(shell), 0);
    EXPECT_EQ(port.commands, std::vector<std::string>{"C:\\Ozm\\OzmBatch.EXE \"C:\\Ozm\\Default.olst\" /#4242 /D"});
    EXPECT_GE(port.clock, kBatchWaitMs);
    port.commands.clear();
    port.failingPrograms = {"OzmBatch.EXE"};
    // When starting the editor fails, the job is dropped with a notice and nothing is copied.
    EXPECT_EQ(SendBatchJob(shell, "Quarv a b"), 0);
    EXPECT_EQ(Notices(), std::vector<std::string>{"Error loading the Ozm scheduler."});
    EXPECT_TRUE(port.copyData.empty());
}

TEST_F(LaunchTest, BatchButtonOpensAHighlightedBatchFile) {
    port.selection = "Jobs.OLST";
    HandleToolPanelCommand(&shell, IDB_BATCH);
    // A highlighted batch list opens in the editor itself, without the /D switch.
    EXPECT_EQ(port.commands, std::vector<std::string>{"C:\\Ozm\\OzmBatch.EXE \"Jobs.OLST\" /#4242"});
}

TEST_F(LaunchTest, InputChooserListsSeveralFiles) {
    // Each dialog result is either a folder followed by NUL-separated names or, for one chosen
    // file, a single full path.
    port.fileDialogs = {{true, std::string("D:\\in\0a.bmp\0b c.bmp\0", 21)},
                        {true, folder + "/one.qvx"},
                        {true, std::string("") + folder + '\0' + "x.qvx" + '\0'}};
    std::string result;
    ASSERT_TRUE(ChooseInputFiles(shell, kMultipleChoice | 2, &result, "Choose", 4242));
    // Names from a folder other than the current one get that folder and a backslash in front, and
    // each is quoted with a trailing space. The low bits of the choice, here 2, become the filter
    // index.
    EXPECT_EQ(result, "\"D:\\in\\a.bmp\" \"D:\\in\\b c.bmp\" ");
    EXPECT_EQ(port.fileRequests[0].flags, kOpenDialogFlags | kAllowMultiSelect);
    EXPECT_EQ(port.fileRequests[0].filterIndex, 2u);
    ASSERT_TRUE(ChooseInputFiles(shell, 1, &result, "Choose", 4242));
    EXPECT_EQ(result, folder + "/one.qvx");  // a native folder uses "/", so it stays whole
    ASSERT_TRUE(ChooseInputFiles(shell, kMultipleChoice | 1, &result, "Choose", 4242));
    // Names chosen in the current folder stay bare, and each of the three dialogs changes the
    // folder once.
    EXPECT_EQ(result, "\"x.qvx\" ");
    EXPECT_EQ(port.folderChanges.size(), 3u);
    // A folder that already ends in a backslash gets no second one.
    EXPECT_EQ(MultipleChoiceList("C:\\", std::string("a\0b\0", 5).c_str(), "D:\\"), "\"C:\\a\" \"C:\\b\" ");
}

TEST_F(LaunchTest, OutputChooserProposesANewName) {
    port.fileDialogs = {{true, "C:\\out\\New_clip.qvx"}};
    std::string name = "clip.qvx";
    ASSERT_TRUE(ChooseOutputFile(shell, &name, 0, "Choose the output Quarv filename...", 4242));
    EXPECT_EQ(name, "C:\\out\\New_clip.qvx");
    // Choice 0 selects the Quarv video filter and its qvx default extension, and the dialog starts
    // in the current folder.
    EXPECT_EQ(port.fileRequests[0].flags, kSaveDialogFlags);
    EXPECT_STREQ(port.fileRequests[0].defaultExtension, "qvx");
    EXPECT_EQ(port.fileRequestFilters[0], "Quarv Video files (*.qvx)|*.qvx|All files (*.*)|*.*|");
    EXPECT_EQ(port.folderChanges, std::vector<std::string>{folder});
}
