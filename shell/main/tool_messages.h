#pragma once
// The messages our tools send back to the main dialog they were started for
// (the /# switch): registered messages, so their numbers are known only at
// run time.
#include "shell/main/shell_state.h"

// Registers the tools' messages; once, before the first tool starts.
void RegisterToolMessages(Shell *shell);
// True when message is one of the tools' messages (and was handled): a tool
// that wrote its output has the folder listed again, so the new file shows.
bool HandleToolMessage(Shell *shell, unsigned message);
