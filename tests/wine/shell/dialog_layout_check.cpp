// Lays out every dialog of the shell for real, as the shell opens it, and
// checks what a person would see: every text fits its control in the dialog's
// own font, every control starting inside a group box stays inside it, and no
// control leaves the dialog's client area. The options dialogs are opened
// through the shell's own entries, so their combos hold the items and
// selections their init handlers give them; each dialog is saved as a
// screenshot (BMP) in the work folder.
//   dialog_layout_check probe
//   dialog_layout_check WORK_FOLDER
#include <windows.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "shell/dialogs/compiler_dialog.h"
#include "shell/dialogs/dialog_entries.h"
#include "shell/dialogs/dialog_host.h"
#include "shell/main/shell_state.h"
#include "shell/port/memory_port.h"
#include "shell/port/win32/win32_controls.h"

namespace {

// Wine's stand-in for "MS Sans Serif" measures a little differently from
// Windows' own, so a text may exceed its room by this much.
constexpr int kTolerancePixels = 2;
// Room a check box or option button keeps for its box and the gaps beside
// its label.
constexpr int kCheckBoxRoomPixels = 20;
// Room inside a push button's edges, and beside a group box's caption.
constexpr int kButtonEdgePixels = 4;
constexpr int kGroupCaptionIndentPixels = 8;

int g_faults = 0;
std::string g_folder;
std::map<std::string, int> g_timesShown;

struct Control {
    HWND window;
    int id;
    std::string className, text;
    LONG style;
    RECT box;  // in the dialog's client coordinates
};

void Fault(const char *dialog, const Control &c, const std::string &what) {
    printf("FAIL %s: control %d \"%s\" %s\n", dialog, c.id, c.text.c_str(), what.c_str());
    ++g_faults;
}

std::string WindowText(HWND window) {
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The text as drawn: "&x" underlines x, "&&" is one ampersand.
std::string Drawn(const std::string &text) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

std::vector<Control> ControlsOf(HWND dialog) {
    std::vector<Control> controls;
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        Control c{w, GetDlgCtrlID(w), "", WindowText(w), GetWindowLongA(w, GWL_STYLE), {}};
        if (!(c.style & WS_VISIBLE)) continue;
        char name[64] = {};
        GetClassNameA(w, name, sizeof name);
        c.className = name;
        GetWindowRect(w, &c.box);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT *>(&c.box), 2);
        controls.push_back(c);
    }
    return controls;
}

bool IsClass(const Control &c, const char *name) { return lstrcmpiA(c.className.c_str(), name) == 0; }
LONG ButtonType(const Control &c) { return c.style & BS_TYPEMASK; }
bool IsGroupBox(const Control &c) { return IsClass(c, "Button") && ButtonType(c) == BS_GROUPBOX; }
int Width(const RECT &r) { return r.right - r.left; }
int Height(const RECT &r) { return r.bottom - r.top; }

// The size of text in the control's font; with a wrap width, laid out in
// lines of at most that width as a static text draws it.
SIZE TextSize(HWND control, const std::string &text, int wrapWidth) {
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT box = {0, 0, wrapWidth > 0 ? wrapWidth : 0, 0};
    UINT format = DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    DrawTextA(dc, text.c_str(), -1, &box, format);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return {Width(box), Height(box)};
}

void CheckWidth(const char *dialog, const Control &c, const std::string &text, int room, const char *what) {
    int width = TextSize(c.window, text, 0).cx;
    if (width > room + kTolerancePixels) {
        Fault(dialog, c,
              std::string(what) + " \"" + text + "\" needs " + std::to_string(width) + " px, has " +
                  std::to_string(room));
    }
}

void CheckLinesFit(const char *dialog, const Control &c, const std::string &text, int room) {
    SIZE laid = TextSize(c.window, text, room);
    if (laid.cx > room + kTolerancePixels || laid.cy > Height(c.box) + kTolerancePixels) {
        Fault(dialog, c,
              "text needs " + std::to_string(laid.cx) + "x" + std::to_string(laid.cy) + " px in lines, has " +
                  std::to_string(room) + "x" + std::to_string(Height(c.box)));
    }
}

void CheckStaticText(const char *dialog, const Control &c) {
    LONG kind = c.style & SS_TYPEMASK;
    if (kind == SS_ICON || kind == SS_BITMAP || c.text.empty()) return;
    std::string text = (c.style & SS_NOPREFIX) ? c.text : Drawn(c.text);
    if (kind == SS_LEFTNOWORDWRAP || kind == SS_SIMPLE) return CheckWidth(dialog, c, text, Width(c.box), "text");
    CheckLinesFit(dialog, c, text, Width(c.box));
}

bool IsCheckOrOption(LONG type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
           type == BS_3STATE || type == BS_AUTO3STATE;
}

