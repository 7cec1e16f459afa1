/*
 * Runs the player's Win32 window, which keeps a pointer to its GdiPlayWindow in the window's user
 * data so the window procedure can find it. The core's pictures are copied into the struct and
 * drawn only in WM_PAINT, where PicturePlace picks the rectangle, StretchDIBits scales the pixels
 * and the overlay text goes on top. Keys, focus changes and the close box become PlayKey values
 * passed to the struct's player when one is set. The close box also sets closed, which the caller
 * polls.
 */
#include "tools/quarvplay/win32/gdi_play_window.h"

#include "tools/quarvplay/win32/picture_place.h"

namespace {

const char kClassName[] = "QuarvPlayWindow";

// Null until OpenGdiPlayWindow stores the pointer after CreateWindowExA returns, so messages sent
// during creation find no state; every use below checks for that.
GdiPlayWindow *Of(HWND window) { return reinterpret_cast<GdiPlayWindow *>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

DWORD Style(const PlaySwitches &s) {
    if (s.fullScreenMode != 0) return WS_POPUP;
    switch (s.windowStyle) {
    case PLAY_WINDOW_THICK_BORDER: return WS_POPUP | WS_THICKFRAME;
    case PLAY_WINDOW_NO_BORDER: return WS_POPUP;
    default: return WS_OVERLAPPEDWINDOW;
    }
}

DWORD ExtendedStyle(const PlaySwitches &s) { return s.alwaysOnTop ? WS_EX_TOPMOST : 0; }

// The period key on either the main keys or the keypad means next file; any other key returns
// false and is dropped.
bool KeyOf(WPARAM key, PlayKey *out) {
    switch (key) {
    case VK_SPACE: *out = PLAY_KEY_PAUSE; return true;
    case VK_OEM_PERIOD:
    case VK_DECIMAL: *out = PLAY_KEY_NEXT_FILE; return true;
    case VK_ESCAPE: *out = PLAY_KEY_CANCEL; return true;
    case VK_LEFT: *out = PLAY_KEY_PREVIOUS_KEY_FRAME; return true;
    case VK_RIGHT: *out = PLAY_KEY_NEXT_KEY_FRAME; return true;
    }
    return false;
}

// The full-width bands go above and below the picture, and the side bands are only as tall as the
// picture, so no corner is painted twice. Empty strips are skipped; e.g. a picture as wide as the
// client leaves both side strips zero wide.
void PaintOutside(HDC dc, const RECT &client, const PlaceRect &place, HBRUSH brush) {
    RECT parts[4] = {
        {client.left, client.top, client.right, place.top},
        {client.left, place.top + place.height, client.right, client.bottom},
        {client.left, place.top, place.left, place.top + place.height},
        {place.left + place.width, place.top, client.right, place.top + place.height},
    };
    for (const RECT &r : parts)
        if (r.right > r.left && r.bottom > r.top) FillRect(dc, &r, brush);
}

void PaintPicture(GdiPlayWindow *w, HDC dc) {
    RECT client;
    GetClientRect(w->window, &client);
    PlaceRect place = PicturePlace(w->width, w->height, static_cast<uint32_t>(client.right),
                                   static_cast<uint32_t>(client.bottom), w->canvasWidth, w->canvasHeight);
    // Without /r the outside keeps the window's own colour.
    HBRUSH outside =
        w->clearToBlack ? static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)) : GetSysColorBrush(COLOR_WINDOW);
    PaintOutside(dc, client, place, outside);
    if (w->pixels.empty()) return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(w->width);
    info.bmiHeader.biHeight = -static_cast<LONG>(w->height);  // rows top first, as the core gives them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, place.left, place.top, place.width, place.height, 0, 0, static_cast<int>(w->width),
                  static_cast<int>(w->height), w->pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    if (w->overlay.empty()) return;
    SetBkColor(dc, RGB(0, 0, 0));
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, OPAQUE);
    // The text starts two pixels inside the picture's top-left corner, on an opaque black
    // background.
    TextOutA(dc, place.left + 2, place.top + 2, w->overlay.c_str(), static_cast<int>(w->overlay.size()));
}

