/*
 * Handles option buttons in code so that a group can end up with none selected. SelectOption
 * checks one id and clears the rest, ClickOption picks that id from the group's clearable rule,
 * and SelectedOption reads back the first checked option.
 */
#include "shell/dialogs/option_groups.h"

void ClickOption(const DialogControls &c, const OptionGroup &group, int id) {
    bool select = !group.clearable || !c.isChecked(c.context, id);
    SelectOption(c, group, select ? id : 0);
}

void SelectOption(const DialogControls &c, const OptionGroup &group, int id) {
    for (int option = group.first; option <= group.last; ++option) c.setChecked(c.context, option, option == id);
}

int SelectedOption(const DialogControls &c, const OptionGroup &group) {
    for (int option = group.first; option <= group.last; ++option) {
        if (c.isChecked(c.context, option)) return option;
    }
    return 0;
}
