/*
 * Moves values between the player's controls and its switches: plain ticks, the loop and rate
 * ticks with their boxes, the key bits of /u, and combo indexes. Loading reads the switches
 * through GetSwitch and GetSwitchNum, and the text loaders also take their switches out of the
 * string they are given. Saving appends each piece to the output through AppendSwitch, so the
 * order of the calls sets the order of the switches.
 */
#include "shell/dialogs/player_form_parts.h"

#include "shell/dialogs/player_ids.h"
#include "shell/dialogs/switch_form.h"
#include "shell/util/switches.h"

namespace {

// The bits add up, so the pause and cancel keys save as /u5.
constexpr int kPauseKey = 1, kSkipKey = 2, kCancelKey = 4;
const struct {
    int id, bit;
} kKeys[] = {{IDX_PLAY_PAUSE_KEY, kPauseKey}, {IDX_PLAY_SKIP_KEY, kSkipKey}, {IDX_PLAY_CANCEL_KEY, kCancelKey}};

// The tick is read first because LoadTextSwitch takes the switch out of the string once its text
// is in the box.
void LoadTickedText(const DialogControls &c, std::string *switches, int tick, int box, char letter) {
    SetChecked(c, tick, GetSwitch(*switches, letter));
    LoadTextSwitch(c, switches, box, letter);
}

// The text is appended even when it is empty, so a tick with a blank box saves a bare " /l".
void SaveTickedText(std::string *out, const DialogControls &c, int tick, int box, char letter) {
    if (Checked(c, tick)) AppendSwitch(out, letter, BoxText(c, box));
}

}  // namespace

void LoadTicks(const DialogControls &c, const std::string &switches, const SwitchTick *ticks, size_t count) {
    for (size_t i = 0; i < count; ++i) SetChecked(c, ticks[i].id, GetSwitch(switches, ticks[i].letter));
}

void SaveTicks(std::string *out, const DialogControls &c, const SwitchTick *ticks, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (Checked(c, ticks[i].id)) AppendSwitch(out, ticks[i].letter, "");
    }
}

void LoadLoopAndRate(const DialogControls &c, std::string *switches) {
    LoadTickedText(c, switches, IDX_PLAY_LOOP, IDE_PLAY_LOOP, 'L');
    LoadTickedText(c, switches, IDX_PLAY_RATE, IDE_PLAY_RATE, 'F');
    // Runs after both loads so that each box is enabled exactly when its tick is set.
    UpdateLoopAndRate(c);
}

void SaveLoopAndRate(std::string *out, const DialogControls &c) {
    SaveTickedText(out, c, IDX_PLAY_LOOP, IDE_PLAY_LOOP, 'l');
    SaveTickedText(out, c, IDX_PLAY_RATE, IDE_PLAY_RATE, 'f');
}

void UpdateLoopAndRate(const DialogControls &c) {
    c.enable(c.context, IDE_PLAY_LOOP, Checked(c, IDX_PLAY_LOOP));
    c.enable(c.context, IDE_PLAY_RATE, Checked(c, IDX_PLAY_RATE));
}

void LoadKeys(const DialogControls &c, int u) {
    for (const auto &key : kKeys) SetChecked(c, key.id, (u & key.bit) != 0);
}

int SavedKeys(const DialogControls &c) {
    int u = 0;
    for (const auto &key : kKeys) u += Checked(c, key.id) ? key.bit : 0;
    return u;
}

void SelectAmong(const DialogControls &c, const int *options, size_t count, int id) {
    for (size_t i = 0; i < count; ++i) SetChecked(c, options[i], options[i] == id);
}

void SelectIndex(const DialogControls &c, int id, int index) { c.selectItem(c.context, id, index); }

// A negative result, as when nothing is selected, counts as 0, the first item.
int SelectedIndex(const DialogControls &c, int id) {
    int index = c.selectedItem(c.context, id);
    return index > 0 ? index : 0;
}

// A value of 0 writes nothing, so 0 and an absent switch load back the same.
void AppendNumberIfSet(std::string *out, char letter, int value) {
    if (value != 0) AppendSwitch(out, letter, std::to_string(value));
}
