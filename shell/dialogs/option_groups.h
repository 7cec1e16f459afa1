#pragma once
// Option buttons that the dialogs handle themselves rather than leaving them
// to the system, so that a group may also end up with nothing selected.
#include "shell/port/dialog_controls.h"

// The options first to last, consecutive ids. In an exclusive group a click
// selects the option; in a clearable group it toggles the option, so a
// selected one can be cleared again ("no sound format").
struct OptionGroup {
    int first, last;
    bool clearable;
};

// A click on option id of the group: the others are cleared.
void ClickOption(const DialogControls &controls, const OptionGroup &group, int id);
// Selects option id and clears the rest; an id outside the group clears all.
void SelectOption(const DialogControls &controls, const OptionGroup &group, int id);
// The first selected option, or 0.
int SelectedOption(const DialogControls &controls, const OptionGroup &group);
