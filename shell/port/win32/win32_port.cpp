/*
 * Fills a UiPort with the Win32 services, mostly one system call each with values passed through
 * unchanged. The context is a Win32PortState, read only by FetchSelection and
 * RefreshFolderListing, which need its mainDialog, and by ShowWaitCursor, which keeps its cursors
 * there. mainDialog must be set before those two are used; every other function ignores the
 * context.
 */
#include "shell/port/win32/win32_port.h"

#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

#include "shell/util/timer.h"

namespace {

HWND Window(WindowId id) { return reinterpret_cast<HWND>(id); }
Win32PortState &State(void *context) { return *static_cast<Win32PortState *>(context); }

int MessageBoxCall(void *, WindowId owner, const char *text, const char *caption, unsigned style) {
    return MessageBoxA(Window(owner), text, caption, style);
}

OPENFILENAMEA Describe(const FileDialogRequest &r) {
    OPENFILENAMEA ofn;
    // Zeroed first so every field the request does not carry stays empty or off.
    memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner = Window(r.owner);
    ofn.hInstance = GetModuleHandleA(nullptr);
    ofn.lpstrFilter = r.filter;
    ofn.nFilterIndex = r.filterIndex;
    ofn.lpstrFile = r.buffer;
    ofn.nMaxFile = r.bufferSize;
    ofn.lpstrInitialDir = r.initialFolder;
    ofn.lpstrTitle = r.title;
    ofn.lpstrDefExt = r.defaultExtension;
    ofn.Flags = r.flags;
    return ofn;
}

bool OpenFileDialog(void *, FileDialogRequest *request) {
    OPENFILENAMEA ofn = Describe(*request);
    // The system writes the chosen path into the request's own buffer, since lpstrFile points at
    // it.
    return GetOpenFileNameA(&ofn) != 0;
}

bool SaveFileDialog(void *, FileDialogRequest *request) {
    OPENFILENAMEA ofn = Describe(*request);
    return GetSaveFileNameA(&ofn) != 0;
}

bool ChooseFolder(void *, WindowId owner, const char *title, char *path) {
    BROWSEINFOA info;
    memset(&info, 0, sizeof info);
    info.hwndOwner = Window(owner);
    // path first receives the folder's display name, then is overwritten with the full path; the
    // returned item list is freed whether or not that conversion succeeds.
    info.pszDisplayName = path;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    LPITEMIDLIST item = SHBrowseForFolderA(&info);
    if (!item) return false;
    bool ok = SHGetPathFromIDListA(item, path) != 0;
    CoTaskMemFree(item);
    return ok;
}

// WinExec's result is passed on unchanged for the caller to test.
unsigned StartProcess(void *, const char *command) { return WinExec(command, SW_SHOW); }

bool ShellOpen(void *, WindowId owner, const char *verb, const char *file, const char *folder) {
    HINSTANCE result = ShellExecuteA(Window(owner), verb, file, nullptr, folder, SW_SHOW);
    // ShellExecute reports success as a value above 32; the cast turns the handle into a number to
    // compare.
    return reinterpret_cast<intptr_t>(result) > 32;
}

void ProfileString(void *, const char *section, const char *key, const char *fallback, char *out, unsigned size) {
    GetProfileStringA(section, key, fallback, out, size);
}

int ProfileInt(void *, const char *section, const char *key, int fallback) {
    return static_cast<int>(GetProfileIntA(section, key, fallback));
}

void WriteSetting(void *, const char *section, const char *key, const char *value) {
    WriteProfileStringA(section, key, value);
}

bool CopyToClipboard(void *, const char *text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    size_t size = strlen(text) + 1;
    // On success the clipboard takes over the block, so it is freed here only when
    // SetClipboardData fails; the clipboard is emptied even if allocation then fails.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    bool ok = false;
    if (block) {
        memcpy(GlobalLock(block), text, size);
        GlobalUnlock(block);
        ok = SetClipboardData(CF_TEXT, block) != nullptr;
        if (!ok) GlobalFree(block);
    }
    CloseClipboard();
    return ok;
}

// The high bit of each reading is set while that key is down, so either key held gives true.
bool ShiftOrCtrlHeld(void *) { return (GetAsyncKeyState(VK_SHIFT) | GetAsyncKeyState(VK_CONTROL)) & 0x8000; }

WindowId FindTopWindow(void *, WindowId after, const char *title) {
    // A null parent searches top-level windows; after 0 becomes a null handle, which starts at the
    // first.
    return reinterpret_cast<WindowId>(FindWindowExA(nullptr, Window(after), nullptr, title));
}

intptr_t SendMessageCall(void *, WindowId window, unsigned message, uintptr_t wParam, intptr_t lParam) {
    return SendMessageA(Window(window), message, wParam, lParam);
}

intptr_t SendCopyData(void *, WindowId window, WindowId from, uintptr_t tag, const void *data, unsigned size) {
    COPYDATASTRUCT copy;
    copy.dwData = tag;
    copy.cbData = size;
    copy.lpData = const_cast<void *>(data);
    // The structure lives on the stack, which suffices because SendMessage returns only after the
    // receiver has handled it.
    return SendMessageA(Window(window), WM_COPYDATA, static_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&copy));
}

