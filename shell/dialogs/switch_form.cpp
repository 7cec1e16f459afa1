/*
 * Moves text switches between a SwitchString and edit boxes, and wraps the DialogControls calls
 * for check, enable and text. Loading takes each switch out of the string it is given, and saving
 * appends " /", the letter and the value.
 */
#include "shell/dialogs/switch_form.h"

#include "shell/util/switches.h"
#include "shell/util/text.h"

std::string BoxText(const DialogControls &c, int id) {
    std::string text = c.getText(c.context, id);
    // Cuts before trimming, so a 300-character text keeps its first 255 characters, less any
    // blanks at either end of that part.
    LimitLength(&text, kMaxBoxText);
    Trim(&text);
    return text;
}

void LoadTextSwitch(const DialogControls &c, std::string *switches, int id, char letter, const char *fallback) {
    std::string value;
    // The switch is taken out of *switches as it is read; when it is absent the box gets the
    // fallback.
    GetSwitchStr(switches, letter, &value, fallback);
    c.setText(c.context, id, value.c_str());
}

void SaveTextSwitch(std::string *out, const DialogControls &c, int id, char letter) {
    std::string text = BoxText(c, id);
    // A box that is blank after trimming writes nothing.
    if (!text.empty()) AppendSwitch(out, letter, text);
}

void LoadTextSwitches(const DialogControls &c, std::string *switches, const TextSwitch *run, size_t count) {
    for (size_t i = 0; i < count; ++i) LoadTextSwitch(c, switches, run[i].id, run[i].letter);
}

void SaveTextSwitches(std::string *out, const DialogControls &c, const TextSwitch *run, size_t count) {
    for (size_t i = 0; i < count; ++i) SaveTextSwitch(out, c, run[i].id, run[i].letter);
}

// No separator goes between the letter and the value: 'x' with "10" gives " /x10".
void AppendSwitch(std::string *out, char letter, const std::string &value) {
    *out += " /";
    *out += letter;
    *out += value;
}

void SetEnabled(const DialogControls &c, int first, int last, bool enabled) {
    // The range includes both first and last.
    for (int id = first; id <= last; ++id) c.enable(c.context, id, enabled);
}

bool Checked(const DialogControls &c, int id) { return c.isChecked(c.context, id); }

void SetChecked(const DialogControls &c, int id, bool checked) { c.setChecked(c.context, id, checked); }
