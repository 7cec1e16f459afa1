/*
 * Tests the list file editor without showing its dialog: an installed runner copies the editor it
 * would have shown into g_shown. Commands go through HandleListEditorCommand with in-memory
 * controls, so a test can set fields of a ListEditor, press buttons and read the edits back.
 * Entries lying directly in listFolder are held relative to it, and they are written back as full
 * lines with CRLF ends. The modified flag decides whether closing asks to save.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shell/dialogs/dialog_entries.h"
#include "shell/dialogs/list_editor.h"
#include "shell/launch/choosers.h"
#include "shell/main/tool_panel.h"
#include "shell/port/memory_controls.h"
#include "shell/util/text.h"
#include "tests/shell/shell_fixture.h"

namespace {

// What the dialog was opened with, as the installed runner saw it.
ListEditor g_shown;
// Counts runner calls, so a test can tell the dialog was opened even when nothing was loaded.
int g_showings = 0;

void RecordShowing(Shell *, ListEditor *editor) {
    g_shown = *editor;
    ++g_showings;
}

class ListEditorTest : public ShellTest {
protected:
    // Resetting the globals and installing the runner before each test keeps one test's showing
    // out of the next; TearDown removes the runner again.
    void SetUp() override {
        ShellTest::SetUp();
        g_shown = ListEditor();
        g_showings = 0;
        SetListEditorRunner(RecordShowing);
    }
    void TearDown() override {
        SetListEditorRunner(nullptr);
        ShellTest::TearDown();
    }
    std::string ReadFile(const std::string &name) {
        FILE *f = fopen(PathOf(name).c_str(), "rb");
        // A file that cannot be opened reads as "(missing)", so a test can check that a list was
        // never written.
        if (!f) return "(missing)";
        std::string bytes;
        char buffer[256];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
        fclose(f);
        return bytes;
    }
    // The list folder as the editor makes it from the temporary CurrentFolder.
    std::string Folder() const { return folder + "\\"; }
    // A command as the dialog hands it on; true when the editor closes.
    bool Command(ListEditor *editor, int id, int notification = kButtonClicked) {
        // Every command goes to the same editor window id, which the save question and Save As use
        // as their owner.
        return HandleListEditorCommand(&shell, editor, controls, kEditorWindow, id, notification);
    }
    // The user types into a value edit.
    void Type(ListEditor *editor, int id, const char *text) {
        form.controls[id].text = text;
        // The text is stored before the change notification, so the handler finds the new value
        // when it is notified.
        Command(editor, id, kEditChanged);
    }
    std::string Shown(int id) { return form.controls[id].text; }

    static constexpr WindowId kEditorWindow = 777;
    MemoryDialog form;
    DialogControls controls = MemoryDialogControls(&form);
};

ListEditor EditorWith(std::vector<std::string> entries) {
    ListEditor editor;
    editor.listFolder = "C:\\work\\";
    editor.entries = entries;
    editor.selected = 0;
    return editor;
}

}  // namespace

TEST_F(ListEditorTest, ValuesOfTheSelectedEntryAreShownAndRewritten) {
    ListEditor editor = EditorWith({"clip.avi /S10 /E200 /L3", "song.wav"});
    InitialiseListEditor(&editor, controls);
    EXPECT_EQ(Shown(IDE_LIST_START), "10");
    EXPECT_EQ(Shown(IDE_LIST_END), "200");
    EXPECT_EQ(Shown(IDE_LIST_LOOPS), "3");
    EXPECT_FALSE(editor.modified) << "filling the edits rewrites nothing";

    Type(&editor, IDE_LIST_LOOPS, "");
    // Clearing the loops edit removes only the /L switch.
    EXPECT_EQ(editor.entries[0], "clip.avi /S10 /E200");
    EXPECT_TRUE(editor.modified);
    EXPECT_EQ(editor.selected, 0);

    // Values are trimmed, cut to 31 characters and written in the order S, E, L.
    SelectEntry(&editor, controls, 1);
    EXPECT_EQ(Shown(IDE_LIST_START), "");
    // Loops is typed before start, yet the rebuilt entry puts /S first.
    Type(&editor, IDE_LIST_LOOPS, " 2 ");
    Type(&editor, IDE_LIST_START, std::string(40, '9').c_str());
    EXPECT_EQ(editor.entries[1], "song.wav /S" + std::string(31, '9') + " /L2");
    EXPECT_EQ(editor.entries[0], "clip.avi /S10 /E200");
}

TEST_F(ListEditorTest, EntriesAreShownRelativeToTheListFolderAndWrittenWhole) {
    struct Case {
        const char *line, *entry;
    } cases[] = {
        {"C:\\work\\x.bmp", "x.bmp"},
        {"c:\\WORK\\clip.avi /S10 /E200 /L3", "clip.avi /S10 /E200 /L3"},
        {"C:\\work\\frame00??.bmp*1-12", "frame00??.bmp*1-12"},
        {"D:\\other\\y.bmp /L2", "D:\\other\\y.bmp /L2"},
        {"C:\\work\\sub\\z.bmp", "C:\\work\\sub\\z.bmp"},
    };
    for (const Case &c : cases) EXPECT_EQ(EntryFromLine(c.line, "C:\\work\\"), c.entry) << c.line;
    EXPECT_EQ(LineFromEntry("x.bmp", "C:\\work\\"), "C:\\work\\x.bmp");
    EXPECT_EQ(LineFromEntry("D:\\other\\y.bmp /L2", "C:\\work\\"), "D:\\other\\y.bmp /L2");
    // A time typed as a value keeps a bare name relative to the list.
    EXPECT_EQ(LineFromEntry("clip.avi /S0:10", "C:\\work\\"), "C:\\work\\clip.avi /S0:10");
    // An empty entry gives an empty line, not the bare folder.
    EXPECT_EQ(LineFromEntry("", "C:\\work\\"), "");
}

TEST_F(ListEditorTest, ListFileLoadsEditsAndSavesItsBytes) {
    std::string f = Folder();
    // The list mixes CRLF and bare LF ends and has one entry on another drive; each line still
    // becomes one entry.
    MakeFile("movies.LIST", f + "clip.avi /S10 /E200 /L3\r\nD:\\other\\y.bmp\r\n" + f + "x.bmp\n");
    OpenListEditor(&shell, "\"movies.LIST\"");
    ASSERT_EQ(g_showings, 1);
    ListEditor editor = g_shown;
    EXPECT_EQ(editor.listName, f + "movies.LIST");
    EXPECT_EQ(editor.listFolder, f);
    EXPECT_EQ(editor.entries, (std::vector<std::string>{"clip.avi /S10 /E200 /L3", "D:\\other\\y.bmp", "x.bmp"}));
    EXPECT_FALSE(editor.modified);
    EXPECT_EQ(ListEditorWindowText(editor), "List file editor - " + f + "movies.LIST");

    InitialiseListEditor(&editor, controls);
    Type(&editor, IDE_LIST_LOOPS, "");
    // Removing the loops, moving clip.avi below y.bmp and duplicating it make three changes before
    // the close.
    Command(&editor, IDB_LIST_MOVE_DOWN);
    Command(&editor, IDB_LIST_DUPLICATE);
    port.boxAnswers = {ANSWER_YES};
    EXPECT_TRUE(Command(&editor, IDB_LIST_CLOSE));
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, "You have changed this list file, would you like to save it?");
    EXPECT_EQ(port.boxes[0].caption, "Save?");
    EXPECT_EQ(port.boxes[0].style, unsigned(BOX_YES_NO_CANCEL | BOX_ICON_QUESTION));
    EXPECT_EQ(port.boxes[0].owner, kEditorWindow);
    // On Yes every line is saved with CRLF, relative entries get their folder back, and modified
    // is cleared.
    EXPECT_EQ(ReadFile("movies.LIST"),
              "D:\\other\\y.bmp\r\n" + f + "clip.avi /S10 /E200\r\n" + f + "clip.avi /S10 /E200\r\n" + f + "x.bmp\r\n");
    EXPECT_FALSE(editor.modified);
}

TEST_F(ListEditorTest, NumberedSelectionAsksOnceForTheSequence) {
    std::string selection;
    // Highlighted out of order: three names or more are sorted first.
    for (int n : {3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}) selection += Format("\"frame%04i.bmp\" ", n);
    for (int n = 1; n <= 12; ++n) MakeFile(Format("frame%04i.bmp", n));
    std::vector<std::string> twelve;
    for (int n = 1; n <= 12; ++n) twelve.push_back(Format("frame%04i.bmp", n));

    struct Case {
        int answer;
        std::vector<std::string> entries;
    } cases[] = {
        // The list search turns the whole run of digits into placeholders; the
        // pattern names frame0001.bmp to frame0012.bmp all the same.
        {ANSWER_YES, {"frame????.bmp*1-12"}},
        {ANSWER_NO, twelve},
    };
    // Yes puts one pattern entry in the list and No keeps the twelve names in sorted order. Either
    // way the list is untitled, marked modified and set to the current folder.
    for (const Case &c : cases) {
        port.boxes.clear();
        port.boxAnswers = {c.answer};
        port.selection = selection;
        HandleToolPanelCommand(&shell, IDB_LIST_FILES);
        EXPECT_EQ(port.boxes.size(), 1u);
        EXPECT_EQ(port.boxes[0].caption, "Treat as sequence?");
        EXPECT_EQ(g_shown.entries, c.entries);
        EXPECT_TRUE(g_shown.modified);
        EXPECT_EQ(g_shown.listName, "");
        EXPECT_EQ(g_shown.listFolder, Folder());
        EXPECT_EQ(ListEditorWindowText(g_shown), "List file editor - Untitled.lst");
    }
}

TEST_F(ListEditorTest, NothingToLoadGivesAnEmptyUntitledList) {
    MakeFile("a.lst", Folder() + "x.bmp\r\n");
    OpenListEditor(&shell, "a.lst");
    EXPECT_EQ(g_shown.entries.size(), 1u);
    // A blank selection, a whitespace one and a file that does not exist each give an empty,
    // untitled, unmodified list. The dialog is still shown each time, hence four showings.
    for (const char *source : {"", "   ", "missing.lst"}) {
        OpenListEditor(&shell, source);
        EXPECT_TRUE(g_shown.entries.empty()) << source;
        EXPECT_EQ(g_shown.listName, "") << source;
        EXPECT_FALSE(g_shown.modified) << source;
        EXPECT_EQ(ListEditorWindowText(g_shown), "List file editor - Untitled.lst");
    }
    EXPECT_EQ(g_showings, 4);
    ListEditor editor = g_shown;
    InitialiseListEditor(&editor, controls);
    // With no entries nothing is selected (-1), so typing a value and pressing every button leave
    // the list empty and unmodified.
    EXPECT_EQ(editor.selected, -1);
    Type(&editor, IDE_LIST_START, "5");
    for (int id : {IDB_LIST_REMOVE, IDB_LIST_DUPLICATE, IDB_LIST_MOVE_UP, IDB_LIST_MOVE_DOWN}) Command(&editor, id);
    EXPECT_TRUE(editor.entries.empty());
    EXPECT_FALSE(editor.modified);
}

TEST_F(ListEditorTest, RemoveDuplicateAndMoveKeepTheSelectionOnTheirEntry) {
    ListEditor editor = EditorWith({"a.bmp", "b.bmp /S4", "c.bmp"});
    InitialiseListEditor(&editor, controls);
    Command(&editor, IDB_LIST_MOVE_UP);
    editor.selected = 2;
    Command(&editor, IDB_LIST_MOVE_DOWN);
    EXPECT_FALSE(editor.modified) << "the first entry up and the last down do nothing";
    EXPECT_EQ(editor.entries, (std::vector<std::string>{"a.bmp", "b.bmp /S4", "c.bmp"}));

    // Moving up from 2 swaps that entry with entry 1, and the selection follows it to 1.
    Command(&editor, IDB_LIST_MOVE_UP);
    EXPECT_EQ(editor.entries, (std::vector<std::string>{"a.bmp", "c.bmp", "b.bmp /S4"}));
    EXPECT_EQ(editor.selected, 1);
    EXPECT_TRUE(editor.modified);

    editor.selected = 2;
    // Duplicating inserts the copy right after the selected entry and leaves the selection on the
    // original.
    Command(&editor, IDB_LIST_DUPLICATE);
    EXPECT_EQ(editor.entries, (std::vector<std::string>{"a.bmp", "c.bmp", "b.bmp /S4", "b.bmp /S4"}));
    EXPECT_EQ(editor.selected, 2);

    // Removing selects the entry now at that position, or the last one.
    SelectEntry(&editor, controls, 0);
    Command(&editor, IDB_LIST_REMOVE);
    EXPECT_EQ(editor.selected, 0);
    EXPECT_EQ(editor.entries[0], "c.bmp");
    SelectEntry(&editor, controls, 2);
    // With c.bmp, b.bmp /S4 and b.bmp /S4 left, removing the last one selects the new last, index
    // 1, and its start value 4 fills the edit.
    Command(&editor, IDB_LIST_REMOVE);
    EXPECT_EQ(editor.selected, 1);
    EXPECT_EQ(Shown(IDE_LIST_START), "4");
}

TEST_F(ListEditorTest, AddedFilesAreOfferedAsSequencesAndNameTheirFiles) {
    for (int n = 1; n <= 3; ++n) MakeFile(Format("shot%i.bmp", n));
    ListEditor editor;
    editor.listFolder = "C:\\lists\\";  // another folder than CurrentFolder
    // The dialog returns the current folder with shot2.bmp and song.wav. Because shot1 and shot3
    // exist beside shot2, Yes replaces it with a pattern covering 1 to 3.
    port.fileDialogs = {{true, folder + std::string("\0shot2.bmp\0song.wav\0", 20)}};
    port.boxAnswers = {ANSWER_YES};
    Command(&editor, IDB_LIST_ADD);
    ASSERT_EQ(port.fileRequests.size(), 1u);
    EXPECT_EQ(port.fileRequestTitles[0], "Choose the files to add...");
    EXPECT_EQ(port.fileRequests[0].filterIndex, 1u);
    EXPECT_EQ(port.fileRequests[0].flags, kOpenDialogFlags | kAllowMultiSelect);
    // The list folder is a different one, so both added entries keep their full paths.
    EXPECT_EQ(editor.entries, (std::vector<std::string>{Folder() + "shot?.bmp*1-3", Folder() + "song.wav"}));
    EXPECT_EQ(editor.selected, 0);
    EXPECT_TRUE(editor.modified);

    // Added to a list in CurrentFolder they stay bare names.
    ListEditor here;
    here.listFolder = Folder();
    port.fileDialogs = {{true, Folder() + "song.wav"}};
    Command(&here, IDB_LIST_ADD);
    EXPECT_EQ(here.entries, std::vector<std::string>{"song.wav"});
    Command(&here, IDB_LIST_ADD);  // cancelled
    EXPECT_EQ(here.entries.size(), 1u);
}

TEST_F(ListEditorTest, ClosingAsksToSaveAModifiedList) {
    // Not modified: closes without a question.
    ListEditor clean = EditorWith({"a.bmp"});
    EXPECT_TRUE(Command(&clean, IDB_LIST_CLOSE));
    EXPECT_TRUE(port.boxes.empty());

    // No closes without saving, Cancel keeps the editor; the close box asks too.
    ListEditor editor = EditorWith({"a.bmp"});
    editor.listFolder = Folder();
    editor.listName = PathOf("kept.lst");
    editor.modified = true;
    port.boxAnswers = {ANSWER_CANCEL, ANSWER_NO};
    // Cancel keeps the editor open. The next call uses id 2, the window's close, which also asks,
    // and No closes without writing the file.
    EXPECT_FALSE(Command(&editor, IDB_LIST_CLOSE));
    EXPECT_TRUE(Command(&editor, 2));
    EXPECT_EQ(ReadFile("kept.lst"), "(missing)");

    // Yes on an untitled list goes through Save As; cancelling it keeps the editor.
    ListEditor untitled = EditorWith({"a.bmp"});
    untitled.listFolder = Folder();
    untitled.modified = true;
    port.boxAnswers = {ANSWER_YES, ANSWER_YES};
    port.fileDialogs = {{false, ""}, {true, PathOf("new.lst")}};
    // The first Save As dialog is cancelled, so the Yes answer leads nowhere and the editor stays
    // open; the second close saves to new.lst.
    EXPECT_FALSE(Command(&untitled, IDB_LIST_CLOSE));
    EXPECT_TRUE(Command(&untitled, IDB_LIST_CLOSE));
    EXPECT_EQ(port.fileRequestTitles[1], "Choose the output list filename...");
    EXPECT_EQ(port.fileRequests[1].owner, kEditorWindow);
    // The saved list holds the full path of the relative entry with CRLF, and the editor takes
    // new.lst as its name and title.
    EXPECT_EQ(ReadFile("new.lst"), Folder() + "a.bmp\r\n");
    EXPECT_EQ(untitled.listName, PathOf("new.lst"));
    EXPECT_EQ(ListEditorWindowText(untitled), "List file editor - " + PathOf("new.lst"));
}

TEST_F(ListEditorTest, SaveAsProposesTheListNameOrUntitled) {
    ListEditor editor;
    struct Case {
        const char *currentFolder, *proposal;
    } cases[] = {{"C:\\clips", "C:\\clips\\untitled"}, {"C:\\", "C:\\untitled"}, {"D:", "D:untitled"}};
    // A backslash is added to the current folder unless it already ends in one or is a bare drive
    // such as D:, and "untitled" follows directly.
    for (const Case &c : cases) {
        shell.settings.currentFolder = c.currentFolder;
        EXPECT_EQ(ProposedListName(shell, editor), c.proposal);
    }
    editor.listName = "C:\\work\\a.lst";
    // A list that has a name proposes that name unchanged.
    EXPECT_EQ(ProposedListName(shell, editor), "C:\\work\\a.lst");
}

TEST_F(ListEditorTest, AListThatCannotBeWrittenIsReportedAndKeptOpen) {
    ListEditor editor = EditorWith({"a.bmp"});
    editor.listName = PathOf("no such folder/a.lst");
    editor.modified = true;
    port.boxAnswers = {ANSWER_YES};
    // Yes tries to write into a folder that does not exist. The write fails, a second box reports
    // the quoted path, and the editor stays open with the list still modified.
    EXPECT_FALSE(Command(&editor, IDB_LIST_CLOSE));
    ASSERT_EQ(port.boxes.size(), 2u);
    EXPECT_EQ(port.boxes[1].caption, "Notice...");
    EXPECT_EQ(port.boxes[1].style, unsigned(BOX_ICON_ERROR));
    EXPECT_EQ(port.boxes[1].text, "The list file \"" + editor.listName + "\" could not be written.");
    EXPECT_TRUE(editor.modified);
}

TEST_F(ListEditorTest, HelpButtonOpensTheListEditorPage) {
    ListEditor editor;
    Command(&editor, IDB_LIST_HELP);
    ASSERT_EQ(port.shellOpens.size(), 1u);
    // Only the page part of the address is checked, not the site base.
    EXPECT_NE(port.shellOpens[0].file.find("/quarvhmal.htm#START"), std::string::npos);
}

TEST(ListEditorNames, SortedByFoldedNamesAndQuoted) {
    std::string list = "\"b.bmp\" \"C.bmp\" \"a b.bmp\" \"A.bmp\"";
    SortNameList(&list);
    // Names are compared case-folded, so "a b.bmp" comes before "A.bmp" because a space sorts
    // before '.'. Each name in the result is quoted and followed by a space.
    EXPECT_EQ(list, "\"a b.bmp\" \"A.bmp\" \"b.bmp\" \"C.bmp\" ");
}
