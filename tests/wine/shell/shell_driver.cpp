// Drives the real ozmvideo.exe from outside, as a user would: finds its
// window, types a name into the file-name box, presses ToolPanel buttons and
// reads what the started stub tools recorded.
//   shell_driver probe                          runs at all
//   shell_driver prepare <data folder>          settings and media files
//   shell_driver drive <program folder>         the checks of a running shell
//   shell_driver close                          "Close", then waits for the end
//   shell_driver settings <data folder>         what the shell wrote at exit
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/wine/shell/driver_checks.h"

namespace {

using driver_checks::Check;
using driver_checks::failures;
using driver_checks::ReadWholeFile;
using driver_checks::Today;

const char kSection[] = "Ozm Video Tools";
const char kTitle[] = "Ozm Video Tools";
constexpr int kFileNameEdit = 0x480;   // edt1 of the system's open dialog
constexpr int kFileNameCombo = 0x47C;  // cmb13, the same box on newer systems
constexpr int kAnalyzeButton = 160;
constexpr int kSystemInfoButton = 158;

bool WriteFileBytes(const std::string &path, const char *bytes, size_t count) {
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) return false;
    fwrite(bytes, 1, count, f);
    fclose(f);
    return true;
}

HWND WaitForMainDialog(int seconds) { return driver_checks::WaitForDialog(kTitle, seconds); }

std::string TextOf(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

struct ChildSearch {
    int id;
    HWND found;
};

BOOL CALLBACK FindChild(HWND child, LPARAM lParam) {
    ChildSearch *search = reinterpret_cast<ChildSearch *>(lParam);
    if (GetDlgCtrlID(child) == search->id) {
        search->found = child;
        return FALSE;
    }
    return TRUE;
}

HWND DescendantById(HWND parent, int id) {
    ChildSearch search = {id, nullptr};
    EnumChildWindows(parent, FindChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void SetFileNameBox(HWND dialog, const char *name) {
    HWND box = GetDlgItem(dialog, kFileNameCombo);
    if (!box) box = GetDlgItem(dialog, kFileNameEdit);
    SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name));
}

// Waits for the stub's record and takes it away for the next run.
std::string WaitForRecord(const std::string &path, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        std::string text = ReadWholeFile(path);
        if (!text.empty()) {
            Sleep(100);
            text = ReadWholeFile(path);
            DeleteFileA(path.c_str());
            return text;
        }
        Sleep(100);
    }
    return "(nothing recorded)";
}

void PressToolPanelButton(HWND dialog, int id) {
    HWND button = DescendantById(dialog, id);
    if (!button) {
        Check(false, "ToolPanel button present", "none", std::to_string(id));
        return;
    }
    PostMessageA(button, BM_CLICK, 0, 0);
}

int Prepare(const char *dataFolder) {
    WriteProfileStringA(kSection, "Path", dataFolder);
    WriteProfileStringA(kSection, "X", "40");
    WriteProfileStringA(kSection, "Y", "30");
    // Checked for a new version today: the periodic question stays away.
    WriteProfileStringA(kSection, "LastVersionCheckDate", Today().c_str());
    // Other Wine tests of the same prefix save their own converter options.
    WriteProfileStringA(kSection, "QuarvConv", nullptr);
    std::string folder = dataFolder;
    bool ok = WriteFileBytes(folder + "\\clip.qvx", "QVXi\0\0\0\0", 8) &&
              WriteFileBytes(folder + "\\song.wav", "RIFF\0\0\0\0WAVE", 12);
    return ok ? 0 : 1;
}

int Drive(const char *programFolder) {
    HWND dialog = WaitForMainDialog(90);
    Check(dialog != nullptr, "main dialog shown", "none", kTitle);
    if (!dialog) return 1;
    Sleep(1000);  // let the ToolPanel finish its first showing
    Check(TextOf(GetDlgItem(dialog, IDOK)) == "&Play", "Open relabelled", TextOf(GetDlgItem(dialog, IDOK)), "&Play");
    Check(TextOf(GetDlgItem(dialog, IDCANCEL)) == "Close", "Cancel relabelled", TextOf(GetDlgItem(dialog, IDCANCEL)),
          "Close");
    HWND analyze = DescendantById(dialog, kAnalyzeButton);
    Check(analyze && TextOf(analyze) == "Analy&ze file", "ToolPanel attached", analyze ? TextOf(analyze) : "none",
          "Analy&ze file");
    std::string folder = programFolder;
    int handle = static_cast<int>(reinterpret_cast<intptr_t>(dialog));

    SetFileNameBox(dialog, "clip.qvx");
    PressToolPanelButton(dialog, kAnalyzeButton);
    std::string expected = folder + "OzmAna.EXE \"clip.qvx|0\"";
    std::string got = WaitForRecord(folder + "OzmAna.cmdline", 30);
    Check(got == expected, "analyser command line", got, expected);

    PressToolPanelButton(dialog, kSystemInfoButton);
    expected = folder + "OzmSIw.EXE /#" + std::to_string(handle);
    got = WaitForRecord(folder + "OzmSIw.cmdline", 30);
    Check(got == expected, "system information command line", got, expected);

    // "&Play" plays the Selection and the dialog stays open.
    SetFileNameBox(dialog, "clip.qvx");
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    expected = folder + "QuarvPlay.exe  \"clip.qvx\" /! /#" + std::to_string(handle) + " ";
    got = WaitForRecord(folder + "QuarvPlay.cmdline", 30);
    Check(got == expected, "player command line", got, expected);
    Sleep(500);
    Check(IsWindow(dialog) && IsWindowVisible(dialog), "dialog stays after play", "closed", "open");
    return failures ? 1 : 0;
}

int Close() {
    HWND dialog = WaitForMainDialog(5);
    if (!dialog) return 1;
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    for (int i = 0; i < 100 && IsWindow(dialog); ++i) Sleep(100);
    Check(!IsWindow(dialog), "Close ends the dialog", "open", "closed");
    return failures ? 1 : 0;
}

int Settings(const char *dataFolder) {
    char value[256];
    GetProfileStringA(kSection, "Path", "(missing)", value, sizeof value);
    Check(_stricmp(value, dataFolder) == 0, "Path written at exit", value, dataFolder);
    GetProfileStringA(kSection, "QuarvConv", "(missing)", value, sizeof value);
    Check(strcmp(value, "/z") == 0, "defaults written at exit", value, "/z");
    GetProfileStringA(kSection, "W", "(missing)", value, sizeof value);
    Check(atoi(value) > 0, "frame width remembered", value, "> 0");
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 2 && strcmp(argv[1], "probe") == 0) return 0;
    if (argc == 3 && strcmp(argv[1], "prepare") == 0) return Prepare(argv[2]);
    if (argc == 3 && strcmp(argv[1], "drive") == 0) return Drive(argv[2]);
    if (argc == 2 && strcmp(argv[1], "close") == 0) return Close();
    if (argc == 3 && strcmp(argv[1], "settings") == 0) return Settings(argv[2]);
    fprintf(stderr, "usage: shell_driver prepare|drive|close|settings ...\n");
    return 2;
}
