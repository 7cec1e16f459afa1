// The list editor's entry edits: adding, removing, duplicating, moving, and
// the /S, /E and /L values of the selected entry.
#include <utility>

#include "shell/dialogs/list_editor.h"
#include "shell/launch/choosers.h"
#include "shell/launch/name_list.h"
#include "shell/launch/sequence.h"
#include "shell/util/file_names.h"
#include "shell/util/switches.h"
#include "shell/util/text.h"

namespace {

// Ties one switch letter to the edit box that shows that switch's value for the selected entry.
struct EntryValue {
    char letter;
    int edit;
};
// In the order the switches are written.
const EntryValue kEntryValues[] = {{'S', IDE_LIST_START}, {'E', IDE_LIST_END}, {'L', IDE_LIST_LOOPS}};

// True only when selected indexes an existing entry, so -1 and an index left past the end after a
// removal both count as no selection, and the edits below then return without doing anything.
bool HasSelection(const ListEditor &editor) {
    return editor.selected >= 0 && editor.selected < static_cast<int>(editor.entries.size());
}

// The text is cut to kListValueSize - 1 characters before it is trimmed, so leading blanks count
// toward that limit.
std::string EditValue(const DialogControls &controls, int id) {
    std::string value = controls.getText(controls.context, id);
    LimitLength(&value, kListValueSize - 1);
    Trim(&value);
    return value;
}

}  // namespace

// Each box gets the value of its switch from the entry's text. entry is a local copy, so
// GetSwitchStr can work on it without touching the stored entry. With no valid selection the text
// is empty and all three boxes are cleared.
void SelectEntry(ListEditor *editor, const DialogControls &controls, int index) {
    editor->selected = index;
    std::string entry = HasSelection(*editor) ? editor->entries[static_cast<size_t>(index)] : "";
    // While the boxes are being filled, RewriteSelectedEntry returns at once, so an entry is never
    // rebuilt from boxes that hold only part of the new values.
    ++editor->fillingEdits;
    for (const EntryValue &v : kEntryValues) {
        std::string value;
        GetSwitchStr(&entry, v.letter, &value, "");
        controls.setText(controls.context, v.edit, value.c_str());
    }
    --editor->fillingEdits;
}

// Takes /S, /E and /L out of the selected entry, trims it, then appends each non-empty box in S,
// E, L order. For example, boxes S "5", E empty and L "2" add " /S5 /L2".
void RewriteSelectedEntry(ListEditor *editor, const DialogControls &controls) {
    if (editor->fillingEdits > 0 || !HasSelection(*editor)) return;
    std::string &entry = editor->entries[static_cast<size_t>(editor->selected)];
    std::string ignored;
    for (const EntryValue &v : kEntryValues) GetSwitchStr(&entry, v.letter, &ignored, "");
    Trim(&entry);
    for (const EntryValue &v : kEntryValues) {
        std::string value = EditValue(controls, v.edit);
        if (!value.empty()) entry += Format(" /%c%s", v.letter, value.c_str());
    }
    editor->modified = true;
}

void AddFilesToList(const Shell &shell, ListEditor *editor, const DialogControls &controls, WindowId owner) {
    std::string chosen;
    if (!ChooseInputFiles(shell, kMultipleChoice | 1, &chosen, "Choose the files to add...", owner)) return;
    // Two names or fewer stay in the chooser's order; three or more are sorted.
    if (CountNames(chosen.c_str(), 3) >= 3) SortNameList(&chosen);
    bool wasEmpty = editor->entries.empty();
    std::string name;
    for (const char *p = chosen.c_str(); p;) {
        p = TakeNextName(p, &name);
        // An empty name ends the loop even when p is still set.
        if (name.empty()) break;
        AskSequence(shell, &name);
        // The chooser answers relative to CurrentFolder, the list relative to its
        // own folder; an entry must name the same file when it is written back.
        editor->entries.push_back(EntryFromLine(JoinFolder(shell.settings.currentFolder, name), editor->listFolder));
    }
    editor->modified = true;
    // Only a list that was empty gets its first entry selected; otherwise the existing selection
    // is kept.
    if (wasEmpty && !editor->entries.empty()) SelectEntry(editor, controls, 0);
}

// The index is kept, so the following entry moves under the selection. Removing the last entry
// selects the new last one, and removing the only entry leaves -1 with empty boxes. Example:
// entries 0 to 2 with 2 selected gives count 2 and selects 1.
void RemoveSelectedEntry(ListEditor *editor, const DialogControls &controls) {
    if (!HasSelection(*editor)) return;
    editor->entries.erase(editor->entries.begin() + editor->selected);
    int count = static_cast<int>(editor->entries.size());
    SelectEntry(editor, controls, editor->selected < count ? editor->selected : count - 1);
    editor->modified = true;
}

// The copy goes in before the selected entry, so the same index now holds the copy and the
// original moves one place down. The boxes need no refill because both entries hold the same text.
void DuplicateSelectedEntry(ListEditor *editor) {
    if (!HasSelection(*editor)) return;
    std::string copy = editor->entries[static_cast<size_t>(editor->selected)];
    editor->entries.insert(editor->entries.begin() + editor->selected, copy);
    editor->modified = true;
}

// Swaps the selected entry with the one step places away and lets the selection follow it. A move
// past either end, such as step -1 at index 0, changes nothing.
void MoveSelectedEntry(ListEditor *editor, int step) {
    if (!HasSelection(*editor)) return;
    int other = editor->selected + step;
    if (other < 0 || other >= static_cast<int>(editor->entries.size())) return;
    std::swap(editor->entries[static_cast<size_t>(editor->selected)], editor->entries[static_cast<size_t>(other)]);
    editor->selected = other;
    editor->modified = true;
}
