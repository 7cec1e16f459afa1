#pragma once
// Entries of the options dialogs, the list-file editor and the help pages that
// the ToolPanel opens.
#include <string>

#include "shell/main/shell_state.h"

void OpenCompressor(Shell *shell);
void OpenDrovelCompressor(Shell *shell);
// The player options for a NameList (the Selection, or the start-up argument).
void OpenPlayerOptions(Shell *shell, const std::string *names);
// Chooses between the Quarv and the Drovel mixer by the highlighted videos.
void OpenMixerChoice(Shell *shell);
void OpenDrovelMixer(Shell *shell);
void OpenConverter(Shell *shell);
// The list-file editor on a list file, or on a new list built from the Selection.
void OpenListEditor(Shell *shell, const std::string &names);
void OpenListEditorFromSelection(Shell *shell);
void AskForNewVersion(Shell *shell);
void CheckVersionPeriodically(Shell *shell);
void ShowHelpPage(Shell *shell, const char *page);
void ShowFaqPage(Shell *shell);
void ShowAboutBox(Shell *shell);