void CheckButtonText(const char *dialog, const Control &c) {
    if (c.style & (BS_ICON | BS_BITMAP)) return;
    std::string text = Drawn(c.text);
    LONG type = ButtonType(c);
    if (type == BS_GROUPBOX)
        return CheckWidth(dialog, c, text, Width(c.box) - 2 * kGroupCaptionIndentPixels, "caption");
    int room = Width(c.box) - (IsCheckOrOption(type) ? kCheckBoxRoomPixels : 2 * kButtonEdgePixels);
    if (c.style & BS_MULTILINE) return CheckLinesFit(dialog, c, text, room);
    CheckWidth(dialog, c, text, room, IsCheckOrOption(type) ? "label" : "caption");
}

// The closed combo shows its selected item beside the arrow; the drop-down
// list shows every item.
void CheckComboItems(const char *dialog, const Control &c) {
    int count = static_cast<int>(SendMessageA(c.window, CB_GETCOUNT, 0, 0));
    int selected = static_cast<int>(SendMessageA(c.window, CB_GETCURSEL, 0, 0));
    int listWidth = static_cast<int>(SendMessageA(c.window, CB_GETDROPPEDWIDTH, 0, 0));
    if (listWidth < Width(c.box)) listWidth = Width(c.box);
    int arrow = GetSystemMetrics(SM_CXVSCROLL);
    for (int i = 0; i < count; ++i) {
        char item[512] = {};
        if (SendMessageA(c.window, CB_GETLBTEXTLEN, i, 0) >= static_cast<LRESULT>(sizeof item)) continue;
        SendMessageA(c.window, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        CheckWidth(dialog, c, item, listWidth - kButtonEdgePixels, "list item");
        if (i == selected) CheckWidth(dialog, c, item, Width(c.box) - arrow - kButtonEdgePixels, "shown item");
    }
}

bool Inside(const RECT &inner, const RECT &outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool StartsInside(const RECT &inner, const RECT &outer) {
    return inner.left > outer.left && inner.top > outer.top && inner.left < outer.right && inner.top < outer.bottom;
}

// A group box draws its frame on its rectangle's edges, the top edge through
// the middle of its caption.
void CheckGroupMembers(const char *dialog, const Control &group, const std::vector<Control> &controls) {
    int captionHalf = TextSize(group.window, "Xg", 0).cy / 2;
    RECT inside = {group.box.left + 1, group.box.top + captionHalf, group.box.right - 1, group.box.bottom - 1};
    for (const Control &c : controls) {
        if (c.window == group.window || !StartsInside(c.box, group.box) || Inside(c.box, inside)) continue;
        Fault(dialog, c, "crosses the border of group box \"" + group.text + "\"");
    }
}

// Controls other than group boxes each have a place of their own: a label
// running under its neighbour is hidden by it.
void CheckOverlaps(const char *dialog, const std::vector<Control> &controls) {
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            RECT common;
            if (IsGroupBox(controls[i]) || IsGroupBox(controls[j])) continue;
            if (!IntersectRect(&common, &controls[i].box, &controls[j].box)) continue;
            Fault(dialog, controls[i],
                  "overlaps control " + std::to_string(controls[j].id) + " \"" + controls[j].text + "\"");
        }
    }
}

void CheckLayout(const char *dialog, HWND window) {
    RECT client;
    GetClientRect(window, &client);
    std::vector<Control> controls = ControlsOf(window);
    for (const Control &c : controls) {
        if (!Inside(c.box, client)) Fault(dialog, c, "leaves the dialog's client area");
        if (IsClass(c, "Static")) CheckStaticText(dialog, c);
        if (IsClass(c, "Button")) CheckButtonText(dialog, c);
        if (IsClass(c, "ComboBox")) CheckComboItems(dialog, c);
        if (IsGroupBox(c)) CheckGroupMembers(dialog, c, controls);
    }
    CheckOverlaps(dialog, controls);
    printf("checked %s: %u controls\n", dialog, static_cast<unsigned>(controls.size()));
}

void PumpMessages(int milliseconds) {
    DWORD end = GetTickCount() + static_cast<DWORD>(milliseconds);
    while (static_cast<int>(end - GetTickCount()) > 0) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(20);
    }
}

// The window as it is on the screen, as a 24-bit bottom-up BMP.
void SaveScreenshot(HWND window, const std::string &path) {
    RECT box;
    GetWindowRect(window, &box);
    int width = Width(box), height = Height(box);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void *bits = nullptr;
    HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, width, height, screen, box.left, box.top, SRCCOPY);
    GdiFlush();
    DWORD rowBytes = static_cast<DWORD>((width * 3 + 3) & ~3);
    DWORD pixelBytes = rowBytes * static_cast<DWORD>(height);
    BITMAPFILEHEADER file = {0x4D42, static_cast<DWORD>(sizeof file + sizeof info.bmiHeader) + pixelBytes, 0, 0,
                             static_cast<DWORD>(sizeof file + sizeof info.bmiHeader)};
    if (FILE *f = fopen(path.c_str(), "wb")) {
        fwrite(&file, sizeof file, 1, f);
        fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f);
        fwrite(bits, 1, pixelBytes, f);
        fclose(f);
        printf("screenshot: %s\n", path.c_str());
    }
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

