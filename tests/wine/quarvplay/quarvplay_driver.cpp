// Works QuarvPlay.exe and the shell from outside, under Wine:
//   quarvplay_driver probe                     runs at all
//   quarvplay_driver clip <file.y4m>           a small moving test clip to compress
//   quarvplay_driver prepare <data>            the shell's settings for an unattended start, and
//                                              quick-play switches that place the window at 37,41
//   quarvplay_driver placed                    the QuarvPlay window is at 37,41
//   quarvplay_driver frame <bmp>               a held QuarvPlay window shows the decoded picture
//   quarvplay_driver playing <text>            a QuarvPlay window whose title holds text
//   quarvplay_driver close-player              closes the QuarvPlay window, which must end
//   quarvplay_driver options-play <text>       the player options (title holding text): "&Play"
//   quarvplay_driver close-shell               closes the player options and the shell
//   quarvplay_driver owned-box <exe> <status> <text> <words...>
//                                              runs exe with the words and /#N of a window of
//                                              its own: a box owned by it holds text, and once
//                                              it is answered the exit status is status; a mark
//                                              file in the current folder asks for a screenshot
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/wine/shell/driver_checks.h"
#include "tools/quarvplay/win32/picture_place.h"

namespace {

using driver_checks::Check;
using driver_checks::failures;
using driver_checks::ReadWholeFile;
using driver_checks::Today;
using driver_checks::WaitForDialog;

const char kPlayerTitle[] = "QuarvPlay - ";
const char kOptionsTitle[] = "Quarv Player - ";
// The held picture is drawn 1:1 from the decoded pixels on a 24-bit display:
// every sample must match. The PSNR is printed to show how near a failure was.
constexpr int kMostSampleDifference = 0;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> bgr;  // rows top first
};

std::string TextOf(HWND window) {
    char text[2048] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

struct Search {
    const char *prefix;
    const char *part;
    HWND found;
};

BOOL CALLBACK Match(HWND window, LPARAM lParam) {
    Search *s = reinterpret_cast<Search *>(lParam);
    std::string title = TextOf(window);
    if (!IsWindowVisible(window) || title.rfind(s->prefix, 0) != 0) return TRUE;
    if (s->part && title.find(s->part) == std::string::npos) return TRUE;
    s->found = window;
    return FALSE;
}

// A visible top-level window whose title starts with prefix and holds part.
HWND WaitForWindow(const char *prefix, const char *part, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        Search search = {prefix, part, nullptr};
        EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        Sleep(100);
    }
    return nullptr;
}

uint32_t U32(const std::string &b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// A 24-bit BMP as qvxdec writes it (rows bottom first unless the height is negative).
bool ReadBmp(const std::string &path, Picture *p) {
    std::string b = ReadWholeFile(path);
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || (U32(b, 28) & 0xffff) != 24) return false;
    int32_t height = static_cast<int32_t>(U32(b, 22));
    p->width = static_cast<int>(U32(b, 18));
    p->height = height < 0 ? -height : height;
    size_t stride = (static_cast<size_t>(p->width) * 3 + 3) & ~size_t{3}, data = U32(b, 10);
    if (b.size() < data + stride * static_cast<size_t>(p->height)) return false;
    for (int y = 0; y < p->height; ++y) {
        size_t row = data + stride * static_cast<size_t>(height < 0 ? y : p->height - 1 - y);
        p->bgr.insert(p->bgr.end(), b.begin() + static_cast<long>(row),
                      b.begin() + static_cast<long>(row + static_cast<size_t>(p->width) * 3));
    }
    return true;
}

// The window's client area as the screen shows it.
Picture CaptureClient(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    Picture p;
    p.width = client.right;
    p.height = client.bottom;
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof info.bmiHeader, p.width, -p.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HDC screen = GetDC(window), memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, p.width, p.height, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const uint8_t *px = static_cast<const uint8_t *>(bits);
    for (int i = 0; bits && i < p.width * p.height; ++i) p.bgr.insert(p.bgr.end(), px + i * 4, px + i * 4 + 3);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return p;
}

