/*
 * Runs OzmAna's window. On WM_CREATE the procedure stores the AnalyserWindow pointer from the
 * creation parameters in the window's user data, builds the four buttons and the caption, and
 * shows frame 0. Buttons and keys both go through Step, which asks SteppedFrame for the target
 * frame. ShowFrame analyses that frame, rasterises its view, keeps the bottom-up rows, sets the
 * caption and invalidates the window; WM_PAINT then stretches those rows into the area below the
 * buttons. Messages that arrive before WM_CREATE find a null pointer, and the code that needs it
 * is skipped.
 */
#include "tools/ozmana/win32/analysis_window.h"

#include <algorithm>

#include "tools/ozmana/core/analysis_view.h"

const char kAnalyserWindowClass[] = "OzmAnalyzerWindow";

namespace {
// Layout, ViewArea and WindowSizeFor share these sizes: four buttons, each followed by a margin,
// then the caption.
const int kMargin = 8, kButtonWidth = 88, kButtonHeight = 26;
// The three tables run in parallel, so index i gives a button's id, its label and its step; the &
// in each label marks its access key.
const int kButtonIds[4] = {kFirstButtonId, kPreviousButtonId, kNextButtonId, kLastButtonId};
const char *const kButtonLabels[4] = {"&First", "&Previous", "&Next", "&Last"};
const FrameStep kButtonSteps[4] = {STEP_FIRST, STEP_PREVIOUS, STEP_NEXT, STEP_LAST};

// The view starts below the button row: 8 + 26 + 8 = 42 pixels down.
int ViewTop() { return kMargin + kButtonHeight + kMargin; }

// A frame that fails keeps the last view; the caption says why.
void ShowFrame(AnalyserWindow *a, uint32_t frame) {
    AnalysedFrame analysed;
    const int status = AnalyseFrame(a->file, frame, &analysed);
    // The frame moves on even when analysis fails, so the next step starts from the failed frame
    // while the old view stays on screen.
    a->frame = frame;
    std::string caption;
    if (status == QVXD_OK) {
        a->view = RasteriseAnalysisView(analysed);
        // Kept beside the view so that each WM_PAINT can hand the rows over without converting
        // them again.
        a->dibRows = BottomUpBgrRows(a->view);
        caption = FrameCaption(analysed);
    } else {
        // frame + 1 counts from 1, as FrameCaption does.
        caption = "Frame " + std::to_string(frame + 1) + " of " + std::to_string(AnalysisFrameCount(*a->file)) + ": " +
                  QvxStatusText(status);
    }
    // These checks let ShowFrame run before the controls or the window exist.
    if (a->caption) SetWindowTextA(a->caption, caption.c_str());
    if (a->window) InvalidateRect(a->window, nullptr, TRUE);
}

void Step(AnalyserWindow *a, FrameStep step) {
    const uint32_t count = AnalysisFrameCount(*a->file);
    // SteppedFrame needs a count of at least 1, and an empty file has nothing to step to.
    if (count == 0) return;
    const uint32_t frame = SteppedFrame(a->frame, count, step);
    // Next on the last frame yields the same frame, so nothing is analysed or repainted again.
    if (frame != a->frame) ShowFrame(a, frame);
}

// The view's place in the client area: as large as fits, its shape kept.
RECT ViewArea(HWND window, const ChartPixels &view) {
    RECT client;
    GetClientRect(window, &client);
    // Each room is at least 1, so a window smaller than its margins still gives a positive divisor
    // for the scale.
    const int roomWidth = std::max(1, static_cast<int>(client.right) - 2 * kMargin);
    const int roomHeight = std::max(1, static_cast<int>(client.bottom) - ViewTop() - kMargin);
    if (view.width == 0 || view.height == 0) return RECT{kMargin, ViewTop(), kMargin, ViewTop()};
    // The smaller ratio makes both sides fit. A 1000x500 view in 800x600 of room gets 0.8 and is
    // drawn 800x400; a view smaller than the room is enlarged.
    const double scale = std::min(1.0 * roomWidth / view.width, 1.0 * roomHeight / view.height);
    const int width = std::max(1, static_cast<int>(view.width * scale)),
              height = std::max(1, static_cast<int>(view.height * scale));
    return RECT{kMargin, ViewTop(), kMargin + width, ViewTop() + height};
}

void PaintView(HWND window, const AnalyserWindow &a) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // dibRows stays empty until a frame has been rasterised, and then only the class background is
    // painted.
    if (!a.dibRows.empty()) {
        RECT area = ViewArea(window, a.view);
        BITMAPINFO bitmap{};
        bitmap.bmiHeader.biSize = sizeof bitmap.bmiHeader;
        bitmap.bmiHeader.biWidth = a.view.width;
        // A positive height tells GDI that the rows run bottom-up, which is the order dibRows
        // holds.
        bitmap.bmiHeader.biHeight = a.view.height;
        bitmap.bmiHeader.biPlanes = 1;
        // At 24 bits with BI_RGB, each pixel is three bytes in blue, green, red order, and each
        // row is padded to a multiple of four bytes; dibRows must match this layout.
        bitmap.bmiHeader.biBitCount = 24;
        bitmap.bmiHeader.biCompression = BI_RGB;
        // Shrunk text stays readable when pixels are averaged, not dropped.
        const bool shrunk = area.right - area.left < a.view.width;
        SetStretchBltMode(dc, shrunk ? HALFTONE : COLORONCOLOR);
        // HALFTONE stretching needs the brush origin set after the mode is chosen.
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchDIBits(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, 0, 0, a.view.width,
                      a.view.height, a.dibRows.data(), &bitmap, DIB_RGB_COLORS, SRCCOPY);
    }
    EndPaint(window, &paint);
}

