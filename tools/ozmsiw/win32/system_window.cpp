/*
 * Builds and runs the information window. CreateSystemWindow registers the class and makes a
 * top-level window. It then adds a read-only multiline edit holding the text with CR LF breaks,
 * plus a Copy button, and lays both out. SystemWindowProc lays them out again on each resize and
 * copies the edit's whole text to the clipboard on Copy. On IDCANCEL it destroys the window, whose
 * WM_DESTROY posts the quit message that ends the loop in WinMain.
 */
#include "tools/ozmsiw/win32/system_window.h"

#include <cstring>

const char kSystemWindowTitle[] = "Ozm System Information";

namespace {

const char kClassName[] = "OzmSystemInformation";
// These ids tie the controls to GetDlgItem in Layout and CopyToClipboard, and to the low word of
// WM_COMMAND.
enum ControlId { ID_TEXT = 100, ID_COPY = 101 };
constexpr int kMargin = 8, kButtonWidth = 90, kButtonHeight = 26;

// The edit control and the clipboard break lines with CR LF.
std::string WithCrLf(const std::string &text) {
    std::string out;
    for (char c : text) {
        // Each "\n" becomes "\r\n"; a text that already holds CR LF would get a second CR.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

void CopyToClipboard(HWND window) {
    HWND edit = GetDlgItem(window, ID_TEXT);
    const int length = GetWindowTextLengthA(edit);
    // The extra byte holds the terminating zero that GetWindowTextA writes.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(length) + 1);
    if (!memory) return;
    GetWindowTextA(edit, static_cast<char *>(GlobalLock(memory)), length + 1);
    GlobalUnlock(memory);
    // Until SetClipboardData takes the memory it is still ours, so it is freed on every way out.
    if (!OpenClipboard(window)) {
        GlobalFree(memory);
        return;
    }
    EmptyClipboard();
    // The clipboard owns the memory once it takes it.
    if (!SetClipboardData(CF_TEXT, memory)) GlobalFree(memory);
    CloseClipboard();
}

HWND AddControl(HWND parent, const char *kind, const char *text, DWORD style, int id, HFONT font) {
    // Position and size are zero here because Layout places every control afterwards.
    HWND control = CreateWindowExA(0, kind, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 0, 0, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void Layout(HWND window, int width, int height) {
    // Example: a 504 by 441 client puts the button top at 441-8-26=407, the edit at 8,8 sized 488
    // by 391, and the button at x=406.
    const int buttonTop = height - kMargin - kButtonHeight;
    MoveWindow(GetDlgItem(window, ID_TEXT), kMargin, kMargin, width - 2 * kMargin, buttonTop - 2 * kMargin, TRUE);
    MoveWindow(GetDlgItem(window, ID_COPY), width - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight,
               TRUE);
}

LRESULT CALLBACK SystemWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: Layout(window, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == ID_COPY) CopyToClipboard(window);
        // Escape arrives here as IDCANCEL because the message loop passes messages through
        // IsDialogMessageA.
        if (LOWORD(wParam) == IDCANCEL) DestroyWindow(window);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool RegisterSystemWindowClass(HINSTANCE instance) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = SystemWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIcon(nullptr, IDI_INFORMATION);
    // A system colour index plus one is the form the class background takes for a system colour.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    return RegisterClassA(&windowClass) != 0;
}

}  // namespace

HWND CreateSystemWindow(HINSTANCE instance, const std::string &text) {
    if (!RegisterSystemWindowClass(instance)) return nullptr;
    HWND window = CreateWindowExA(0, kClassName, kSystemWindowTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  520, 480, nullptr, nullptr, instance, nullptr);
    if (!window) return nullptr;
    // The kernels' names and levels stand in columns, which need even widths.
    HFONT fixed = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
    HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const DWORD textStyle = WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
    AddControl(window, "EDIT", WithCrLf(text).c_str(), textStyle, ID_TEXT, fixed);
    AddControl(window, "BUTTON", "&Copy", BS_PUSHBUTTON, ID_COPY, gui);
    RECT client;
    GetClientRect(window, &client);
    // Any WM_SIZE sent while the window was being made found no controls to move, so the first
    // layout is done here.
    Layout(window, client.right, client.bottom);
    return window;
}