// Compares the picture's place in the client with the decoded frame.
void ComparePicture(const Picture &shown, const Picture &decoded) {
    PlaceRect place = PicturePlace(decoded.width, decoded.height, shown.width, shown.height, 0, 0);
    Check(place.width == decoded.width && place.height == decoded.height, "picture shown at its own size",
          std::to_string(place.width) + "x" + std::to_string(place.height),
          std::to_string(decoded.width) + "x" + std::to_string(decoded.height));
    if (place.width != decoded.width || place.height != decoded.height || shown.bgr.empty()) return;
    int most = 0;
    double squares = 0;
    for (int y = 0; y < decoded.height; ++y) {
        for (int x = 0; x < decoded.width * 3; ++x) {
            int a = shown.bgr[static_cast<size_t>((place.top + y) * shown.width * 3 + place.left * 3 + x)];
            int b = decoded.bgr[static_cast<size_t>(y * decoded.width * 3 + x)];
            most = std::max(most, std::abs(a - b));
            squares += (a - b) * (a - b);
        }
    }
    double mse = squares / (decoded.width * decoded.height * 3.0);
    printf("     most sample difference %d, PSNR %s dB\n", most,
           mse == 0 ? "infinite" : std::to_string(10 * std::log10(255.0 * 255.0 / mse)).c_str());
    Check(most <= kMostSampleDifference, "held picture is the decoded first frame", std::to_string(most),
          "<= " + std::to_string(kMostSampleDifference));
}

int Frame(const std::string &bmp) {
    Picture decoded;
    Check(ReadBmp(bmp, &decoded), "decoded frame read", bmp, "a 24-bit BMP");
    HWND player = WaitForWindow(kPlayerTitle, nullptr, 60);
    Check(player != nullptr, "QuarvPlay window opened", "none", kPlayerTitle);
    if (!player || decoded.bgr.empty()) return 1;
    Sleep(1000);  // the first picture is drawn on the first tick; let it paint
    printf("     title [%s]\n", TextOf(player).c_str());
    ComparePicture(CaptureClient(player), decoded);
    return failures ? 1 : 0;
}

int Playing(const std::string &part) {
    HWND player = WaitForWindow(kPlayerTitle, part.c_str(), 60);
    Check(player != nullptr, "QuarvPlay window plays the expected video", "none",
          kPlayerTitle + std::string("...") + part);
    if (player) printf("     title [%s]\n", TextOf(player).c_str());
    return failures ? 1 : 0;
}

int ClosePlayer() {
    HWND player = WaitForWindow(kPlayerTitle, nullptr, 10);
    if (!player) return 1;
    PostMessageA(player, WM_CLOSE, 0, 0);
    for (int i = 0; i < 100 && IsWindow(player); ++i) Sleep(100);
    Check(!IsWindow(player), "the close box ends QuarvPlay", "open", "closed");
    return failures ? 1 : 0;
}

int OptionsPlay(const std::string &part) {
    HWND options = WaitForWindow(kOptionsTitle, part.c_str(), 60);
    Check(options != nullptr, "the shell opened the player options on the program", "none",
          kOptionsTitle + std::string("...") + part);
    if (!options) return 1;
    PostMessageA(options, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(options, IDOK)));
    return 0;
}

int CloseShell() {
    HWND options = WaitForWindow(kOptionsTitle, nullptr, 10);
    if (options) PostMessageA(options, WM_COMMAND, IDCANCEL, 0);
    HWND shell = WaitForDialog("Ozm Video Tools", 30);
    Check(WaitForDialog("Quarv Player", 1) == nullptr, "no failure box of the player", "a box", "none");
    if (!shell) return 1;
    PostMessageA(shell, WM_COMMAND, IDCANCEL, 0);
    for (int i = 0; i < 100 && IsWindow(shell); ++i) Sleep(100);
    Check(!IsWindow(shell), "shell closed", "open", "closed");
    return failures ? 1 : 0;
}

// A box of QuarvPlay's over the calling window, as the shell's dialogs see it.
struct OwnedBox {
    HWND owner;
    HWND box;
};

BOOL CALLBACK MatchBox(HWND window, LPARAM lParam) {
    OwnedBox *o = reinterpret_cast<OwnedBox *>(lParam);
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) != o->owner || TextOf(window) != "QuarvPlay")
        return TRUE;
    o->box = window;
    return FALSE;
}

// The text of a message box: its static controls, one after another.
std::string BoxText(HWND box) {
    std::string text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, "Static") == 0) text += TextOf(child);
    }
    return text;
}

// The script takes its screenshot while kScreenshotMark exists and then
// removes it; the box stays until then (30 s at most).
const char kScreenshotMark[] = "box-shown.mark";

// The owner window answers the box's messages (a box disables and enables
// its owner) while the driver waits, as the shell's dialogs do.
void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// Pumping messages: true when the process ended within the time.
bool WaitForProcess(HANDLE process, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        PumpMessages();
        if (MsgWaitForMultipleObjects(1, &process, FALSE, 100, QS_ALLINPUT) == WAIT_OBJECT_0) return true;
    }
    return false;
}

