#pragma once
// The list-file editor "LISTFILE". A list file names several clips (videos,
// sounds, pictures or sequence patterns) so that the outside tools treat them
// as one input: one entry per line ended by CR LF, each entry a full path
// optionally followed by " /S" (start), " /E" (end) and " /L" (loop count)
// with their values.
//
// The editor's state and handlers are free of window code: they work on the
// record below and on the value edits through DialogControls. The Win32 dialog
// mirrors `entries` and `selected` into its list box and shows the window text.
#include <string>
#include <vector>

#include "shell/dialogs/list_editor_ids.h"
#include "shell/main/shell_state.h"
#include "shell/port/dialog_controls.h"

// A line of a list file is read with at most 255 characters.
constexpr int kListLineSize = 256;
// A value edit is read with at most 31 characters.
constexpr int kListValueSize = 32;

// Notification codes of the editor's controls, as the system sends them.
constexpr int kButtonClicked = 0;         // BN_CLICKED
constexpr int kListSelectionChanged = 1;  // LBN_SELCHANGE
constexpr int kEditChanged = 0x300;       // EN_CHANGE

struct ListEditor {
    std::string listName;    // the file being edited; empty for an untitled list
    std::string listFolder;  // ends with "\"; entries are shown relative to it
    bool modified = false;
    std::vector<std::string> entries;  // in file order
    int selected = -1;                 // -1 while nothing is selected
    // Raised while the editor fills the value edits itself, so that their
    // change notifications do not rewrite the entry they came from.
    int fillingEdits = 0;
};

// Names compared by ASCII folding, each re-written as "\"name\" ".
void SortNameList(std::string *list);
// A list file's line as the editor shows it, and an entry as the file holds it.
std::string EntryFromLine(const std::string &line, const std::string &listFolder);
std::string LineFromEntry(const std::string &entry, const std::string &listFolder);

// A NameList whose first name is a list file loads that file; any other names
// become a new untitled list, numbered runs offered as sequences.
void LoadListSource(const Shell &shell, ListEditor *editor, const std::string &source);
std::string ListEditorWindowText(const ListEditor &editor);

// The name Save As proposes: the list's own, or "untitled" in CurrentFolder.
std::string ProposedListName(const Shell &shell, const ListEditor &editor);
// Writes the list to its name. A file that cannot be written is reported (the
// message box is owned by owner) and the list stays modified; false then.
bool SaveList(const Shell &shell, ListEditor *editor, WindowId owner);
// Chooses a name first; false when the user cancels or the file cannot be written.
bool SaveListAs(const Shell &shell, ListEditor *editor, WindowId owner);

void AddFilesToList(const Shell &shell, ListEditor *editor, const DialogControls &controls, WindowId owner);
void RemoveSelectedEntry(ListEditor *editor, const DialogControls &controls);
void DuplicateSelectedEntry(ListEditor *editor);
// step -1 moves the selected entry up, +1 down; nothing at either end.
void MoveSelectedEntry(ListEditor *editor, int step);
// Selects the entry and shows its /S, /E and /L values in the edits.
void SelectEntry(ListEditor *editor, const DialogControls &controls, int index);
// Rewrites the selected entry's switches from the edits.
void RewriteSelectedEntry(ListEditor *editor, const DialogControls &controls);

// The dialog's first showing: the first entry selected and its values shown.
void InitialiseListEditor(ListEditor *editor, const DialogControls &controls);
// Asks to save a modified list; false keeps the editor open.
bool MayCloseListEditor(const Shell &shell, ListEditor *editor, WindowId owner);
// A command of the dialog (buttons and value edits; the list box's selection
// goes through SelectEntry). True when the editor closes.
bool HandleListEditorCommand(Shell *shell, ListEditor *editor, const DialogControls &controls, WindowId window, int id,
                             int notification);

// Shows the editor modally over the main dialog. The Win32 program installs
// the real dialog; until then (and in tests that install none) opening only
// loads the list.
using ListEditorRunner = void (*)(Shell *shell, ListEditor *editor);
void SetListEditorRunner(ListEditorRunner runner);
