#pragma once
// Handing an options dialog's jobs to the outside batch editor.
#include <string>
#include <vector>

#include "shell/main/shell_state.h"

// "cd" with CurrentFolder first, so that the jobs' relative names hold, then
// every job line trimmed.
void SendDialogJobs(const Shell &shell, const std::vector<std::string> &jobs);
// The output of one file of a batch: the folder, the name with the type's
// extension, relative to CurrentFolder when it lies there.
std::string BatchOutputName(const Shell &shell, const std::string &folder, const std::string &name, int type);
// The names of the Selection, in order.
std::vector<std::string> SelectionNames(const std::string &selection);
