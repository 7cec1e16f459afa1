#pragma once
// An in-memory dialog form for tests of dialog logic.
#include <map>
#include <string>
#include <vector>

#include "shell/port/dialog_controls.h"

struct MemoryControl {
    std::string text;
    bool checked = false;
    bool enabled = true;
    std::vector<std::string> items;
    int selected = -1;
    bool shown = true;
    int dropDownPercent = 100;
};

struct MemoryDialog {
    std::map<int, MemoryControl> controls;
};

DialogControls MemoryDialogControls(MemoryDialog *dialog);
