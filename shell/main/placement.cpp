/*
 * Pure arithmetic between screen rectangles and the saved X, Y, W, H settings; the Win32 frame
 * converts its rectangles and calls these.
 */
#include "shell/main/placement.h"

ScreenRect RestoredNormalPosition(const ScreenRect &current, bool sizable, const ShellSettings &settings) {
    if (sizable && settings.w != 0 && settings.h != 0) {
        return {settings.x, settings.y, settings.x + settings.w, settings.y + settings.h};
    }
    int width = current.right - current.left, height = current.bottom - current.top;
    // With X=100, Y=100, W=0 and a current rectangle of 0,0,640,480, the result is
    // 100,100,740,580.
    return {settings.x, settings.y, settings.x + width, settings.y + height};
}

void RememberNormalPosition(const ScreenRect &normal, ShellSettings *settings) {
    settings->x = normal.left;
    settings->y = normal.top;
    settings->w = normal.right - normal.left;
    settings->h = normal.bottom - normal.top;
}

PanelMeasures MeasurePanel(const ScreenRect &groupBox, const ScreenRect &firstButton) {
    // A group box from x=10 to x=310 whose first button starts at x=18 gives a width of 300 and a
    // margin of 32.
    return {groupBox.right - groupBox.left, 4 * (firstButton.left - groupBox.left)};
}

int MinimumTrackWidth(const PanelMeasures &measures) { return measures.width + measures.margin; }
