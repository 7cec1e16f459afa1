// The "LISTFILE" dialog on Windows: hands its notifications to the editor's
// handlers and mirrors the editor's entries, selection and name on screen.
#include <windows.h>

#include <vector>

#include "shell/dialogs/list_editor.h"
#include "shell/port/win32/win32_controls.h"

namespace {

// Lives on the stack of RunListEditorWindow for as long as the dialog runs. Its address travels as
// the dialog parameter and is kept in DWLP_USER.
struct ListEditorWindow {
    Shell *shell;
    ListEditor *editor;
};

WindowId IdOf(HWND window) { return reinterpret_cast<WindowId>(window); }

// LB_GETTEXTLEN returns a negative LB_ERR for an index that is not in the list, which gives an
// empty text; the buffer has one more byte for the terminator.
std::string ListItemText(HWND list, int index) {
    LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return "";
    std::vector<char> text(static_cast<size_t>(length) + 1);
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}

// Changes only the items that differ, so that editing a value does not make
// the whole list flicker.
void ShowEntries(HWND dialog, const ListEditor &editor) {
    HWND list = GetDlgItem(dialog, IDL_LIST_CONTENTS);
    int shown = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    int count = static_cast<int>(editor.entries.size());
    for (int i = 0; i < count; ++i) {
        const std::string &entry = editor.entries[static_cast<size_t>(i)];
        LPARAM text = reinterpret_cast<LPARAM>(entry.c_str());
        // Entries past the shown items are appended, and a shown item whose text differs is
        // replaced in place.
        if (i >= shown) {
            SendMessageA(list, LB_ADDSTRING, 0, text);
        } else if (ListItemText(list, i) != entry) {
            SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
            SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(i), text);
        }
    }
    // Items left over are removed from the end: with 5 shown and 3 entries, index 4 goes, then
    // index 3.
    for (; shown > count; --shown) SendMessageA(list, LB_DELETESTRING, static_cast<WPARAM>(shown - 1), 0);
    // Set after the items are in order, so the index points into the final list.
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(editor.selected), 0);
    std::string title = ListEditorWindowText(editor);
    char current[512] = {};
    // The title is set again only when it has changed.
    GetWindowTextA(dialog, current, sizeof current);
    if (title != current) SetWindowTextA(dialog, title.c_str());
}

// With no owner, or when a rectangle can't be read, the dialog keeps the place the template gives
// it.
void CentreOver(HWND dialog, HWND owner) {
    RECT own, over;
    if (!owner || !GetWindowRect(dialog, &own) || !GetWindowRect(owner, &over)) return;
    int x = over.left + ((over.right - over.left) - (own.right - own.left)) / 2;
    int y = over.top + ((over.bottom - over.top) - (own.bottom - own.top)) / 2;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The pointer is stored first so that the messages that follow find the window. Each value box is
// limited to kListValueSize - 1 characters, which leaves room for the terminator.
void OnInit(HWND dialog, ListEditorWindow *window) {
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(window));
    CentreOver(dialog, GetWindow(dialog, GW_OWNER));
    for (int id : {IDE_LIST_START, IDE_LIST_END, IDE_LIST_LOOPS}) {
        SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, kListValueSize - 1, 0);
    }
    InitialiseListEditor(window->editor, Win32DialogControls(dialog));
    ShowEntries(dialog, *window->editor);
}

// A change of selection in the list goes to SelectEntry and returns without redrawing the entries.
// Other commands go to the editor; when it answers true the dialog ends with the command's id as
// its result, and otherwise the list and title are brought in line with the editor.
void OnCommand(HWND dialog, ListEditorWindow *window, int id, int notification) {
    DialogControls controls = Win32DialogControls(dialog);
    if (id == IDL_LIST_CONTENTS) {
        if (notification != kListSelectionChanged) return;
        int index = static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0));
        SelectEntry(window->editor, controls, index);
        return;
    }
    if (HandleListEditorCommand(window->shell, window->editor, controls, IdOf(dialog), id, notification)) {
        EndDialog(dialog, id);
        return;
    }
    ShowEntries(dialog, *window->editor);
}

INT_PTR CALLBACK ListEditorProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that come before WM_INITDIALOG find no pointer here, which is why the handlers
    // below check window before using it.
    ListEditorWindow *window = reinterpret_cast<ListEditorWindow *>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: OnInit(dialog, reinterpret_cast<ListEditorWindow *>(lParam)); return TRUE;
    case WM_COMMAND:
        if (window) OnCommand(dialog, window, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        // The close box asks to save like "&Close" does.
        if (window) OnCommand(dialog, window, IDCANCEL, kButtonClicked);
        return TRUE;
    default: return FALSE;
    }
}

// Runs the dialog modally, owned by the main dialog, and calls RestoreCurrentFolder once it has
// closed.
void RunListEditorWindow(Shell *shell, ListEditor *editor) {
    ListEditorWindow window = {shell, editor};
    DialogBoxParamA(GetModuleHandleA(nullptr), "LISTFILE", reinterpret_cast<HWND>(shell->mainDialog),
                    ListEditorProcedure, reinterpret_cast<LPARAM>(&window));
    RestoreCurrentFolder(*shell);
}

// The program's own dialog replaces the editor's default of showing nothing.
struct RunnerInstallation {
    // The constructor of the static object registers the runner during static initialisation,
    // before main code runs.
    RunnerInstallation() { SetListEditorRunner(RunListEditorWindow); }
} g_installation;

}  // namespace
