// Works OzmAna.EXE from outside, as a user would, with the real ozmvideo.exe
// and our Quarv.EXE and OzmAna.EXE beside it:
//   ozmana_driver probe
//   ozmana_driver prepare <data folder>        settings and twelve numbered BMP pictures
//   ozmana_driver open-analyser <name> <text>  <name> highlighted, the ToolPanel's "Analyze file":
//                                              the shell starts OzmAna, whose frame line holds <text>
//   ozmana_driver next-twice <text>            "&Next" pressed twice: the frame line holds <text>;
//                                              prints it and "rect L T R B"
//   ozmana_driver key home|end <text>          the key pressed in the window: the frame line holds <text>
//   ozmana_driver refusal-box <text>           OzmAna's box holds <text>; closes it
//   ozmana_driver close-analyser / close
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/wine/shell/driver_checks.h"
#include "tests/wine/shell/driver_controls.h"
#include "tests/wine/shell/shell_session.h"

using driver_checks::Check;
using driver_checks::failures;
using driver_controls::DescendantById;
using driver_controls::PrintRect;
using driver_controls::SetFileNameBox;
using driver_controls::TextOf;

namespace {

const char kAnalyserClass[] = "OzmAnalyzerWindow";
constexpr int kAnalyseButton = 160;
constexpr int kNextButton = 112, kFrameCaption = 114;
constexpr int kWidth = 64, kHeight = 48, kFrames = 12;

int Prepare(const std::string &data) {
    shell_session::PointShellAt(data);
    return shell_session::WriteMovingSquares(data, kWidth, kHeight, kFrames) ? 0 : 1;
}

HWND AnalyserWindow(int seconds) {
    HWND window = driver_controls::WaitForWindow(kAnalyserClass, nullptr, seconds);
    Check(window != nullptr, "OzmAna window present", "none", kAnalyserClass);
    return window;
}

// The frame line once it holds expected, or what it held after five seconds.
std::string WaitForCaption(HWND analyser, const std::string &expected) {
    std::string text;
    for (int i = 0; i < 50; ++i) {
        text = TextOf(GetDlgItem(analyser, kFrameCaption));
        if (text.find(expected) != std::string::npos) break;
        Sleep(100);
    }
    return text;
}

int OpenAnalyser(const char *selection, const std::string &expected) {
    HWND main = shell_session::MainDialog();
    if (!main) return 1;
    Sleep(1000);
    SetFileNameBox(main, selection);
    HWND button = DescendantById(main, kAnalyseButton);
    Check(button != nullptr, "ToolPanel button present", "none", "Analyze file");
    if (!button) return 1;
    PostMessageA(button, BM_CLICK, 0, 0);
    HWND analyser = AnalyserWindow(60);
    if (!analyser) return 1;
    std::string title(256, '\0');
    title.resize(static_cast<size_t>(GetWindowTextA(analyser, &title[0], 256)));
    Check(title == "Ozm Analyzer - clip.qvx", "the window's title", title, "Ozm Analyzer - clip.qvx");
    const std::string caption = WaitForCaption(analyser, expected);
    printf("%s\n", caption.c_str());
    Check(caption.find(expected) != std::string::npos, "the first frame is shown", caption, expected);
    return failures ? 1 : 0;
}

int NextTwice(const std::string &expected) {
    HWND analyser = AnalyserWindow(5);
    if (!analyser) return 1;
    HWND next = GetDlgItem(analyser, kNextButton);
    Check(TextOf(next) == "&Next", "the Next button", TextOf(next), "&Next");
    PostMessageA(next, BM_CLICK, 0, 0);
    WaitForCaption(analyser, "Frame 2 of");
    PostMessageA(next, BM_CLICK, 0, 0);
    const std::string caption = WaitForCaption(analyser, expected);
    Check(caption.find(expected) != std::string::npos, "Next twice shows the third frame", caption, expected);
    Sleep(500);  // the view repainted before the screenshot
    printf("%s\n", caption.c_str());
    PrintRect(analyser);
    return failures ? 1 : 0;
}

int Key(const std::string &name, const std::string &expected) {
    HWND analyser = AnalyserWindow(5);
    if (!analyser) return 1;
    const WPARAM key = name == "end" ? VK_END : VK_HOME;
    PostMessageA(GetDlgItem(analyser, kNextButton), WM_KEYDOWN, key, 1);
    const std::string caption = WaitForCaption(analyser, expected);
    Check(caption.find(expected) != std::string::npos, "the key steps to its frame", caption, expected);
    return failures ? 1 : 0;
}

// The box's static text, the longest of its children's texts.
BOOL CALLBACK LongestText(HWND child, LPARAM lParam) {
    std::string *longest = reinterpret_cast<std::string *>(lParam);
    const std::string text = TextOf(child);
    if (text.size() > longest->size()) *longest = text;
    return TRUE;
}

int RefusalBox(const std::string &expected) {
    HWND box = driver_checks::WaitForDialog("OzmAna", 30);
    Check(box != nullptr, "OzmAna shows a box", "none", "OzmAna");
    if (!box) return 1;
    std::string text;
    EnumChildWindows(box, LongestText, reinterpret_cast<LPARAM>(&text));
    Check(text.find(expected) != std::string::npos, "the box says why", text, expected);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    return driver_checks::WaitUntilClosed(box, "the box closes") || failures ? 1 : 0;
}

int CloseAnalyser() {
    HWND analyser = AnalyserWindow(5);
    if (!analyser) return 1;
    PostMessageA(analyser, WM_CLOSE, 0, 0);
    return driver_checks::WaitUntilClosed(analyser, "the OzmAna window closes");
}

}  // namespace

int main(int argc, char **argv) {
    std::string stage = argc > 1 ? argv[1] : "";
    if (stage == "probe") return 0;
    if (stage == "prepare" && argc == 3) return Prepare(argv[2]);
    if (stage == "open-analyser" && argc == 4) return OpenAnalyser(argv[2], argv[3]);
    if (stage == "next-twice" && argc == 3) return NextTwice(argv[2]);
    if (stage == "key" && argc == 4) return Key(argv[2], argv[3]);
    if (stage == "refusal-box" && argc == 3) return RefusalBox(argv[2]);
    if (stage == "close-analyser") return CloseAnalyser();
    if (stage == "close") return shell_session::CloseShell();
    fprintf(stderr, "usage: ozmana_driver <stage> ...\n");
    return 2;
}
