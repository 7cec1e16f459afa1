// The list editor as a dialog: opening, the commands of its buttons and edits,
// and the save question on closing.
#include "shell/dialogs/dialog_entries.h"
#include "shell/dialogs/list_editor.h"
#include "shell/main/help_pages.h"

namespace {

// Stays null until a runner is installed, and while it is null, opening only loads the list.
ListEditorRunner g_runner = nullptr;

}  // namespace

void SetListEditorRunner(ListEditorRunner runner) { g_runner = runner; }

// The list is loaded before the runner shows it, so the dialog opens on the loaded entries.
void OpenListEditor(Shell *shell, const std::string &names) {
    ListEditor editor;
    LoadListSource(*shell, &editor, names);
    if (g_runner) g_runner(shell, &editor);
}

void OpenListEditorFromSelection(Shell *shell) { OpenListEditor(shell, shell->selection); }

// Selects the first entry, or -1 for an empty list, so the value edits match the selection.
void InitialiseListEditor(ListEditor *editor, const DialogControls &controls) {
    SelectEntry(editor, controls, editor->entries.empty() ? -1 : 0);
}

// Yes saves, using Save As when the list has no name. No closes without saving. Cancel, or any
// other answer, keeps the editor open, and a failed save also keeps it open.
bool MayCloseListEditor(const Shell &shell, ListEditor *editor, WindowId owner) {
    if (!editor->modified) return true;
    int answer =
        shell.port.messageBox(shell.port.context, owner, "You have changed this list file, would you like to save it?",
                              "Save?", BOX_YES_NO_CANCEL | BOX_ICON_QUESTION);
    if (answer == ANSWER_NO) return true;
    if (answer != ANSWER_YES) return false;
    if (editor->listName.empty()) return SaveListAs(shell, editor, owner);
    return SaveList(shell, editor, owner);
}

bool HandleListEditorCommand(Shell *shell, ListEditor *editor, const DialogControls &controls, WindowId window, int id,
                             int notification) {
    // The value edits act only on change notifications. The fillingEdits counter keeps the
    // editor's own filling of the edits from rewriting the entry.
    if (id == IDE_LIST_START || id == IDE_LIST_END || id == IDE_LIST_LOOPS) {
        if (notification == kEditChanged) RewriteSelectedEntry(editor, controls);
        return false;
    }
    // Buttons act only on a click.
    if (notification != kButtonClicked) return false;
    switch (id) {
    case IDB_LIST_CLOSE:
    case 2:  // the close box and Esc
        // This is the only path that can return true and close the editor.
        return MayCloseListEditor(*shell, editor, window);
    case IDB_LIST_SAVE_AS: SaveListAs(*shell, editor, window); break;
    case IDB_LIST_HELP: ShowHelpPage(shell, kHelpListEditor); break;
    case IDB_LIST_ADD: AddFilesToList(*shell, editor, controls, window); break;
    case IDB_LIST_REMOVE: RemoveSelectedEntry(editor, controls); break;
    case IDB_LIST_DUPLICATE: DuplicateSelectedEntry(editor); break;
    case IDB_LIST_MOVE_UP: MoveSelectedEntry(editor, -1); break;
    case IDB_LIST_MOVE_DOWN: MoveSelectedEntry(editor, +1); break;
    default: break;
    }
    return false;
}
