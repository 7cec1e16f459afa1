#pragma once
// Working another process's windows the way a user would: finding a control
// at any depth, naming a file in a file dialog or the shell's file-name box,
// pressing buttons, and printing a window's place for the screenshot.
#include <windows.h>

#include <cstdio>
#include <string>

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

// A visible top-level window of the class, or with the title (either may be
// null), waited for up to seconds.
inline HWND WaitForWindow(const char *className, const char *title, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        HWND window = FindWindowA(className, title);
        if (window && IsWindowVisible(window)) return window;
        Sleep(100);
    }
    return nullptr;
}

// Across processes Wine hands over a control's text right only as UTF-16;
// the texts the tests read are ASCII (others show as "?").
inline std::string AsciiOf(const std::wstring &text) {
    std::string ascii;
    for (wchar_t c : text.substr(0, text.find(L'\0'))) ascii += c < 128 ? static_cast<char>(c) : '?';
    return ascii;
}

inline std::string TextOf(HWND control) {
    std::wstring text(static_cast<size_t>(SendMessageW(control, WM_GETTEXTLENGTH, 0, 0)) + 1, L'\0');
    SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
    return AsciiOf(text);
}

inline std::string ListBoxLine(HWND list, LRESULT index) {
    std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, index, 0)) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    return AsciiOf(text);
}

}  // namespace driver_controls
