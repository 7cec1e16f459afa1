// The program ozmvideo: the system's open-file dialog with the ToolPanel
// attached through its template and hook. The program lives exactly as long as
// that dialog.
#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "shell/main/media_filters.h"
#include "shell/main/messages.h"
#include "shell/main/placement.h"
#include "shell/main/settings.h"
#include "shell/main/shell_state.h"
#include "shell/main/tool_messages.h"
#include "shell/main/tool_panel.h"
#include "shell/port/win32/win32_port.h"

namespace {

// Explorer style with the ToolPanel as template and hook, multiple selection, existing files and
// folders only, and no read-only box.
constexpr DWORD kMainDialogFlags = OFN_ENABLESIZING | OFN_LONGNAMES | OFN_EXPLORER | OFN_FILEMUSTEXIST |
                                   OFN_PATHMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK |
                                   OFN_HIDEREADONLY;
static_assert(kMainDialogFlags == 0xA81A64, "the main dialog's flags");

// The window procedures are callbacks without a context of their own, so the
// one shell of the process and its window state are reached from here.
struct MainWindow {
    // The one Shell of the process, which every callback below reaches through g_main.
    Shell shell;
    Win32PortState port = {};
    // True until ShowFirstTime runs. Whichever comes first, the panel's showing or CDN_INITDONE,
    // leads there.
    bool firstShow = true;
    // Cleared by whichever restores the placement first, ShowFirstTime or the frame's
    // WM_SHOWWINDOW, so the placement is restored once.
    bool placementPending = true;
    bool sizable = false;
    bool measured = false;
    // Filled once by MeasurePanelOnce; RestorePlacement halves its margin for a dialog that is not
    // sizable.
    PanelMeasures measures = {0, 0};
    // The system dialog's own window procedure, to which FrameProcedure passes messages on.
    WNDPROC dialogProcedure = nullptr;
};
MainWindow *g_main;

HWND MainDialog() { return reinterpret_cast<HWND>(g_main->shell.mainDialog); }
HWND ToolPanel() { return reinterpret_cast<HWND>(g_main->shell.toolPanel); }

ScreenRect ToScreenRect(const RECT &r) { return {r.left, r.top, r.right, r.bottom}; }

// Only the left and right screen edges of the group box and the first button enter the measures.
void MeasurePanelOnce() {
    if (g_main->measured) return;
    g_main->measured = true;
    RECT group, button;
    GetWindowRect(GetDlgItem(ToolPanel(), IDG_TOOLS), &group);
    GetWindowRect(GetDlgItem(ToolPanel(), IDB_QUARV), &button);
    g_main->measures = MeasurePanel(ToScreenRect(group), ToScreenRect(button));
}

void SetFrameStyle(HWND frame, LONG add, LONG remove) {
    LONG style = GetWindowLongA(frame, GWL_STYLE);
    SetWindowLongA(frame, GWL_STYLE, (style | add) & ~remove);
    SetWindowPos(frame, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

// Reads the frame's current placement, replaces its normal rectangle with the remembered one and
// sets it back, keeping the show state it has.
void RestorePlacement(HWND frame) {
    WINDOWPLACEMENT placement;
    placement.length = sizeof placement;
    GetWindowPlacement(frame, &placement);
    ScreenRect normal =
        RestoredNormalPosition(ToScreenRect(placement.rcNormalPosition), g_main->sizable, g_main->shell.settings);
    placement.rcNormalPosition = {normal.left, normal.top, normal.right, normal.bottom};
    // Measured before the halving below, so a later call cannot overwrite the halved margin.
    MeasurePanelOnce();
    if (g_main->sizable) {
        SetWindowPlacement(frame, &placement);
        return;
    }
    // A dialog that is not sizable only takes its position with a sizing frame.
    HMENU menu = GetSystemMenu(frame, FALSE);
    SetFrameStyle(frame, WS_THICKFRAME, 0);
    InsertMenuA(menu, 2, MF_BYPOSITION | MF_STRING, SC_SIZE, "&Size");
    // Gives a smaller minimum width: a 300-pixel panel with margin 32 tracks down to 316 instead
    // of 332.
    g_main->measures.margin /= 2;
    SetWindowPlacement(frame, &placement);
    // The sizing frame and the Size item go away right after the placement is set, so the dialog
    // stays fixed in size.
    SetFrameStyle(frame, 0, WS_THICKFRAME);
    RemoveMenu(menu, SC_SIZE, MF_BYCOMMAND);
}

// Subclass of the system dialog's frame; messages it does not end here reach the original
// procedure.
LRESULT CALLBACK FrameProcedure(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY: {
        WINDOWPLACEMENT placement;
        placement.length = sizeof placement;
        if (GetWindowPlacement(frame, &placement)) {
            // Stored in the settings only; SaveSettings in WinMain writes them after the dialog
            // has returned.
            RememberNormalPosition(ToScreenRect(placement.rcNormalPosition), &g_main->shell.settings);
        }
        break;
    }
    case WM_SIZE:
        // Keeps the system dialog from laying out its controls for a zero size.
        if (wParam == SIZE_MINIMIZED) return 0;
        break;
    case WM_SHOWWINDOW:
        // Skipped when ShowFirstTime has already restored the placement.
        if (g_main->placementPending && !g_main->firstShow) {
            g_main->placementPending = false;
            RestorePlacement(frame);
        }
        break;
    case WM_GETMINMAXINFO: {
        // Measuring needs the panel's handle, which is 0 until ShowFirstTime.
        if (g_main->shell.toolPanel) MeasurePanelOnce();
        // The original procedure fills the structure first; only its minimum track width is then
        // replaced.
        LRESULT result = CallWindowProcA(g_main->dialogProcedure, frame, message, wParam, lParam);
        reinterpret_cast<MINMAXINFO *>(lParam)->ptMinTrackSize.x = MinimumTrackWidth(g_main->measures);
        return result;
    }
    default:
        // The tools post to the main dialog itself, the window their /# names.
        if (HandleToolMessage(&g_main->shell, message)) return 0;
        break;
    }
    return CallWindowProcA(g_main->dialogProcedure, frame, message, wParam, lParam);
}

// Adds Restore, Minimize and Maximize texts to the frame's system menu and sets the frame's boxes
// to match. A menu with fewer than three items counts as a dialog that is not sizable. It gets a
// minimize box, loses the maximize box, and sizable is set to false.
void AdaptSystemMenu(HWND frame) {
    HMENU menu = GetSystemMenu(frame, FALSE);
    const UINT item = MF_BYPOSITION | MF_STRING;
    // Counted before Restore is inserted at position 0, so the later positions count that item
    // too.
    int count = GetMenuItemCount(menu);
    InsertMenuA(menu, 0, item, SC_RESTORE, "&Restore");
    if (count < 3) {
        InsertMenuA(menu, 2, item, SC_MINIMIZE, "Mi&nimize");
        SetFrameStyle(frame, WS_MINIMIZEBOX, WS_MAXIMIZEBOX);
        g_main->sizable = false;
    } else {
        InsertMenuA(menu, 3, item, SC_MINIMIZE, "Mi&nimize");
        InsertMenuA(menu, 4, item, SC_MAXIMIZE, "Ma&ximize");
        SetFrameStyle(frame, WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0);
        g_main->sizable = true;
    }
}

void ShowFirstTime(HWND panel) {
    g_main->firstShow = false;
    HWND frame = GetParent(panel);
    // The panel is the template's child window; its parent is the system dialog frame, which the
    // shell treats as the main dialog.
    g_main->shell.toolPanel = reinterpret_cast<WindowId>(panel);
    g_main->shell.mainDialog = reinterpret_cast<WindowId>(frame);
    g_main->port.mainDialog = g_main->shell.mainDialog;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HICON quarvIcon = LoadIconA(instance, "OZMVID");
    HICON drovelIcon = LoadIconA(instance, "DRLVID");
    SendDlgItemMessageA(panel, IDB_QUARV, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(quarvIcon));
    SendDlgItemMessageA(panel, IDB_DROV, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(drovelIcon));
    SetClassLongPtrA(frame, GCLP_HICON, reinterpret_cast<LONG_PTR>(quarvIcon));
    AdaptSystemMenu(frame);
    SendMessageA(frame, CDM_SETCONTROLTEXT, IDOK, reinterpret_cast<LPARAM>("&Play"));
    SendMessageA(frame, CDM_SETCONTROLTEXT, IDCANCEL, reinterpret_cast<LPARAM>("Close"));
    // Installed only now, so messages the frame received earlier never reached FrameProcedure.
    g_main->dialogProcedure =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FrameProcedure)));
    // When the frame is on screen already, its own showing has passed.
    if (IsWindowVisible(frame) && g_main->placementPending) {
        g_main->placementPending = false;
        RestorePlacement(frame);
    }
}

