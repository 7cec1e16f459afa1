// The options dialogs not built yet. Until they are, their entries do nothing,
// so the ToolPanel's buttons stay harmless; each dialog's own file replaces its
// entry here.
#include "shell/dialogs/dialog_entries.h"

void OpenDrovelCompressor(Shell *) {}
