#pragma once
// The main dialog's remembered placement and its smallest width, as numbers.
#include "shell/main/settings.h"

struct ScreenRect {
    int left, top, right, bottom;
};

// The frame's normal position at start: X, Y, X + W, Y + H when the dialog is
// sizable and both W and H are known, else its own size moved to X, Y.
ScreenRect RestoredNormalPosition(const ScreenRect &current, bool sizable, const ShellSettings &settings);
void RememberNormalPosition(const ScreenRect &normal, ShellSettings *settings);

struct PanelMeasures {
    int width;   // the ToolPanel's group box in screen pixels
    int margin;  // four times the gap between the group box and its first button
};

PanelMeasures MeasurePanel(const ScreenRect &groupBox, const ScreenRect &firstButton);
int MinimumTrackWidth(const PanelMeasures &measures);
