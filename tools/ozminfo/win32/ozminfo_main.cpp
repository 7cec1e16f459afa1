// OzmInfo.EXE [/#HANDLE] "NAME[|OFFSET]"...: the shell's "File info". A
// window per file with what qvxinfo --summary prints and the chart of its
// frame sizes that qvxinfo --chart draws.
#include <windows.h>

#include <list>

#include "quarvdec.h"
#include "tools/ozminfo/info_arguments.h"
#include "tools/ozminfo/win32/info_window.h"
#include "tools/qvxinfo/file_description.h"

namespace {

std::string WithCrLf(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string BaseName(const std::string &path) { return path.substr(path.find_last_of("\\/:") + 1); }

// A file that cannot be read gets its window too, saying why, with an empty chart.
void Describe(const InfoFile &file, InfoWindow *info) {
    info->title = "File info - " + BaseName(file.name);
    int status = QVXD_OK;
    QvxDecoder *decoder = QvxOpenFileAt(file.name.c_str(), file.offset, &status);
    FileDescription description;
    if (decoder) {
        description = DescribeQuarvFile(decoder, file.name.c_str(), false);
        QvxClose(decoder);
    } else {
        description.text = file.name + ": " + QvxStatusText(status) + "\n";
    }
    info->text = WithCrLf(description.text);
    info->chart = RasteriseChart(ChartFrameSizes(description.frames), kChartWidth, kChartHeight);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandTail, int show) {
    std::vector<InfoFile> files = ParseInfoArguments(commandTail);
    if (files.empty()) {
        MessageBoxA(nullptr, "Usage: OzmInfo.EXE \"FILE.qvx\"...", "OzmInfo", MB_ICONINFORMATION);
        return 2;
    }
    if (!RegisterInfoWindowClass(instance)) return 1;
    // Windows keep pointers to their records, which a list never moves.
    std::list<InfoWindow> windows;
    for (const InfoFile &file : files) {
        windows.emplace_back();
        Describe(file, &windows.back());
        if (!CreateInfoWindow(instance, &windows.back(), show)) windows.pop_back();
    }
    if (windows.empty()) return 1;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        HWND top = GetAncestor(message.hwnd, GA_ROOT);
        if (top && IsDialogMessageA(top, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
