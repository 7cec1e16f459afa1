#pragma once
// The tools the ToolPanel starts without an options dialog.
#include "shell/main/shell_state.h"

// Plays the Selection: Quarv files in one Quarv player, Drovel files in one
// Drovel player, everything else through the system shell.
void PlaySelection(Shell *shell);
void AnalyseSelection(Shell *shell);
void ShowFileInformation(Shell *shell);
void ShowSystemInformation(const Shell &shell);
