// The options dialogs, the list-file editor and the help pages are not built
// yet. Until they are, their entries do nothing, so the ToolPanel's buttons
// stay harmless; each dialog's own file replaces its entry here.
#include "shell/dialogs/dialog_entries.h"

void OpenDrovelCompressor(Shell *) {}
void OpenPlayerOptions(Shell *, const std::string *) {}
void OpenDrovelMixer(Shell *) {}
void OpenListEditor(Shell *, const std::string &) {}
void OpenListEditorFromSelection(Shell *) {}
void AskForNewVersion(Shell *) {}
void CheckVersionPeriodically(Shell *) {}
void ShowHelpPage(Shell *, const char *) {}
void ShowFaqPage(Shell *) {}
void ShowAboutBox(Shell *) {}
