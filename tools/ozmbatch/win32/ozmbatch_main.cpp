// OzmBatch.EXE [LIST.olst] [/#HANDLE] [/D]: the batch scheduler. Started by
// the shell with its default list and /D, it loads that list if it exists
// and saves what is left of it when closed.
#include <windows.h>

#include "tools/ozmbatch/scheduler_arguments.h"
#include "tools/ozmbatch/win32/scheduler_window.h"

namespace {

std::string ToolkitFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of("\\/") + 1);
}

std::string CurrentFolder() {
    char path[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof path, path);
    return path;
}

bool FileExists(const std::string &path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The shell may start a second scheduler on the default list when the first
// was slow to answer; the one already running keeps the list.
bool ShowRunningScheduler() {
    HWND running = FindWindowA(kSchedulerClass, kSchedulerTitle);
    if (!running) return false;
    if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
    return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandTail, int show) {
    SchedulerArguments arguments = ParseSchedulerArguments(commandTail);
    if (arguments.defaultList && ShowRunningScheduler()) return 0;
    if (!RegisterSchedulerClass(instance)) return 1;
    static SchedulerWindow scheduler;
    scheduler.toolkitFolder = ToolkitFolder();
    scheduler.startFolder = CurrentFolder();
    if (arguments.defaultList) scheduler.defaultList = arguments.listFile;
    if (!CreateSchedulerWindow(instance, &scheduler)) return 1;
    bool loadList = !arguments.listFile.empty() && (!arguments.defaultList || FileExists(arguments.listFile));
    if (loadList) LoadListInto(&scheduler, arguments.listFile);
    ShowWindow(scheduler.window, show);
    UpdateWindow(scheduler.window);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageA(scheduler.window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
