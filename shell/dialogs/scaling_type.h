#pragma once
// The "Scaling type..." pop-up menu of the compressor and the converter:
// 0 bi-cubic, 1 bi-linear, 2 dropping or repeating pixels. The type travels
// as 0, 100 or 200 inside the /z switch.
#include "shell/dialogs/dialog_host.h"

constexpr int kScalingTypeCount = 3;
constexpr int kScalingTypeStep = 100;

// Shows the menu at the button with the current type checked; the chosen type,
// or the current one when the menu is dismissed.
int ChooseScalingType(DialogWindow *window, int anchorId, int current);
