// What the drivers that start a tool through the real ozmvideo.exe share:
// the shell's settings pointing at the data folder, numbered pictures for
// Quarv.EXE to compress there, the shell's main dialog, and its closing.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/wine/shell/driver_checks.h"
#include "tests/wine/shell/driver_controls.h"
#include "tests/wine/shell/test_files.h"

namespace shell_session {

inline const char kShellTitle[] = "Ozm Video Tools";

// The shell opens at data, at a fixed place on the screen (screenshots).
inline void PointShellAt(const std::string &data) {
    WriteProfileStringA("Ozm Video Tools", "Path", data.c_str());
    WriteProfileStringA("Ozm Video Tools", "X", "10");
    WriteProfileStringA("Ozm Video Tools", "Y", "10");
}

// frame0001.bmp .. frameNNNN.bmp, a square moving 4 pixels a frame.
inline bool WriteMovingSquares(const std::string &data, int width, int height, int frames) {
    bool ok = true;
    for (int f = 1; f <= frames; ++f) {
        char name[32];
        snprintf(name, sizeof name, "\\frame%04d.bmp", f);
        ok = ok && test_files::WriteBytes(data + name, test_files::SquareBmp(width, height, (f - 1) * 4));
    }
    return ok;
}

inline HWND MainDialog() {
    HWND main = driver_checks::WaitForDialog(kShellTitle, 90);
    driver_checks::Check(main != nullptr, "main dialog shown", "none", kShellTitle);
    return main;
}

inline int CloseShell() {
    HWND main = MainDialog();
    if (!main) return 1;
    driver_controls::Press(main, IDCANCEL);
    return driver_checks::WaitUntilClosed(main, "Close ends the shell");
}

}  // namespace shell_session
