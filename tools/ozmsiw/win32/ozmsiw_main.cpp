// OzmSIw.EXE [/#HANDLE]: the machine as the toolkit sees it, in a window.
// The shell's "System info" starts it with its main dialog's handle, which
// a window that reports nothing has no use for.
#include <windows.h>

#include "tools/ozmsiw/system_facts.h"
#include "tools/ozmsiw/win32/system_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    HWND window = CreateSystemWindow(instance, SystemText(ReadSystemFacts()));
    if (!window) return 1;
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageA(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
