#pragma once
// Pieces shared by the drivers that work the real ozmvideo.exe from outside:
// checks that print one line each, whole-file reads, today's date in the
// shell's own form, and waiting for a dialog to appear.
#include <windows.h>

#include <cstdio>
#include <string>

namespace driver_checks {

inline int failures = 0;

inline void Check(bool ok, const char *what, const std::string &got, const std::string &expected) {
    printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok) {
        printf("  got      [%s]\n  expected [%s]\n", got.c_str(), expected.c_str());
        ++failures;
    }
}

// Empty when the file is missing.
inline std::string ReadWholeFile(const std::string &path) {
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return "";
    std::string bytes;
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    fclose(f);
    return bytes;
}

// "%04i-%02i-%02i", the form of the setting "LastVersionCheckDate".
inline std::string Today() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char date[16];
    snprintf(date, sizeof date, "%04i-%02i-%02i", now.wYear, now.wMonth, now.wDay);
    return date;
}

// A visible dialog (or message box) with exactly this title.
inline HWND WaitForDialog(const char *title, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        HWND window = FindWindowA("#32770", title);
        if (window && IsWindowVisible(window)) return window;
        Sleep(100);
    }
    return nullptr;
}

// Waits up to ten seconds for a window to go, a check that it went; 1 once
// any check of the driver failed.
inline int WaitUntilClosed(HWND window, const char *what) {
    for (int i = 0; i < 100 && IsWindow(window); ++i) Sleep(100);
    Check(!IsWindow(window), what, "open", "closed");
    return failures ? 1 : 0;
}

inline bool FileExists(const std::string &path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Waits until a tool has moved its finished output onto the name (the
// tools write NAME.tmp first).
inline bool WaitForOutput(const std::string &path, int seconds) {
    for (int i = 0; i < seconds * 10; ++i) {
        if (FileExists(path) && !FileExists(path + ".tmp")) return true;
        Sleep(100);
    }
    return false;
}

}  // namespace driver_checks