void Inspect(const std::string &templateName, HWND dialog) {
    int shown = ++g_timesShown[templateName];
    std::string name = shown > 1 ? templateName + "_" + std::to_string(shown) : templateName;
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
    PumpMessages(400);
    CheckLayout(name.c_str(), dialog);
    SaveScreenshot(dialog, g_folder + "\\layout_" + name + ".bmp");
}

INT_PTR CALLBACK QuietProcedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

void SetTitle(void *context, const char *text) { SetWindowTextA(static_cast<HWND>(context), text); }
int NoMenu(void *, int, const char *const *, int, int) { return 0; }
void NoEnd(void *, int) {}

// Stands in for the modal runner: the dialog is made, filled by its own init
// handler, inspected and destroyed; 0 tells the entry it was not shown, so
// nothing is started after it.
int InspectInsteadOfRunning(WindowId owner, const DialogProcedureTable *table, void *record) {
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), table->templateName, reinterpret_cast<HWND>(owner),
                                     QuietProcedure, 0);
    if (!dialog) {
        printf("FAIL %s: the template cannot be made into a dialog\n", table->templateName);
        ++g_faults;
        return 0;
    }
    DialogWindow window = {dialog, reinterpret_cast<WindowId>(dialog), Win32DialogControls(dialog), SetTitle, NoMenu,
                           NoEnd};
    table->init(record, &window);
    Inspect(table->templateName, dialog);
    DestroyWindow(dialog);
    return 0;
}

// Templates without an options-dialog table: shown as they are.
void InspectTemplate(const char *templateName, HWND parent) {
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), templateName, parent, QuietProcedure, 0);
    if (!dialog) {
        printf("FAIL %s: the template cannot be made into a dialog\n", templateName);
        ++g_faults;
        return;
    }
    Inspect(templateName, dialog);
    DestroyWindow(dialog);
}

bool WriteFile(const std::string &name, const std::string &bytes) {
    FILE *f = fopen((g_folder + "\\" + name).c_str(), "wb");
    if (!f) return false;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return true;
}

// The owner of the dialogs, and the parent of the ToolPanel, which is a child
// of the system's open-file dialog; shown only for the ToolPanel.
HWND MakeHost() {
    return CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 700, 200, nullptr, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::string(argv[1]) == "probe") return 0;
    if (argc != 2) {
        fprintf(stderr, "usage: dialog_layout_check WORK_FOLDER\n");
        return 2;
    }
    g_folder = argv[1];
    const std::string quarv = "clip.qvx", drovel = "old.drl";
    if (!WriteFile(quarv, "QVXi" + std::string(60, '\0')) || !WriteFile(drovel, "DRL4" + std::string(60, '\0')) ||
        !WriteFile("clip.bmp", "BM")) {
        printf("FAIL cannot write the fixture files in %s\n", g_folder.c_str());
        return 1;
    }
    HWND host = MakeHost();
    MemoryPort port;
    Shell shell;
    shell.port = MemoryUiPort(&port);
    shell.mainDialog = reinterpret_cast<WindowId>(host);
    shell.programFolder = g_folder + "\\";
    shell.settings.currentFolder = g_folder;
    port.tempFolder = g_folder;
    SetModalDialogRunner(InspectInsteadOfRunning);

    auto highlight = [&](const std::string &name) { shell.selection = port.selection = "\"" + name + "\""; };
    highlight("clip.bmp");
    OpenCompressor(&shell);
    OpenDrovelCompressor(&shell);
    highlight(quarv);
    OpenConverter(&shell);
    OpenMixerChoice(&shell);
    highlight(drovel);
    OpenDrovelMixer(&shell);
    OpenPlayerOptions(&shell, &quarv);
    OpenPlayerOptions(&shell, &drovel);
    OpenCompiler(&shell, shell.mainDialog, "\"" + quarv + "\"", "", true);
    OpenCompiler(&shell, shell.mainDialog, "\"" + drovel + "\"", "", false);
    InspectTemplate("LISTFILE", host);
    ShowWindow(host, SW_SHOW);
    InspectTemplate("OZMVID", host);

    const char *const expected[] = {"QUARVCOMP", "DRLCOMP", "QUARVCONV", "QUARVMIX", "DROVMIX",
                                    "QUARVPLAY", "DRLPLAY", "OZM2EXE",   "LISTFILE", "OZMVID"};
    for (const char *name : expected) {
        if (g_timesShown[name] == 0) {
            printf("FAIL %s was never opened (boxes the shell showed instead: %u)\n", name,
                   static_cast<unsigned>(port.boxes.size()));
            ++g_faults;
        }
    }
    for (const RecordedBox &box : port.boxes) printf("box: %s\n", box.text.c_str());
    DestroyWindow(host);
    printf("%d layout fault(s)\n", g_faults);
    return g_faults == 0 ? 0 : 1;
}
