/*
 * Shows the three scaling types as a pop-up menu and turns the 1-based menu choice into a type
 * index.
 */
#include "shell/dialogs/scaling_type.h"

namespace {

const char *const kScalingTypeItems[kScalingTypeCount] = {
    "Highest quality (bi-cubic)",
    "Medium quality (bi-linear)",
    "Low quality (dupes or drops pixels)",
};

}  // namespace

int ChooseScalingType(DialogWindow *window, int anchorId, int current) {
    int chosen = window->popupMenu(window->context, anchorId, kScalingTypeItems, kScalingTypeCount, current);
    // Choice 2 gives type 1. A result of 0, a dismissed menu, keeps the current type.
    return chosen > 0 ? chosen - 1 : current;
}
