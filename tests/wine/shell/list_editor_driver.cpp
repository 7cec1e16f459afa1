// Drives the list-file editor of the real ozmvideo.exe, started with a .LIST
// file as its argument: answers the new-version question, edits the list as a
// user would, saves it on closing and checks the file's bytes.
//   list_editor_driver probe                   runs at all
//   list_editor_driver prepare <data folder>   settings and the list file
//   list_editor_driver edit <data folder>      the editor's contents and edits
//   list_editor_driver save <data folder>      "&Close", "Yes" to saving, the bytes
//   list_editor_driver close                   closes the shell
//   list_editor_driver settings                what the shell wrote
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/wine/shell/driver_checks.h"

namespace {

using driver_checks::Check;
using driver_checks::failures;
using driver_checks::ReadWholeFile;
using driver_checks::Today;
using driver_checks::WaitForDialog;

const char kSection[] = "Ozm Video Tools";
const char kMainTitle[] = "Ozm Video Tools";
const char kListName[] = "\\movies.LIST";
constexpr int kListBox = 300;
constexpr int kStartEdit = 500, kEndEdit = 501, kLoopEdit = 502;
constexpr int kDuplicate = 604, kMoveUp = 605, kRemove = 603;
constexpr int kMessageText = 0xFFFF;  // the static text of a message box

void CheckEqual(const char *what, const std::string &got, const std::string &expected) {
    Check(got == expected, what, got, expected);
}

// Line ends made visible, so that a failure shows them.
std::string Visible(const std::string &bytes) {
    std::string text;
    for (char c : bytes) text += c == '\r' ? std::string("<CR>") : c == '\n' ? std::string("<LF>") : std::string(1, c);
    return text;
}

// Asked of the window itself: for controls of another process the system's
// own copy of the window text is not the control's content.
std::string TextOf(HWND window) {
    char text[1024] = {};
    SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

std::vector<std::string> ListItems(HWND editor) {
    HWND list = GetDlgItem(editor, kListBox);
    std::vector<std::string> items;
    int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    // Across processes the list box hands its items over as UTF-16.
    for (int i = 0; i < count; ++i) {
        wchar_t wide[512] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(wide));
        char text[512] = {};
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
        items.push_back(text);
    }
    return items;
}

std::string Joined(const std::vector<std::string> &items) {
    std::string text;
    for (const std::string &item : items) text += "[" + item + "]";
    return text;
}

// What a user's typing does: the edit's text changes and it tells its dialog.
void TypeInto(HWND editor, int id, const char *text) {
    SendMessageA(GetDlgItem(editor, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void SelectItem(HWND editor, int index) {
    HWND list = GetDlgItem(editor, kListBox);
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(editor, WM_COMMAND, MAKEWPARAM(kListBox, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void Press(HWND editor, int id) {
    SendMessageA(editor, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(editor, id)));
}

void Answer(HWND box, int answer) { PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0); }

std::string EditorTitle(const std::string &dataFolder) { return "List file editor - " + dataFolder + kListName; }

int Prepare(const std::string &data) {
    WriteProfileStringA(kSection, "Path", data.c_str());
    WriteProfileStringA(kSection, "X", "20");
    WriteProfileStringA(kSection, "Y", "20");
    // The release's own date: the periodic version check asks at once.
    WriteProfileStringA(kSection, "LastVersionCheckDate", nullptr);
    std::string list = data + "\\clip.avi /S10 /E200 /L3\r\nD:\\other\\y.bmp\r\n" + data + "\\x.bmp\r\n";
    FILE *f = fopen((data + kListName).c_str(), "wb");
    if (!f) return 1;
    fwrite(list.data(), 1, list.size(), f);
    fclose(f);
    return 0;
}

int Edit(const std::string &data) {
    HWND question = WaitForDialog("New version check...", 90);
    Check(question != nullptr, "periodic version question asked", "none", "New version check...");
    if (question) {
        std::string text = TextOf(GetDlgItem(question, kMessageText));
        Check(text.rfind("It's been a while since you checked", 0) == 0, "version question text", text,
              "It's been a while since you checked...");
        Answer(question, IDNO);
    }
    HWND editor = WaitForDialog(EditorTitle(data).c_str(), 30);
    Check(editor != nullptr, "list editor opened on the argument", "none", EditorTitle(data));
    if (!editor) return 1;
    Sleep(300);
    CheckEqual("entries relative to the list folder", Joined(ListItems(editor)),
               "[clip.avi /S10 /E200 /L3][D:\\other\\y.bmp][x.bmp]");
    CheckEqual("start of the first entry", TextOf(GetDlgItem(editor, kStartEdit)), "10");
    CheckEqual("end of the first entry", TextOf(GetDlgItem(editor, kEndEdit)), "200");
    CheckEqual("loops of the first entry", TextOf(GetDlgItem(editor, kLoopEdit)), "3");

    TypeInto(editor, kLoopEdit, "");
    TypeInto(editor, kStartEdit, "5");
    SelectItem(editor, 2);
    CheckEqual("values of the selected entry", TextOf(GetDlgItem(editor, kStartEdit)), "");
    TypeInto(editor, kLoopEdit, "2");
    Press(editor, kMoveUp);
    Press(editor, kDuplicate);
    CheckEqual("entries after editing", Joined(ListItems(editor)),
               "[clip.avi /S5 /E200][x.bmp /L2][x.bmp /L2][D:\\other\\y.bmp]");
    SelectItem(editor, 3);
    Press(editor, kRemove);
    CheckEqual("entries after removing", Joined(ListItems(editor)), "[clip.avi /S5 /E200][x.bmp /L2][x.bmp /L2]");
    CheckEqual("selection after removing the last",
               std::to_string(SendDlgItemMessageA(editor, kListBox, LB_GETCURSEL, 0, 0)), "2");
    CheckEqual("window text keeps the list name", TextOf(editor), EditorTitle(data));
    return failures ? 1 : 0;
}

int Save(const std::string &data) {
    HWND editor = WaitForDialog(EditorTitle(data).c_str(), 10);
    if (!editor) return 1;
    PostMessageA(editor, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(editor, IDOK)));
    HWND question = WaitForDialog("Save?", 10);
    Check(question != nullptr, "save question on closing", "none", "Save?");
    if (question) {
        CheckEqual("save question text", TextOf(GetDlgItem(question, kMessageText)),
                   "You have changed this list file, would you like to save it?");
        Answer(question, IDYES);
    }
    for (int i = 0; i < 100 && IsWindow(editor); ++i) Sleep(100);
    Check(!IsWindow(editor), "editor closed after saving", "open", "closed");
    std::string expected = data + "\\clip.avi /S5 /E200\r\n" + data + "\\x.bmp /L2\r\n" + data + "\\x.bmp /L2\r\n";
    CheckEqual("list file bytes", Visible(ReadWholeFile(data + kListName)), Visible(expected));
    return failures ? 1 : 0;
}

int Close() {
    HWND dialog = WaitForDialog(kMainTitle, 10);
    if (!dialog) return 1;
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    for (int i = 0; i < 100 && IsWindow(dialog); ++i) Sleep(100);
    Check(!IsWindow(dialog), "shell closed", "open", "closed");
    return failures ? 1 : 0;
}

int Settings() {
    char value[64];
    GetProfileStringA(kSection, "LastVersionCheckDate", "(missing)", value, sizeof value);
    CheckEqual("date of the version question noted", value, Today());
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char **argv) {
    std::string command = argc >= 2 ? argv[1] : "";
    std::string data = argc >= 3 ? argv[2] : "";
    if (command == "probe") return 0;
    if (command == "prepare" && argc == 3) return Prepare(data);
    if (command == "edit" && argc == 3) return Edit(data);
    if (command == "save" && argc == 3) return Save(data);
    if (command == "close") return Close();
    if (command == "settings") return Settings();
    fprintf(stderr, "usage: list_editor_driver probe|prepare|edit|save|close|settings ...\n");
    return 2;
}