void OnShow(HWND panel) {
    if (g_main->firstShow) ShowFirstTime(panel);
    PostShowMessages(g_main->shell);
}

UINT_PTR OnNotify(HWND panel, const OFNOTIFYA *notice) {
    switch (notice->hdr.code) {
    case CDN_INITDONE:
        // Some systems never send the panel its showing; start here then.
        if (g_main->firstShow) OnShow(panel);
        return 0;
    case CDN_FOLDERCHANGE: {
        char folder[256];
        if (SendMessageA(MainDialog(), CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder)) > 0) {
            // The new folder becomes CurrentFolder, which SaveSettings stores as Path, and the
            // next start opens the dialog there.
            g_main->shell.settings.currentFolder = folder;
        }
        return 0;
    }
    case CDN_FILEOK:
        // "&Play", Enter and double-click play the Selection; the dialog stays.
        SetWindowLongPtrA(panel, DWLP_MSGRESULT, 1);
        // Posted, so playing runs only after this notification has returned.
        PostMessageA(panel, MSG_PLAY_SELECTION, 0, 0);
        return 1;
    default: return 0;
    }
}

UINT_PTR CALLBACK ToolPanelProcedure(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_SHOWWINDOW:
        if (wParam) OnShow(panel);
        return 0;
    case WM_NOTIFY: return OnNotify(panel, reinterpret_cast<const OFNOTIFYA *>(lParam));
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) HandleToolPanelCommand(&g_main->shell, LOWORD(wParam));
        return 0;
    // Returns 1 for a handled private message; 0 leaves every other message to the system dialog.
    default: return HandlePrivateMessage(&g_main->shell, message, lParam) ? 1 : 0;
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    // Static, so g_main stays valid for every callback until the program ends.
    static MainWindow window;
    g_main = &window;
    Shell &shell = window.shell;
    window.port.waitCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32514));  // IDC_WAIT
    // Set first, because LoadSettings and RegisterToolMessages work through the port.
    shell.port = Win32UiPort(&window.port);
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    SetProgramFolder(&shell, module);
    SetStartupArgument(&shell, commandLine);
    // Loaded before the dialog is filled, since lpstrInitialDir points into the loaded
    // CurrentFolder.
    LoadSettings(shell.port, &shell.settings);
    RegisterToolMessages(&shell);

    std::string filter = MediaFilterList();
    std::vector<char> fileBuffer(kSelectionSize, 0);  // the dialog's own result, never read
    OPENFILENAMEA dialog;
    ZeroMemory(&dialog, sizeof dialog);
    // The structure size of older systems, without the fields added after it.
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    dialog.hInstance = instance;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = fileBuffer.data();
    dialog.nMaxFile = kSelectionSize;
    dialog.lpstrInitialDir = shell.settings.currentFolder.c_str();
    dialog.lpstrTitle = "Ozm Video Tools";
    dialog.Flags = kMainDialogFlags;
    dialog.lpstrDefExt = "qvx";
    dialog.lpfnHook = ToolPanelProcedure;
    dialog.lpTemplateName = "OZMVID";
    // Blocks for the program's whole life: the hook and the frame subclass do all the work, and
    // the call returns when the dialog closes.
    GetOpenFileNameA(&dialog);

    // Runs after the dialog is gone, so the placement taken on WM_DESTROY is written too.
    SaveSettings(shell.port, shell.settings);
    return 0;
}