void WaitForScreenshot() {
    FILE *mark = fopen(kScreenshotMark, "wb");
    if (mark) fclose(mark);
    for (int i = 0; i < 300 && GetFileAttributesA(kScreenshotMark) != INVALID_FILE_ATTRIBUTES; ++i) {
        PumpMessages();
        Sleep(100);
    }
}

HANDLE Start(std::string command) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

int OwnedBoxOf(int argc, char **argv) {
    HWND owner = CreateWindowExA(0, "STATIC", "QuarvPlay's caller", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 100,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    std::string command = "\"" + std::string(argv[2]) + "\"";
    for (int i = 5; i < argc; ++i) command += " \"" + std::string(argv[i]) + "\"";
    command += " /#" + std::to_string(reinterpret_cast<uintptr_t>(owner));
    HANDLE process = Start(command);
    Check(process != nullptr, "QuarvPlay started", "not started", command);
    if (!process) return 1;
    OwnedBox found = {owner, nullptr};
    for (int i = 0; i < 300 && !found.box; ++i) {
        PumpMessages();
        EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&found));
        if (!found.box) Sleep(100);
    }
    Check(found.box != nullptr, "a box owned by the calling window", "none", "QuarvPlay's box");
    std::string text = found.box ? BoxText(found.box) : "";
    Check(text.find(argv[4]) != std::string::npos, "the box's text", text.substr(0, 300),
          std::string("... ") + argv[4]);
    if (found.box) {
        WaitForScreenshot();
        PostMessageA(found.box, WM_COMMAND, IDOK, 0);
    }
    DWORD code = 99;
    if (WaitForProcess(process, 30)) GetExitCodeProcess(process, &code);
    CloseHandle(process);
    Check(std::to_string(code) == argv[3], "exit status after the box", std::to_string(code), argv[3]);
    DestroyWindow(owner);
    return failures ? 1 : 0;
}

constexpr int kQuickLeft = 37, kQuickTop = 41;

int Placed() {
    HWND player = WaitForWindow(kPlayerTitle, nullptr, 60);
    RECT r = {};
    if (player) GetWindowRect(player, &r);
    std::string at = std::to_string(r.left) + "," + std::to_string(r.top);
    Check(r.left == kQuickLeft && r.top == kQuickTop, "/! placed the window by the quick-play switches", at,
          std::to_string(kQuickLeft) + "," + std::to_string(kQuickTop));
    return failures ? 1 : 0;
}

int Prepare(const std::string &data) {
    std::string quick = " /x" + std::to_string(kQuickLeft) + " /y" + std::to_string(kQuickTop);
    WriteProfileStringA("Ozm Video Tools", "QuarvQuickPlay", quick.c_str());
    WriteProfileStringA("Ozm Video Tools", "Path", data.c_str());
    WriteProfileStringA("Ozm Video Tools", "LastVersionCheckDate", Today().c_str());
    return 0;
}

// 64x48, 6 frames of diagonal ramps that move: every sample differs from its
// neighbours, so a shifted or scaled picture cannot pass for the decoded one.
int Clip(const std::string &path) {
    const int w = 64, h = 48, frames = 6;
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) return 1;
    fprintf(f, "YUV4MPEG2 W%d H%d F25:1 Ip A1:1 C420jpeg\n", w, h);
    for (int k = 0; k < frames; ++k) {
        fputs("FRAME\n", f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) fputc((x * 3 + y * 2 + k * 8) % 220 + 16, f);
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w / 2; ++x) fputc((x * 2 + k * 5) % 200 + 28, f);
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w / 2; ++x) fputc((y * 4 + k * 3) % 200 + 28, f);
    }
    return fclose(f) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
    std::string command = argc >= 2 ? argv[1] : "", argument = argc >= 3 ? argv[2] : "";
    if (command == "probe") return 0;
    if (command == "clip" && argc == 3) return Clip(argument);
    if (command == "prepare" && argc == 3) return Prepare(argument);
    if (command == "frame" && argc == 3) return Frame(argument);
    if (command == "playing" && argc == 3) return Playing(argument);
    if (command == "placed") return Placed();
    if (command == "close-player") return ClosePlayer();
    if (command == "options-play" && argc == 3) return OptionsPlay(argument);
    if (command == "close-shell") return CloseShell();
    if (command == "owned-box" && argc >= 5) return OwnedBoxOf(argc, argv);
    fprintf(stderr,
            "usage: quarvplay_driver "
            "probe|clip|prepare|placed|frame|playing|close-player|options-play|close-shell|owned-box\n");
    return 2;
}
