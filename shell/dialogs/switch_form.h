#pragma once
// Loading a dialog's controls from its SwitchString and saving them back. The
// load side reads from a copy of the SwitchString (text switches are taken out
// of the copy as they are read); the save side appends pieces, each with its
// leading blank, in the dialog's save order.
#include <string>

#include "shell/port/dialog_controls.h"

// The longest text a box contributes.
constexpr size_t kMaxBoxText = 255;

// The box's text, cut to 255 characters and trimmed.
std::string BoxText(const DialogControls &controls, int id);
// Puts the text of the switch (fallback when absent) into the box.
void LoadTextSwitch(const DialogControls &controls, std::string *switches, int id, char letter,
                    const char *fallback = "");
// " /" letter and the box's text, when the text is not empty.
void SaveTextSwitch(std::string *out, const DialogControls &controls, int id, char letter);
// " /" letter and the value, always.
void AppendSwitch(std::string *out, char letter, const std::string &value);
// A box that holds the text of one switch.
struct TextSwitch {
    int id;
    char letter;  // the saved letter, lower case; loading ignores case
};
// Runs of text switches that follow each other in a save order, as tables
// that serve loading and saving alike.
void LoadTextSwitches(const DialogControls &controls, std::string *switches, const TextSwitch *run, size_t count);
void SaveTextSwitches(std::string *out, const DialogControls &controls, const TextSwitch *run, size_t count);
template <size_t N>
void LoadTextSwitches(const DialogControls &controls, std::string *switches, const TextSwitch (&run)[N]) {
    LoadTextSwitches(controls, switches, run, N);
}
template <size_t N>
void SaveTextSwitches(std::string *out, const DialogControls &controls, const TextSwitch (&run)[N]) {
    SaveTextSwitches(out, controls, run, N);
}
void SetEnabled(const DialogControls &controls, int first, int last, bool enabled);
bool Checked(const DialogControls &controls, int id);
void SetChecked(const DialogControls &controls, int id, bool checked);
