#pragma once
// Pieces that the Quarv and the Drovel player options share: the loop and
// frame-rate boxes, switches that are plain check boxes, the keys of /u, and
// combos saved as their index.
#include <string>

#include "shell/port/dialog_controls.h"

// A check box saved as " /" letter when ticked.
struct SwitchTick {
    int id;
    char letter;  // lower case; loading ignores case
};
void LoadTicks(const DialogControls &controls, const std::string &switches, const SwitchTick *ticks, size_t count);
void SaveTicks(std::string *out, const DialogControls &controls, const SwitchTick *ticks, size_t count);
template <size_t N>
void LoadTicks(const DialogControls &controls, const std::string &switches, const SwitchTick (&ticks)[N]) {
    LoadTicks(controls, switches, ticks, N);
}
template <size_t N>
void SaveTicks(std::string *out, const DialogControls &controls, const SwitchTick (&ticks)[N]) {
    SaveTicks(out, controls, ticks, N);
}

// 500 and 502 are ticked when /l and /f are present, with or without a value;
// each enables its box. Takes both switches out of the copy.
void LoadLoopAndRate(const DialogControls &controls, std::string *switches);
// " /l" and " /f" with their boxes' texts when ticked.
void SaveLoopAndRate(std::string *out, const DialogControls &controls);
// Enables 501 and 503 by the ticks of 500 and 502.
void UpdateLoopAndRate(const DialogControls &controls);

// The keys the player obeys, bits 1, 2 and 4 of /u.
void LoadKeys(const DialogControls &controls, int u);
int SavedKeys(const DialogControls &controls);

// Selects id among the options and clears the others.
void SelectAmong(const DialogControls &controls, const int *options, size_t count, int id);
template <size_t N>
void SelectAmong(const DialogControls &controls, const int (&options)[N], int id) {
    SelectAmong(controls, options, N, id);
}

template <size_t N>
void AddItems(const DialogControls &c, int id, const char *const (&items)[N]) {
    for (const char *item : items) c.addItem(c.context, id, item);
}
void SelectIndex(const DialogControls &controls, int id, int index);
// The selected index, 0 when none is.
int SelectedIndex(const DialogControls &controls, int id);
// " /" letter and the value, when the value is not 0.
void AppendNumberIfSet(std::string *out, char letter, int value);
