// Drives the player options of the real ozmvideo.exe, opened from a start-up
// argument: "&Play" and "Make &EXE" start stub tools whose command lines are
// checked, and the dialogs wait for their screenshots.
//   player_driver probe                          runs at all
//   player_driver prepare <data>                 settings and the videos
//   player_driver play <data> <app>              "&Play" with the saved switches
//   player_driver exe <data> <app>               "Make &EXE" opens the compiler
//   player_driver compile <data> <app>           "Co&mpile", then the player closes
//   player_driver drovel                         the Drovel player, then it closes
//   player_driver close                          closes the shell
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/wine/shell/driver_checks.h"

namespace {

using driver_checks::Check;
using driver_checks::failures;
using driver_checks::ReadWholeFile;
using driver_checks::Today;
using driver_checks::WaitForDialog;

const char kSection[] = "Ozm Video Tools";
const char kCompilerTitle[] = "Ozm Video to EXE Compiler...";
constexpr int kLoopTick = 500, kMakeExe = 601;
constexpr int kExeInput = 500, kExeOutput = 502, kExeSwitches = 505;

void CheckEqual(const char *what, const std::string &got, const std::string &expected) {
    Check(got == expected, what, got, expected);
}

std::string TextOf(HWND window) {
    char text[2048] = {};
    SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

struct Search {
    const char *prefix;
    HWND found;
};

BOOL CALLBACK MatchPrefix(HWND window, LPARAM lParam) {
    Search *search = reinterpret_cast<Search *>(lParam);
    if (!IsWindowVisible(window)) return TRUE;
    if (TextOf(window).rfind(search->prefix, 0) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

// A visible top-level window whose title starts with the prefix.
HWND WaitForTitle(const char *prefix, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        Search search = {prefix, nullptr};
        EnumWindows(MatchPrefix, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        Sleep(100);
    }
    return nullptr;
}

void Press(HWND dialog, int id) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The command line a stub recorded, once it has been written.
std::string WaitForRecord(const std::string &path) {
    for (int i = 0; i < 300; ++i) {
        std::string bytes = ReadWholeFile(path);
        if (!bytes.empty()) return bytes;
        Sleep(100);
    }
    return "";
}

// The command up to its " /#" handle, which changes from run to run.
std::string BeforeHandle(const std::string &command) { return command.substr(0, command.find(" /#")); }

int Prepare(const std::string &data) {
    WriteProfileStringA(kSection, "Path", data.c_str());
    WriteProfileStringA(kSection, "LastVersionCheckDate", Today().c_str());
    WriteProfileStringA(kSection, "QuarvPlay", " /l /s");
    for (const char *name : {"\\clip.qvx", "\\old.drl"}) {
        FILE *f = fopen((data + name).c_str(), "wb");
        if (!f) return 1;
        fputs(name[1] == 'c' ? "QVXi" : "DRL4", f);
        fclose(f);
    }
    return 0;
}

int Play(const std::string &data, const std::string &app) {
    HWND player = WaitForTitle("Quarv Player - ", 60);
    Check(player != nullptr, "player options opened on the argument", "none", "Quarv Player - ...");
    if (!player) return 1;
    CheckEqual("window text", TextOf(player), "Quarv Player - \"" + data + "\\clip.qvx\" ...");
    Check(IsDlgButtonChecked(player, kLoopTick) == BST_CHECKED, "saved /l ticks the loop", "clear", "ticked");
    Press(player, IDOK);
    std::string command = WaitForRecord(app + "QuarvPlay.cmdline");
    CheckEqual("player command", BeforeHandle(command), app + "QuarvPlay.exe  \"" + data + "\\clip.qvx\"   /l /s");
    Sleep(300);
    Check(IsWindow(player) != FALSE, "player options stay open after playing", "closed", "open");
    // The screenshot follows: let the dialog repaint after the stub's start.
    RedrawWindow(player, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(500);
    return failures ? 1 : 0;
}

int MakeExe(const std::string &data) {
    HWND player = WaitForTitle("Quarv Player - ", 10);
    if (!player) return 1;
    Press(player, kMakeExe);
    HWND compiler = WaitForDialog(kCompilerTitle, 30);
    Check(compiler != nullptr, "compiler opened by Make EXE", "none", kCompilerTitle);
    if (!compiler) return 1;
    CheckEqual("compiler input list", TextOf(GetDlgItem(compiler, kExeInput)), "\"" + data + "\\clip.qvx\"");
    CheckEqual("compiler output proposal", TextOf(GetDlgItem(compiler, kExeOutput)), data + "\\clip.exe");
    CheckEqual("compiler player switches", TextOf(GetDlgItem(compiler, kExeSwitches)), "/l /s");
    return failures ? 1 : 0;
}

int Compile(const std::string &data, const std::string &app) {
    HWND compiler = WaitForDialog(kCompilerTitle, 10);
    if (!compiler) return 1;
    Press(compiler, IDOK);
    std::string command = WaitForRecord(app + "OZM2EXE.cmdline");
    std::string expected = app + "OZM2EXE.EXE \"" + app + "QuarvPlay.exe\" \"" + data + "\\clip.exe\" \"/l /s\" ";
    CheckEqual("compiler command", BeforeHandle(command), expected);
    std::string input = "\"" + data + "\\clip.qvx\"";
    Check(command.size() >= input.size() && command.compare(command.size() - input.size(), input.size(), input) == 0,
          "compiler command ends with the input list", command, "... " + input);
    HWND player = WaitForTitle("Quarv Player - ", 10);
    if (player) Press(player, IDCANCEL);
    return failures ? 1 : 0;
}

int Drovel() {
    HWND player = WaitForTitle("Drovel Player - ", 60);
    Check(player != nullptr, "Drovel player options opened on the argument", "none", "Drovel Player - ...");
    return failures ? 1 : 0;
}

int CloseDrovel() {
    HWND player = WaitForTitle("Drovel Player - ", 10);
    if (!player) return 1;
    Press(player, IDCANCEL);
    return 0;
}

int Close() {
    HWND dialog = WaitForDialog("Ozm Video Tools", 30);
    if (!dialog) return 1;
    Press(dialog, IDCANCEL);
    for (int i = 0; i < 100 && IsWindow(dialog); ++i) Sleep(100);
    Check(!IsWindow(dialog), "shell closed", "open", "closed");
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char **argv) {
    std::string command = argc >= 2 ? argv[1] : "";
    std::string data = argc >= 3 ? argv[2] : "";
    std::string app = argc >= 4 ? argv[3] : "";
    if (command == "probe") return 0;
    if (command == "prepare" && argc == 3) return Prepare(data);
    if (command == "play" && argc == 4) return Play(data, app);
    if (command == "exe" && argc == 3) return MakeExe(data);
    if (command == "compile" && argc == 4) return Compile(data, app);
    if (command == "drovel") return Drovel();
    if (command == "close-drovel") return CloseDrovel();
    if (command == "close") return Close();
    fprintf(stderr, "usage: player_driver probe|prepare|play|exe|compile|drovel|close-drovel|close ...\n");
    return 2;
}
