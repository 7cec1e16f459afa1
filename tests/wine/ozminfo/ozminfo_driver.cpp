// Works OzmInfo.EXE from outside, as a user would, with the real ozmvideo.exe
// and our Quarv.EXE and OzmInfo.EXE beside it:
//   ozminfo_driver probe
//   ozminfo_driver prepare <data folder>      settings and twelve numbered BMP pictures
//   ozminfo_driver open-info <name> <text>    <name> highlighted, the ToolPanel's "Fil&e info":
//                                             the shell starts OzmInfo, whose window's text
//                                             holds <text>; prints the text and "rect L T R B"
//   ozminfo_driver copy                       "&Copy": the clipboard holds the window's text
//   ozminfo_driver close-info / close
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/wine/shell/driver_checks.h"
#include "tests/wine/shell/driver_controls.h"
#include "tests/wine/shell/shell_session.h"

using driver_checks::Check;
using driver_checks::failures;
using driver_controls::DescendantById;
using driver_controls::Press;
using driver_controls::PrintRect;
using driver_controls::SetFileNameBox;
using driver_controls::TextOf;

namespace {

const char kInfoClass[] = "OzmInfoWindow";
constexpr int kFileInfoButton = 154;
constexpr int kInfoText = 100, kInfoCopy = 101;
constexpr int kWidth = 64, kHeight = 48, kFrames = 12;

int Prepare(const std::string &data) {
    shell_session::PointShellAt(data);
    return shell_session::WriteMovingSquares(data, kWidth, kHeight, kFrames) ? 0 : 1;
}

HWND InfoWindow() {
    HWND window = driver_controls::WaitForWindow(kInfoClass, nullptr, 5);
    Check(window != nullptr, "OzmInfo window present", "none", kInfoClass);
    return window;
}

int OpenInfo(const char *selection, const std::string &expected) {
    HWND main = shell_session::MainDialog();
    if (!main) return 1;
    Sleep(1000);
    SetFileNameBox(main, selection);
    HWND button = DescendantById(main, kFileInfoButton);
    Check(button != nullptr, "ToolPanel button present", "none", "Fil&e info");
    if (!button) return 1;
    PostMessageA(button, BM_CLICK, 0, 0);
    HWND info = driver_controls::WaitForWindow(kInfoClass, nullptr, 60);
    Check(info != nullptr, "the shell started OzmInfo", "none", kInfoClass);
    if (!info) return 1;
    Sleep(1000);
    std::string text = TextOf(GetDlgItem(info, kInfoText));
    printf("%s", text.c_str());
    Check(text.find(expected) != std::string::npos, "the window describes the file", "(printed above)", expected);
    PrintRect(info);
    return failures ? 1 : 0;
}

std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return "(clipboard not opened)";
    HANDLE data = GetClipboardData(CF_TEXT);
    const char *chars = data ? static_cast<const char *>(GlobalLock(data)) : nullptr;
    if (chars) text = chars;
    if (data) GlobalUnlock(data);
    CloseClipboard();
    return text;
}

int Copy() {
    HWND info = InfoWindow();
    if (!info) return 1;
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    Press(info, kInfoCopy);
    std::string expected = TextOf(GetDlgItem(info, kInfoText)), got;
    for (int i = 0; i < 50 && got != expected; ++i) {
        Sleep(100);
        got = ClipboardText();
    }
    Check(!expected.empty() && got == expected, "Copy puts the window's text on the clipboard", got, expected);
    return failures ? 1 : 0;
}

int CloseInfo() {
    HWND info = InfoWindow();
    if (!info) return 1;
    PostMessageA(info, WM_CLOSE, 0, 0);
    return driver_checks::WaitUntilClosed(info, "the OzmInfo window closes");
}

}  // namespace

int main(int argc, char **argv) {
    std::string stage = argc > 1 ? argv[1] : "";
    if (stage == "probe") return 0;
    if (stage == "prepare" && argc == 3) return Prepare(argv[2]);
    if (stage == "open-info" && argc == 4) return OpenInfo(argv[2], argv[3]);
    if (stage == "copy") return Copy();
    if (stage == "close-info") return CloseInfo();
    if (stage == "close") return shell_session::CloseShell();
    fprintf(stderr, "usage: ozminfo_driver <stage> ...\n");
    return 2;
}
