// OzmAna.EXE [/#HANDLE] "NAME[|OFFSET]": the shell's "Analyze file". One
// window stepping through the video frame by frame with the analyser's view
// of each: the picture, the block types of every plane, the frame's size.
// A file that cannot be analysed is reported in a box over the window /#
// names, or over the desktop.
#include <windows.h>

#include "tools/common/report_platform.h"
#include "tools/ozmana/core/analyser_command_line.h"
#include "tools/ozmana/core/analysis_file.h"
#include "tools/ozmana/core/analysis_view.h"
#include "tools/ozmana/win32/analysis_window.h"

namespace {
const char kTool[] = "OzmAna";

std::string BaseName(const std::string &path) { return path.substr(path.find_last_of("\\/:") + 1); }

int Refuse(uintptr_t window, const std::string &text) {
    ShowFailureBox(window ? window : reinterpret_cast<uintptr_t>(GetDesktopWindow()), kTool, text);
    return 1;
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandTail, int show) {
    const AnalyserCommand command = ParseAnalyserCommand(commandTail);
    if (!command.valid) return Refuse(command.window, "Usage: OzmAna.EXE \"FILE.qvx\"");
    AnalysisFile file;
    const int status = OpenAnalysisFile(command.file.name.c_str(), command.file.offset, &file);
    if (status != QVXD_OK) return Refuse(command.window, command.file.name + ": " + QvxStatusText(status));
    if (AnalysisFrameCount(file) == 0) {
        CloseAnalysisFile(&file);
        return Refuse(command.window, command.file.name + ": the video has no frames");
    }
    AnalysedFrame first;
    const int firstStatus = AnalyseFrame(&file, 0, &first);
    if (firstStatus != QVXD_OK) {
        CloseAnalysisFile(&file);
        return Refuse(command.window, command.file.name + ": frame 1: " + QvxStatusText(firstStatus));
    }
    AnalyserWindow analyser;
    analyser.view = RasteriseAnalysisView(first);
    analyser.title = "Ozm Analyzer - " + BaseName(command.file.name);
    analyser.file = &file;
    if (!RegisterAnalyserWindowClass(instance) || !CreateAnalyserWindow(instance, &analyser, show)) {
        CloseAnalysisFile(&file);
        return 1;
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (TakeAnalyserKey(&analyser, message)) continue;
        if (IsDialogMessageA(analyser.window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    CloseAnalysisFile(&file);
    return 0;
}
