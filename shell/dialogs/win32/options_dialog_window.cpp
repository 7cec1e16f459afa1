// The one dialog procedure of the options dialogs: it keeps the dialog's
// session at WM_INITDIALOG and hands every button click to the dialog's
// table of handlers.
#include <windows.h>

#include "shell/dialogs/dialog_host.h"
#include "shell/port/win32/win32_controls.h"

namespace {

struct Session {
    HWND dialog;
    const DialogProcedureTable *table;
    void *record;
    DialogWindow window;
};

// The menus' item ids start at 1, as TrackPopupMenu returns 0 when dismissed.
constexpr int kMenuOffset = 16;  // pixels right of and above the anchor's corner

HWND DialogOf(void *context) { return static_cast<Session *>(context)->dialog; }

void SetTitle(void *context, const char *text) { SetWindowTextA(DialogOf(context), text); }

int PopupMenu(void *context, int anchorId, const char *const *items, int count, int checkedItem) {
    HWND dialog = DialogOf(context);
    RECT anchor;
    GetWindowRect(GetDlgItem(dialog, anchorId), &anchor);
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < count; ++i) {
        AppendMenuA(menu, MF_STRING | (i == checkedItem ? MF_CHECKED : 0), static_cast<UINT_PTR>(i + 1), items[i]);
    }
    int chosen =
        static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN,
                                        anchor.left + kMenuOffset, anchor.top - kMenuOffset, 0, dialog, nullptr));
    DestroyMenu(menu);
    return chosen;
}

void End(void *context, int result) { EndDialog(DialogOf(context), result); }

void CentreOver(HWND dialog, HWND owner) {
    RECT box, frame;
    if (!owner || !GetWindowRect(owner, &frame) || !GetWindowRect(dialog, &box)) return;
    int width = box.right - box.left, height = box.bottom - box.top;
    int left = frame.left + ((frame.right - frame.left) - width) / 2;
    int top = frame.top + ((frame.bottom - frame.top) - height) / 2;
    // Keep the title bar on the screen when the owner sits near an edge.
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool IsComboBox(HWND control) {
    char name[16] = {};
    return control && GetClassNameA(control, name, sizeof name) && lstrcmpiA(name, "ComboBox") == 0;
}

INT_PTR CALLBACK OptionsDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        Session *session = reinterpret_cast<Session *>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        session->dialog = dialog;
        session->window = {
            session, reinterpret_cast<WindowId>(dialog), Win32DialogControls(dialog), SetTitle, PopupMenu, End};
        CentreOver(dialog, GetWindow(dialog, GW_OWNER));
        session->table->init(session->record, &session->window);
        return TRUE;
    }
    Session *session = reinterpret_cast<Session *>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (!session || message != WM_COMMAND) return FALSE;
    // Clicks, and the choice of a combo's item (the player's full-screen
    // mode enables its colour depth).
    bool choice = HIWORD(wParam) == CBN_SELCHANGE && IsComboBox(GetDlgItem(dialog, LOWORD(wParam)));
    if (HIWORD(wParam) != BN_CLICKED && !choice) return FALSE;
    return DispatchDialogCommand(*session->table, session->record, &session->window, LOWORD(wParam)) ? TRUE : FALSE;
}

int RunWin32Dialog(WindowId owner, const DialogProcedureTable *table, void *record) {
    Session session = {nullptr, table, record, {}};
    INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), table->templateName, reinterpret_cast<HWND>(owner),
                                     OptionsDialogProcedure, reinterpret_cast<LPARAM>(&session));
    return result > 0 ? static_cast<int>(result) : 0;
}

// The program installs its runner before WinMain; the runner pointer itself
// is constant-initialised, so the order of initialisation does not matter.
const bool g_installed = (SetModalDialogRunner(RunWin32Dialog), true);

}  // namespace
