#pragma once
// The controls of a real dialog, for dialog logic written over DialogControls.
#include "shell/port/dialog_controls.h"

// window is the dialog's HWND as a number.
DialogControls Win32DialogControls(void *window);
