/*
 * Serves DialogControls from a real dialog: the context is the dialog's window handle, and each
 * entry point hands its id to the matching dialog-item call or combo-box message.
 */
#include "shell/port/win32/win32_controls.h"

#include <windows.h>

namespace {

HWND Dialog(void *context) { return static_cast<HWND>(context); }

// Text past 1023 characters is cut, since the buffer holds 1024 bytes with the terminator.
std::string GetText(void *c, int id) {
    char text[1024];
    GetDlgItemTextA(Dialog(c), id, text, sizeof text);
    return text;
}
void SetText(void *c, int id, const char *text) { SetDlgItemTextA(Dialog(c), id, text); }
// Only a full check counts; an indeterminate box reads as unchecked.
bool IsChecked(void *c, int id) { return IsDlgButtonChecked(Dialog(c), id) == BST_CHECKED; }
void SetChecked(void *c, int id, bool checked) { CheckDlgButton(Dialog(c), id, checked ? BST_CHECKED : BST_UNCHECKED); }
void Enable(void *c, int id, bool enabled) { EnableWindow(GetDlgItem(Dialog(c), id), enabled); }
bool IsEnabled(void *c, int id) { return IsWindowEnabled(GetDlgItem(Dialog(c), id)) != 0; }
void AddItem(void *c, int id, const char *text) {
    SendDlgItemMessageA(Dialog(c), id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}
// With no selection the combo answers CB_ERR, which is -1, matching the table's value for none.
int SelectedItem(void *c, int id) { return static_cast<int>(SendDlgItemMessageA(Dialog(c), id, CB_GETCURSEL, 0, 0)); }
void SelectItem(void *c, int id, int index) { SendDlgItemMessageA(Dialog(c), id, CB_SETCURSEL, index, 0); }
void Show(void *c, int id, bool shown) { ShowWindow(GetDlgItem(Dialog(c), id), shown ? SW_SHOW : SW_HIDE); }
bool IsShown(void *c, int id) { return IsWindowVisible(GetDlgItem(Dialog(c), id)) != 0; }
void SetDropDownWidth(void *c, int id, int percent) {
    HWND combo = GetDlgItem(Dialog(c), id);
    RECT box;
    if (!combo || !GetWindowRect(combo, &box)) return;
    // The width comes from the combo's on-screen rectangle: a 200-pixel combo at 150 percent gets
    // a 300-pixel list. A missing combo or rectangle leaves the list unchanged.
    WPARAM width = static_cast<WPARAM>((box.right - box.left) * percent / 100);
    SendMessageA(combo, CB_SETDROPPEDWIDTH, width, 0);
}

}  // namespace

DialogControls Win32DialogControls(void *window) {
    return {window,  GetText,      SetText,    IsChecked, SetChecked, Enable,          IsEnabled,
            AddItem, SelectedItem, SelectItem, Show,      IsShown,    SetDropDownWidth};
}
