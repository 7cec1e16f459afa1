#pragma once
// Working another process's windows the way a user would: finding a control
// at any depth, naming a file in a file dialog or the shell's file-name box,
// pressing buttons, and printing a window's place for the screenshot.
#include <windows.h>

#include <cstdio>

namespace driver_controls {

// The file-name box of the Explorer-style file dialogs (a combo box) and of
// the older ones (an edit box); the shell's main dialog has one of the two.
constexpr int kFileNameEdit = 0x480;
constexpr int kFileNameCombo = 0x47C;

struct ChildSearch {
    int id;
    HWND found;
};

inline BOOL CALLBACK FindChild(HWND child, LPARAM lParam) {
    ChildSearch *search = reinterpret_cast<ChildSearch *>(lParam);
    if (GetDlgCtrlID(child) != search->id) return TRUE;
    search->found = child;
    return FALSE;
}

inline HWND DescendantById(HWND parent, int id) {
    ChildSearch search = {id, nullptr};
    EnumChildWindows(parent, FindChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline void SetFileNameBox(HWND dialog, const char *name) {
    HWND box = GetDlgItem(dialog, kFileNameCombo);
    if (!box) box = GetDlgItem(dialog, kFileNameEdit);
    SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name));
}

inline void Press(HWND window, int id) {
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

// "rect L T R B", which the scripts crop their screenshots by.
inline void PrintRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    printf("rect %ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
}

}  // namespace driver_controls
