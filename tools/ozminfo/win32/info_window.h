// A window of OzmInfo: one file's description in a read-only text box, the
// chart of its frame sizes under it, and "Copy" putting the text on the
// clipboard. The program ends when its last window closes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/qvxinfo/chart_pixels.h"

extern const char kInfoWindowClass[];
// Control identifiers, for keyboard users and the tests that work the window.
constexpr int kInfoTextId = 100, kInfoCopyId = 101;

struct InfoWindow {
    HWND window = nullptr, textBox = nullptr, copyButton = nullptr;
    std::string title;
    std::string text;  // lines ending in CR LF, as the text box and the clipboard want them
    ChartPixels chart;
    std::vector<uint8_t> dibRows;  // the chart as StretchDIBits takes it
};

bool RegisterInfoWindowClass(HINSTANCE instance);
// The window keeps a pointer to *info, which must outlive it.
bool CreateInfoWindow(HINSTANCE instance, InfoWindow *info, int show);