void Layout(const AnalyserWindow &a) {
    RECT client;
    GetClientRect(a.window, &client);
    for (int i = 0; i < 4; ++i)
        MoveWindow(a.buttons[i], kMargin + i * (kButtonWidth + kMargin), kMargin, kButtonWidth, kButtonHeight, TRUE);
    // The caption starts after the button row: 8 + 4 * 96 = 392 pixels from the left.
    const int captionLeft = kMargin + 4 * (kButtonWidth + kMargin);
    // The caption's width is whatever client width remains, with a minimum of 1.
    MoveWindow(a.caption, captionLeft, kMargin + 5, std::max(1, static_cast<int>(client.right) - captionLeft - kMargin),
               kButtonHeight - 5, TRUE);
    // ViewArea depends on the client rectangle, so the view is repainted at the new size.
    InvalidateRect(a.window, nullptr, TRUE);
}

void CreateControls(HWND window, AnalyserWindow *a) {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (int i = 0; i < 4; ++i) {
        a->buttons[i] =
            CreateWindowExA(0, "BUTTON", kButtonLabels[i], WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonIds[i])), instance, nullptr);
        // Without WM_SETFONT the controls would draw in the system font rather than
        // DEFAULT_GUI_FONT.
        SendMessageA(a->buttons[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    a->caption = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0, 0, 0, window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFrameCaptionId)), instance, nullptr);
    SendMessageA(a->caption, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void TakeButton(AnalyserWindow *a, int id) {
    for (int i = 0; i < 4; ++i)
        if (kButtonIds[i] == id) Step(a, kButtonSteps[i]);
}

LRESULT CALLBACK AnalyserWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The user data is zero until WM_CREATE stores the pointer, so earlier messages see a null a.
    AnalyserWindow *a = reinterpret_cast<AnalyserWindow *>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_CREATE:
        // lpCreateParams is the analyser that CreateAnalyserWindow passed to CreateWindowExA.
        a = static_cast<AnalyserWindow *>(reinterpret_cast<CREATESTRUCTA *>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(a));
        a->window = window;
        CreateControls(window, a);
        // This analyses frame 0 again, although the caller rasterised it only to size the window,
        // and it sets the caption.
        ShowFrame(a, 0);
        return 0;
    case WM_SIZE:
        if (a) Layout(*a);
        return 0;
    case WM_PAINT:
        if (!a) break;
        PaintView(window, *a);
        return 0;
    case WM_COMMAND:
        // Only button clicks count.
        if (a && HIWORD(wParam) == BN_CLICKED) TakeButton(a, LOWORD(wParam));
        return 0;
    // Posting the quit message makes GetMessageA return 0, which ends the message loop in WinMain.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The window as large as the view at its own size, within the screen's work
// area.
SIZE WindowSizeFor(const ChartPixels &view, DWORD style) {
    // This size remains if SystemParametersInfoA fails.
    RECT work{0, 0, 1024, 768};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The window is wide enough for the view, or at least for the button row plus 240 pixels of
    // caption: 4 * 96 + 240 + 16 = 640.
    RECT size{0, 0, std::max(view.width, 4 * (kButtonWidth + kMargin) + 240) + 2 * kMargin,
              ViewTop() + view.height + kMargin};
    // Turns the client size into a window size that includes the frame and title bar.
    AdjustWindowRect(&size, style, FALSE);
    // The size is clamped to the work area; ViewArea then shrinks the view to fit.
    return SIZE{std::min(size.right - size.left, work.right - work.left),
                std::min(size.bottom - size.top, work.bottom - work.top)};
}
}  // namespace

bool RegisterAnalyserWindowClass(HINSTANCE instance) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = AnalyserWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    // System colour brushes are given as the colour index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kAnalyserWindowClass;
    return RegisterClassA(&windowClass) != 0;
}

bool CreateAnalyserWindow(HINSTANCE instance, AnalyserWindow *analyser, int show) {
    const DWORD style = WS_OVERLAPPEDWINDOW;
    const SIZE size = WindowSizeFor(analyser->view, style);
    HWND window = CreateWindowExA(0, kAnalyserWindowClass, analyser->title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                                  size.cx, size.cy, nullptr, nullptr, instance, analyser);
    if (!window) return false;
    ShowWindow(window, show);
    UpdateWindow(window);
    return true;
}

bool TakeAnalyserKey(AnalyserWindow *analyser, const MSG &message) {
    // Comparing root windows also catches keys pressed while a button has focus; keys for other
    // windows pass on.
    if (message.message != WM_KEYDOWN || GetAncestor(message.hwnd, GA_ROOT) != analyser->window) return false;
    const struct {
        WPARAM key;
        FrameStep step;
    } keys[] = {{VK_LEFT, STEP_PREVIOUS}, {VK_RIGHT, STEP_NEXT},     {VK_HOME, STEP_FIRST},
                {VK_END, STEP_LAST},      {VK_PRIOR, STEP_BACK_TEN}, {VK_NEXT, STEP_ON_TEN}};
    for (const auto &k : keys) {
        // A key without a step returns false, so IsDialogMessageA and dispatch still see it.
        if (k.key != message.wParam) continue;
        Step(analyser, k.step);
        return true;
    }
    return false;
}
