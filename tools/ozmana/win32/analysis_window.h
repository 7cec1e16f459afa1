// OzmAna's window: "Ozm Analyzer - NAME", the buttons First, Previous, Next
// and Last with the frame's caption beside them, and under them the
// analyser's view of the frame, stretched to the window keeping its shape.
// The arrow keys step a frame, Home and End go to the ends, Page Up and
// Page Down step ten frames. The program ends when the window closes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/ozmana/core/analysis_file.h"
#include "tools/ozmana/core/frame_stepping.h"
#include "tools/qvxinfo/chart_pixels.h"

extern const char kAnalyserWindowClass[];
// Control identifiers, for keyboard users and the tests that work the window.
constexpr int kFirstButtonId = 110, kPreviousButtonId = 111, kNextButtonId = 112, kLastButtonId = 113,
              kFrameCaptionId = 114;

struct AnalyserWindow {
    HWND window = nullptr, caption = nullptr;
    HWND buttons[4] = {};
    std::string title;
    AnalysisFile *file = nullptr;
    uint32_t frame = 0;
    ChartPixels view;
    std::vector<uint8_t> dibRows;  // the view as StretchDIBits takes it
};

bool RegisterAnalyserWindowClass(HINSTANCE instance);
// Shows the first frame; analyser->view, drawn by the caller, sizes the
// window. The window keeps a pointer to *analyser, which must
// outlive it.
bool CreateAnalyserWindow(HINSTANCE instance, AnalyserWindow *analyser, int show);
// The keys that step, taken before the buttons see them; true when taken.
bool TakeAnalyserKey(AnalyserWindow *analyser, const MSG &message);