void Tell(GdiPlayWindow *w, PlayKey key) {
    if (w && w->player) PlayerKey(w->player, key);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    GdiPlayWindow *w = Of(window);
    PlayKey key;
    switch (message) {
    case WM_ERASEBKGND: return 1;  // the paint covers every pixel
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (w) PaintPicture(w, dc);
        EndPaint(window, &paint);
        return 0;
    }
    // The place depends on the client size, so a resize repaints all of it.
    case WM_SIZE: InvalidateRect(window, nullptr, FALSE); return 0;
    case WM_KEYDOWN:
        // Bit 30 of lParam is set for auto-repeat, so a held key reaches the player once.
        if (!(lParam & (1 << 30)) && KeyOf(wParam, &key)) Tell(w, key);
        return 0;
    case WM_ACTIVATE: Tell(w, LOWORD(wParam) == WA_INACTIVE ? PLAY_FOCUS_LOST : PLAY_FOCUS_GAINED); return 0;
    case WM_SETCURSOR:
        // Only the client area hides the cursor; over the frame the default handler sets it.
        if (w && w->hideCursor && LOWORD(lParam) == HTCLIENT) {
            SetCursor(nullptr);
            return TRUE;
        }
        break;
    case WM_CLOSE:
        // Returning without DefWindowProcA keeps the window alive; the caller sees closed and
        // destroys the window through CloseGdiPlayWindow.
        if (w) w->closed = true;
        Tell(w, PLAY_KEY_CLOSE);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterWindowClass() {
    WNDCLASSA c = {};
    c.lpfnWndProc = WindowProcedure;
    c.hInstance = GetModuleHandleA(nullptr);
    c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    c.hIcon = LoadIconA(c.hInstance, MAKEINTRESOURCEA(1));
    c.lpszClassName = kClassName;
    // A class already registered counts as success, so the window can be opened again in the same
    // process.
    return RegisterClassA(&c) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The outer size for a client area of width x height.
SIZE OuterSize(HWND window, uint32_t width, uint32_t height) {
    RECT r = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    return SIZE{r.right - r.left, r.bottom - r.top};
}

void PlaceWindow(GdiPlayWindow *w, const PlaySwitches &s, uint32_t width, uint32_t height) {
    if (s.fullScreenMode != 0) {
        // Full screen covers the primary screen; PicturePlace lays the picture into it through the
        // canvas size.
        SetWindowPos(w->window, nullptr, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    SIZE outer = OuterSize(w->window, width, height);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Without /x /y the window is centred in the work area; e.g. a 1000-wide outer window in a
    // 1920-wide area starting at 0 goes to x 460.
    int x = s.placeGiven ? s.left : work.left + (work.right - work.left - outer.cx) / 2;
    int y = s.placeGiven ? s.top : work.top + (work.bottom - work.top - outer.cy) / 2;
    SetWindowPos(w->window, nullptr, x, y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string SystemReason() {
    char text[256] = {};
    // Must follow the failing call directly, as it reads GetLastError; trailing line breaks in the
    // system text are trimmed.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0, text,
                   sizeof text, nullptr);
    std::string reason = text;
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
    return reason;
}

}  // namespace

bool OpenGdiPlayWindow(GdiPlayWindow *w, const PlaySwitches &s, uint32_t pictureWidth, uint32_t pictureHeight,
                       std::string *error) {
    if (!RegisterWindowClass()) {
        *error = SystemReason();
        return false;
    }
    // Made at the default size and place. PlaceWindow sizes it afterwards because OuterSize reads
    // the styles from the window itself.
    w->window = CreateWindowExA(ExtendedStyle(s), kClassName, "QuarvPlay", Style(s), CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!w->window) {
        *error = SystemReason();
        return false;
    }
    // Set before the window is shown, so its first paint and key messages reach this struct.
    SetWindowLongPtrA(w->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w));
    if (s.fullScreenMode != 0) {
        w->canvasWidth = kFullScreenSizes[s.fullScreenMode - 1].width;
        w->canvasHeight = kFullScreenSizes[s.fullScreenMode - 1].height;
    }
    w->clearToBlack = s.clearOutside;
    w->hideCursor = s.hideCursor;
    PlaceWindow(w, s, s.sizeGiven && s.width ? s.width : pictureWidth,
                s.sizeGiven && s.height ? s.height : pictureHeight);
    ShowWindow(w->window, SW_SHOW);
    SetForegroundWindow(w->window);
    UpdateWindow(w->window);
    return true;
}

void FitGdiPlayWindow(GdiPlayWindow *w, const PlaySwitches &s, uint32_t pictureWidth, uint32_t pictureHeight) {
    if (s.fullScreenMode != 0 || s.sizeGiven) return;
    SIZE outer = OuterSize(w->window, pictureWidth, pictureHeight);
    // SWP_NOMOVE keeps the window's position; only the outer size follows the new picture's client
    // size.
    SetWindowPos(w->window, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowGdiPicture(GdiPlayWindow *w, const uint32_t *pixels, uint32_t width, uint32_t height) {
    // Copied so that WM_PAINT can redraw the picture at any later time, apart from the caller's
    // buffer.
    w->pixels.assign(pixels, pixels + size_t{width} * height);
    w->width = width;
    w->height = height;
    InvalidateRect(w->window, nullptr, FALSE);
    // UpdateWindow paints at once instead of waiting for the message loop.
    UpdateWindow(w->window);
}

void SetGdiOverlay(GdiPlayWindow *w, const std::string &overlay) {
    if (overlay == w->overlay) return;
    w->overlay = overlay;
    InvalidateRect(w->window, nullptr, FALSE);
}

void CloseGdiPlayWindow(GdiPlayWindow *w) {
    // Destroying the window ends its messages before the struct is reset to its defaults.
    if (w->window) DestroyWindow(w->window);
    *w = GdiPlayWindow{};
}
