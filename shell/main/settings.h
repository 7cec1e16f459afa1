#pragma once
// The settings section "Ozm Video Tools" of the user's profile: every key with
// its default, read at start and written back at exit in a fixed order.
#include <string>

#include "shell/port/ui_port.h"

extern const char kSettingsSection[];  // "Ozm Video Tools"

// Longest text value kept; longer profile values are cut.
constexpr unsigned kMaxSettingText = 255;

struct ShellSettings {
    // SwitchStrings, one per options dialog.
    std::string quarvComp, quarvMix, drovComp, drovMix, quarvPlay, drovPlay, quarvConv;
    std::string currentFolder;  // key "Path"
    // The frame's remembered normal position; W or H of 0 keeps the dialog's own size.
    int x = 100, y = 100, w = 0, h = 0;
};

void LoadSettings(const UiPort &port, ShellSettings *settings);
void SaveSettings(const UiPort &port, const ShellSettings &settings);
