/*
 * Turns dialog results into batch editor lines: a cd to the current folder goes before the jobs,
 * each per-file output path is built from the output folder, and a selection string is split into
 * names.
 */
#include "shell/dialogs/batch_jobs.h"

#include "shell/launch/batch_editor.h"
#include "shell/launch/name_list.h"
#include "shell/launch/output_types.h"
#include "shell/util/text.h"

void SendDialogJobs(const Shell &shell, const std::vector<std::string> &jobs) {
    SendBatchJob(shell, Format("cd %s", shell.settings.currentFolder.c_str()));
    // Taken by value so that Trim changes a copy and not the caller's list.
    for (std::string job : jobs) {
        Trim(&job);
        SendBatchJob(shell, job);
    }
}

std::string BatchOutputName(const Shell &shell, const std::string &folder, const std::string &name, int type) {
    std::string output = folder;
    AddBackslash(&output);
    output += name;
    return MakeRelative(DefaultOutputName(output, type), shell.settings.currentFolder);
}

std::vector<std::string> SelectionNames(const std::string &selection) {
    std::vector<std::string> names;
    const char *position = selection.c_str();
    // The loop ends when TakeNextName returns null; empty names it yields are skipped.
    while (position) {
        std::string name;
        position = TakeNextName(position, &name);
        if (!name.empty()) names.push_back(name);
    }
    return names;
}
