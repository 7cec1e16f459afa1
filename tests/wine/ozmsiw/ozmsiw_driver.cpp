// Works the system information OzmSIw.EXE from outside, as a user would,
// with the real ozmvideo.exe beside it:
//   ozmsiw_driver probe
//   ozmsiw_driver prepare <data folder>        the shell's settings
//   ozmsiw_driver open-system-info <version>   the ToolPanel's "System info": the shell starts
//                                              OzmSIw.EXE, whose text names the toolkit's
//                                              version and every kernel with its instruction
//                                              set; prints the text and "rect L T R B"
//   ozmsiw_driver copy                         "&Copy" puts the whole text on the clipboard
//   ozmsiw_driver close-system-info / close
#include <windows.h>

#include <cstdio>
#include <string>

#include "quarvdec.h"
#include "tests/wine/shell/driver_checks.h"
#include "tests/wine/shell/driver_controls.h"

using driver_checks::Check;
using driver_checks::failures;
using driver_controls::DescendantById;
using driver_controls::Press;
using driver_controls::PrintRect;
using driver_controls::TextOf;

namespace {

// Profile section that Prepare writes into. It has the same text as the shell's title.
const char kSection[] = "Ozm Video Tools";
const char kShellTitle[] = "Ozm Video Tools";
const char kSystemTitle[] = "Ozm System Information";
constexpr int kSystemInfoButton = 158;
// OzmSIw's controls.
constexpr int kText = 100, kCopy = 101;

// Only the shell's path and position are written, since this tool needs no pictures. It always
// returns 0.
int Prepare(const std::string &data) {
    WriteProfileStringA(kSection, "Path", data.c_str());
    WriteProfileStringA(kSection, "X", "10");
    WriteProfileStringA(kSection, "Y", "10");
    return 0;
}

HWND SystemWindow() {
    HWND window = driver_controls::WaitForWindow(nullptr, kSystemTitle, 5);
    Check(window != nullptr, "system information window present", "none", kSystemTitle);
    return window;
}

// EnumWindows callback that prints each visible top-level window's text and returns TRUE to
// continue. It is used only when the shell fails to close.
BOOL CALLBACK PrintWindow(HWND window, LPARAM) {
    if (IsWindowVisible(window)) printf("  visible window: [%s]\n", TextOf(window).c_str());
    return TRUE;
}

// Keeps the module path up to and including the last separator, so "C:\t\ozmsiw_driver.exe" gives
// "C:\t\". The folder line checked later must therefore end in a separator.
std::string OwnFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string program = path;
    return program.substr(0, program.find_last_of("\\/") + 1);
}

bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Each "NAME LEVEL" line of the decoder's report (this process runs on the
// same processor) is a row of the window's text.
void CheckKernels(const std::string &text) {
    // The report comes from the decoder linked into this driver. Only lines ending in '\n' are
    // checked, so a final line without one is skipped.
    const std::string report = QvxKernelReport();
    for (size_t start = 0, end; (end = report.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = report.substr(start, end - start);
        // The text before the first space is the member name and the rest is the level. For "K
        // L2", member is "K" and level is "L2".
        const std::string member = line.substr(0, line.find(' ')), level = line.substr(line.find(' ') + 1);
        // A row starts with two spaces, the name and a space, and runs to the next CR LF or,
        // failing that, to the end of the text. It must be longer than the level and end with it.
        size_t at = text.find("  " + member + " ");
        size_t lineEnd = at == std::string::npos ? at : text.find("\r\n", at);
        std::string row = at == std::string::npos ? "(none)" : text.substr(at, lineEnd - at);
        Check(row.size() > level.size() && row.compare(row.size() - level.size(), level.size(), level) == 0,
              "kernel row", row, member + " ... " + level);
    }
}

int OpenSystemInfo(const std::string &version) {
    HWND main = driver_checks::WaitForDialog(kShellTitle, 90);
    Check(main != nullptr, "main dialog shown", "none", kShellTitle);
    if (!main) return 1;
    Sleep(1000);
    HWND button = DescendantById(main, kSystemInfoButton);
    Check(button != nullptr, "ToolPanel's System info button present", "none", std::to_string(kSystemInfoButton));
    if (!button) return 1;
    PostMessageA(button, BM_CLICK, 0, 0);
    HWND window = driver_controls::WaitForWindow(nullptr, kSystemTitle, 60);
    Check(window != nullptr, "the shell started OzmSIw.EXE", "none", kSystemTitle);
    if (!window) return 1;
    Sleep(500);
    const std::string text = TextOf(GetDlgItem(window, kText));
    printf("%s\n", text.c_str());
    // For a version argument X, the text must start with exactly "Version X (Ozm Video Tools)"
    // followed by CR LF.
    const std::string versionLine = "Version " + version + " (Ozm Video Tools)\r\n";
    Check(text.compare(0, versionLine.size(), versionLine) == 0, "the toolkit's version first",
          text.substr(0, text.find('\r')), versionLine);
    Check(Has(text, "\r\nProcessors usable: "), "processors usable", "none", "Processors usable: N");
    Check(Has(text, " MB physical, "), "memory", "none", "Memory: N MB physical, N MB available");
    // The driver lies beside the shell and its tools.
    const std::string folderLine = "\r\nFolder: " + OwnFolder() + "\r\n";
    Check(Has(text, folderLine), "the toolkit's folder", "none", folderLine);
    CheckKernels(text);
    PrintRect(window);
    return failures ? 1 : 0;
}

// Returns an empty string when the clipboard cannot be opened or holds no CF_TEXT. The lock is
// released before the clipboard is closed.
std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    HANDLE data = GetClipboardData(CF_TEXT);
    const char *chars = data ? static_cast<const char *>(GlobalLock(data)) : nullptr;
    if (chars) text = chars;
    if (data) GlobalUnlock(data);
    CloseClipboard();
    return text;
}

int Copy() {
    HWND window = SystemWindow();
    if (!window) return 1;
    // Emptying the clipboard first means stale text from an earlier run cannot pass.
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    // SendMessageA returns after the button's handler has run, so the clipboard is read at once
    // without polling.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(kCopy, BN_CLICKED), 0);
    const std::string text = TextOf(GetDlgItem(window, kText));
    Check(ClipboardText() == text, "Copy puts the whole text on the clipboard", ClipboardText(), text);
    return failures ? 1 : 0;
}

int CloseWindowAndWait(HWND window, const char *what) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    return driver_checks::WaitUntilClosed(window, what);
}

int CloseSystemInfo() {
    HWND window = SystemWindow();
    return window ? CloseWindowAndWait(window, "the system information closes") : 1;
}

// On failure, the visible windows still open are printed before returning 1.
int CloseShell() {
    HWND main = driver_checks::WaitForDialog(kShellTitle, 10);
    Check(main != nullptr, "main dialog shown", "none", kShellTitle);
    if (!main) return 1;
    Press(main, IDCANCEL);
    if (driver_checks::WaitUntilClosed(main, "Close ends the shell") == 0) return 0;
    EnumWindows(PrintWindow, 0);
    return 1;
}

}  // namespace

int main(int argc, char **argv) {
    std::string stage = argc > 1 ? argv[1] : "";
    if (stage == "probe") return 0;
    if (stage == "prepare" && argc == 3) return Prepare(argv[2]);
    if (stage == "open-system-info" && argc == 3) return OpenSystemInfo(argv[2]);
    if (stage == "copy") return Copy();
    if (stage == "close-system-info") return CloseSystemInfo();
    if (stage == "close") return CloseShell();
    fprintf(stderr, "usage: ozmsiw_driver <stage> ...\n");
    return 2;
}