void BringToFront(void *, WindowId window) { SetForegroundWindow(Window(window)); }

void PostMessageCall(void *, WindowId window, unsigned message, uintptr_t wParam, intptr_t lParam) {
    PostMessageA(Window(window), message, wParam, lParam);
}

bool MakeTempFile(void *, char *path) {
    char folder[MAX_PATH];
    if (!GetTempPathA(MAX_PATH, folder)) return false;
    // With unique 0 the system picks the name and creates the empty file; the prefix is empty.
    return GetTempFileNameA(folder, "", 0, path) != 0;
}

int LoadStringBlock(void *, const char *path, unsigned block, uint16_t *units, int maxUnits) {
    // Loaded as a data file, so none of the executable's code runs.
    HMODULE module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return -1;
    int count = -1;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(block), MAKEINTRESOURCEA(6));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void *data = loaded ? LockResource(loaded) : nullptr;
    if (data) {
        // The resource size is in bytes and each unit is two: a 300-byte block gives 150 units,
        // then cut to maxUnits, say 100. A missing module or block leaves the answer at -1.
        DWORD available = SizeofResource(module, found) / 2;
        count = static_cast<int>(available) < maxUnits ? static_cast<int>(available) : maxUnits;
        memcpy(units, data, static_cast<size_t>(count) * 2);
    }
    FreeLibrary(module);
    return count;
}

void SetCurrentFolder(void *, const char *folder) {
    // An empty folder leaves the current folder as it is.
    if (*folder) SetCurrentDirectoryA(folder);
}

uint32_t Milliseconds(void *) { return OzmTimerRead(); }

void FetchSelection(void *context, char *out, unsigned size) {
    out[0] = 0;
    // Asks the main dialog for its file-name text; a negative answer means failure and leaves the
    // text empty, and the last byte is always zero.
    LRESULT length = SendMessageA(Window(State(context).mainDialog), CDM_GETSPEC, size, reinterpret_cast<LPARAM>(out));
    if (length < 0) out[0] = 0;
    out[size - 1] = 0;
}

void ShowWaitCursor(void *context, bool on) {
    Win32PortState &state = State(context);
    if (on) {
        // Turning on saves the cursor it replaces and turning off restores it, so calls must come
        // in on-off pairs.
        state.savedCursor = SetCursor(static_cast<HCURSOR>(state.waitCursor));
    } else {
        SetCursor(static_cast<HCURSOR>(state.savedCursor));
    }
}

unsigned RegisterMessage(void *, const char *name) { return RegisterWindowMessageA(name); }

// The open-file dialog lists its folder in the system's shell view, which
// takes the Explorer's own refresh command (F5's).
// The file list of the system's dialog lists its folder again on the view's
// refresh command; some versions of the view answer only F5 in its list.
void RefreshFolderListing(void *context) {
    constexpr WPARAM kShellViewRefresh = 0x7103;  // FCIDM_SHVIEW_REFRESH
    HWND view = FindWindowExA(Window(State(context).mainDialog), nullptr, "SHELLDLL_DefView", nullptr);
    // Without the shell view there is nothing to refresh.
    if (!view) return;
    SendMessageA(view, WM_COMMAND, kShellViewRefresh, 0);
    if (HWND list = FindWindowExA(view, nullptr, "SysListView32", nullptr)) {
        // The keys are posted, not sent, so they are handled only after the refresh command has
        // returned.
        PostMessageA(list, WM_KEYDOWN, VK_F5, 0);
        PostMessageA(list, WM_KEYUP, VK_F5, 0xC0000001);
    }
}

}  // namespace

UiPort Win32UiPort(Win32PortState *state) {
    UiPort ui;
    ui.context = state;
    ui.messageBox = MessageBoxCall;
    ui.openFileDialog = OpenFileDialog;
    ui.saveFileDialog = SaveFileDialog;
    ui.chooseFolder = ChooseFolder;
    ui.startProcess = StartProcess;
    ui.shellOpen = ShellOpen;
    ui.profileString = ProfileString;
    ui.profileInt = ProfileInt;
    ui.writeProfileString = WriteSetting;
    ui.copyToClipboard = CopyToClipboard;
    ui.shiftOrCtrlHeld = ShiftOrCtrlHeld;
    ui.findTopWindow = FindTopWindow;
    ui.sendMessage = SendMessageCall;
    ui.sendCopyData = SendCopyData;
    ui.bringToFront = BringToFront;
    ui.postMessage = PostMessageCall;
    ui.makeTempFile = MakeTempFile;
    ui.loadStringBlock = LoadStringBlock;
    ui.setCurrentFolder = SetCurrentFolder;
    ui.milliseconds = Milliseconds;
    ui.fetchSelection = FetchSelection;
    ui.showWaitCursor = ShowWaitCursor;
    ui.registerMessage = RegisterMessage;
    ui.refreshFolderListing = RefreshFolderListing;
    return ui;
}
