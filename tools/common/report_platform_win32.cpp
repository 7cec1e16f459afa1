// The Windows side of a tool's report: the pipe's reader thread, the box
// and the posted message.
#include <windows.h>

#include "tools/common/report_platform.h"
#include "tools/common/shell_messages.h"

namespace {
// Carries run and its argument to the new thread, since CreateThread passes a single pointer;
// StartReaderThread allocates it and the thread deletes it.
struct ThreadStart {
    void (*run)(void *);
    void *argument;
};

// Copies the start out and frees it before running, so the allocation does not last as long as the
// thread's work.
DWORD WINAPI RunThread(LPVOID parameter) {
    ThreadStart start = *static_cast<ThreadStart *>(parameter);
    delete static_cast<ThreadStart *>(parameter);
    start.run(start.argument);
    return 0;
}

HWND Window(uintptr_t window) { return reinterpret_cast<HWND>(window); }
}  // namespace

bool SystemHasToolWindows() { return true; }

void *StartReaderThread(void (*run)(void *), void *argument) {
    auto *start = new ThreadStart{run, argument};
    HANDLE thread = CreateThread(nullptr, 0, RunThread, start, 0, nullptr);
    // When no thread started, nothing else would delete start; the null handle tells the caller
    // that there is no reader.
    if (!thread) delete start;
    return thread;
}

void JoinReaderThread(void *thread) {
    // Waits without limit for run to return, then releases the handle.
    WaitForSingleObject(static_cast<HANDLE>(thread), INFINITE);
    CloseHandle(static_cast<HANDLE>(thread));
}

void ShowFailureBox(uintptr_t window, const char *caption, const std::string &text) {
    MessageBoxA(Window(window), text.c_str(), caption, MB_OK | MB_ICONERROR);
}

void PostWroteOutput(uintptr_t window) {
    UINT message = RegisterWindowMessageA(kToolWroteOutputMessageName);
    // A zero from registration means there is no message id, and nothing is posted.
    if (message != 0) PostMessageA(Window(window), message, 0, 0);
}
