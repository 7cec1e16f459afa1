/*
 * Builds and runs each OzmInfo window over an InfoWindow record the caller keeps. CreateInfoWindow
 * turns the chart into DIB rows, sizes the window so the chart fits at its own size under the text
 * box, and passes the record, which WM_CREATE stores and uses to make the text box and Copy
 * button. Painting stretches the chart into whatever area is left between text and button, and a
 * shared count of open windows ends the message loop when the last one is destroyed.
 */
#include "tools/ozminfo/win32/info_window.h"

#include <cstring>

const char kInfoWindowClass[] = "OzmInfoWindow";

namespace {
const int kMargin = 8, kTextHeight = 160, kButtonWidth = 88, kButtonHeight = 26;
// Windows alive across all records; WM_CREATE adds one and WM_DESTROY posts the quit message when
// the count falls to 0.
int openWindows = 0;

RECT ChartArea(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    // The chart lies under the text box and above the button: top is 8 + 160 + 8 = 176; in a
    // window too short, the bottom is pulled up to the top, so the height is never negative.
    int top = kMargin + kTextHeight + kMargin;
    int bottom = client.bottom - kMargin - kButtonHeight - kMargin;
    return RECT{kMargin, top, client.right - kMargin, bottom > top ? bottom : top};
}

void PaintChart(HWND window, const InfoWindow &info) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT area = ChartArea(window);
    BITMAPINFO bitmap{};
    bitmap.bmiHeader.biSize = sizeof bitmap.bmiHeader;
    // A positive height marks the rows as stored bottom-up, 24 bits per pixel, the form dibRows
    // holds.
    bitmap.bmiHeader.biWidth = info.chart.width;
    bitmap.bmiHeader.biHeight = info.chart.height;
    bitmap.bmiHeader.biPlanes = 1;
    bitmap.bmiHeader.biBitCount = 24;
    bitmap.bmiHeader.biCompression = BI_RGB;
    // COLORONCOLOR drops rows and columns when shrinking instead of blending them.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, 0, 0, info.chart.width,
                  info.chart.height, info.dibRows.data(), &bitmap, DIB_RGB_COLORS, SRCCOPY);
    EndPaint(window, &paint);
}

void Layout(const InfoWindow &info) {
    RECT client;
    GetClientRect(info.window, &client);
    MoveWindow(info.textBox, kMargin, kMargin, client.right - 2 * kMargin, kTextHeight, TRUE);
    MoveWindow(info.copyButton, client.right - kMargin - kButtonWidth, client.bottom - kMargin - kButtonHeight,
               kButtonWidth, kButtonHeight, TRUE);
    // The whole window is invalidated because the chart area changes with the size.
    InvalidateRect(info.window, nullptr, TRUE);
}

bool CopyToClipboard(const InfoWindow &info) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, info.text.size() + 1);
    if (!memory) return false;
    char *to = static_cast<char *>(GlobalLock(memory));
    memcpy(to, info.text.c_str(), info.text.size() + 1);
    GlobalUnlock(memory);
    // Once SetClipboardData succeeds the system owns the memory; on any failure it is still this
    // code's to free below.
    if (OpenClipboard(info.window)) {
        EmptyClipboard();
        bool given = SetClipboardData(CF_TEXT, memory) != nullptr;
        CloseClipboard();
        if (given) return true;
    }
    GlobalFree(memory);
    return false;
}

void CreateControls(HWND window, InfoWindow *info) {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
    info->textBox = CreateWindowExA(
        WS_EX_CLIENTEDGE, "EDIT", info->text.c_str(),
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL, 0,
        0, 0, 0, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kInfoTextId)), instance, nullptr);
    info->copyButton =
        CreateWindowExA(0, "BUTTON", "&Copy", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 0, 0, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kInfoCopyId)), instance, nullptr);
    // A fixed-pitch font keeps the description's columns aligned.
    SendMessageA(info->textBox, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), FALSE);
    SendMessageA(info->copyButton, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

LRESULT CALLBACK InfoWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The pointer is null until WM_CREATE stores it, so early messages check it; an unhandled
    // WM_PAINT falls through to DefWindowProcA.
    InfoWindow *info = reinterpret_cast<InfoWindow *>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_CREATE:
        info = static_cast<InfoWindow *>(reinterpret_cast<CREATESTRUCTA *>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(info));
        info->window = window;
        CreateControls(window, info);
        ++openWindows;
        return 0;
    case WM_SIZE:
        if (info) Layout(*info);
        return 0;
    case WM_PAINT:
        if (!info) break;
        PaintChart(window, *info);
        return 0;
    case WM_COMMAND:
        if (info && LOWORD(wParam) == kInfoCopyId && !CopyToClipboard(*info))
            MessageBoxA(window, "The text could not be put on the clipboard.", info->title.c_str(), MB_ICONERROR);
        return 0;
    case WM_DESTROY:
        if (--openWindows == 0) PostQuitMessage(0);
        return 0;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

bool RegisterInfoWindowClass(HINSTANCE instance) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = InfoWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIcon(nullptr, IDI_INFORMATION);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kInfoWindowClass;
    return RegisterClassA(&windowClass) != 0;
}

bool CreateInfoWindow(HINSTANCE instance, InfoWindow *info, int show) {
    // The rows are made before the window exists, so its first WM_PAINT has them.
    info->dibRows = BottomUpBgrRows(info->chart);
    // Client size for the chart at 1:1, width chart.width + 16 and height chart.height + 218;
    // AdjustWindowRect then grows it to the outer size.
    RECT size{0, 0, info->chart.width + 2 * kMargin,
              kMargin + kTextHeight + kMargin + info->chart.height + kMargin + kButtonHeight + kMargin};
    DWORD style = WS_OVERLAPPEDWINDOW;
    AdjustWindowRect(&size, style, FALSE);
    HWND window = CreateWindowExA(0, kInfoWindowClass, info->title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                                  size.right - size.left, size.bottom - size.top, nullptr, nullptr, instance, info);
    if (!window) return false;
    ShowWindow(window, show);
    UpdateWindow(window);
    return true;
}
