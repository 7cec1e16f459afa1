/*
 * Wraps the port's save, open and folder dialogs for the tool dialogs. Each function fills a
 * request, shows the dialog and then calls RestoreCurrentFolder, whatever the outcome. It writes
 * its result only when the user confirmed, so the output is left untouched on cancel.
 * ChooseInputFiles turns the open dialog's multi-select buffer into a NameList through
 * MultipleChoiceList.
 */
#include "shell/launch/choosers.h"

#include <cstring>
#include <vector>

#include "shell/launch/name_list.h"
#include "shell/launch/output_types.h"
#include "shell/main/media_filters.h"
#include "shell/util/text.h"

namespace {

constexpr unsigned kNameBufferSize = 256;
constexpr unsigned kInputBufferSize = 8192;

}  // namespace

bool ChooseOutputFile(const Shell &shell, std::string *name, int type, const char *title, WindowId owner) {
    const OutputType &t = kOutputTypes[type];
    std::string proposed = ReplaceExtension(*name, t.extension);
    // When the name already has the type's extension, for example 'C:\v\a.qvx' for type 0, the
    // proposal becomes 'C:\v\New_a.qvx', so the input is never offered as its own output.
    if (proposed == *name) proposed = InsertNewPrefix(*name);
    std::vector<char> buffer(kNameBufferSize);
    // The vector starts zeroed and at most 255 characters are copied, so the proposal stays
    // terminated.
    strncpy(buffer.data(), proposed.c_str(), kNameBufferSize - 1);
    std::string filter = OutputTypeFilter(type);
    // Filter index 1 selects the type's own pair, which comes first in OutputTypeFilter's list;
    // the type's extension is the default added to typed names.
    FileDialogRequest request = {owner,         filter.c_str(),  1,
                                 buffer.data(), kNameBufferSize, shell.settings.currentFolder.c_str(),
                                 title,         t.extension,     kSaveDialogFlags};
    bool chosen = shell.port.saveFileDialog(shell.port.context, &request);
    RestoreCurrentFolder(shell);
    if (chosen) *name = buffer.data();
    return chosen;
}

bool ChooseFolder(const Shell &shell, WindowId owner, const char *title, std::string *path) {
    char buffer[256] = {};
    bool chosen = shell.port.chooseFolder(shell.port.context, owner, title, buffer);
    RestoreCurrentFolder(shell);
    if (chosen) *path = buffer;
    return chosen;
}

std::string MultipleChoiceList(const char *folder, const char *names, const std::string &currentFolder) {
    std::string prefix;
    // Names from the current folder stay bare.
    if (!EqualsFolded(folder, currentFolder.c_str())) {
        prefix = folder;
        // A drive such as 'C:' or a folder that already ends in a backslash needs no separator.
        char last = prefix.empty() ? 0 : prefix.back();
        if (last != ':' && last != '\\') prefix += '\\';
    }
    std::string list;
    // names is a run of zero-terminated texts ending with an empty one. Each name becomes a quoted
    // entry followed by a blank; for example, folder 'D:\v' with names 'a' and 'b' gives '"D:\v\a"
    // "D:\v\b" '.
    for (const char *name = names; *name; name += strlen(name) + 1) list += "\"" + prefix + name + "\" ";
    return list;
}

bool ChooseInputFiles(const Shell &shell, unsigned choice, std::string *result, const char *title, WindowId owner) {
    std::vector<char> buffer(kInputBufferSize);
    std::string filter = MediaFilterList();
    bool multiple = (choice & kMultipleChoice) != 0;
    // The top bit is removed, so what is left of choice is the filter index.
    FileDialogRequest request = {owner,
                                 filter.c_str(),
                                 choice & ~kMultipleChoice,
                                 buffer.data(),
                                 kInputBufferSize,
                                 shell.settings.currentFolder.c_str(),
                                 title,
                                 "qvx",
                                 kOpenDialogFlags | (multiple ? kAllowMultiSelect : 0)};
    bool chosen = shell.port.openFileDialog(shell.port.context, &request);
    RestoreCurrentFolder(shell);
    if (!chosen) return false;
    const char *first = buffer.data();
    const char *second = first + strlen(first) + 1;
    // With several files, the dialog returns the folder and then each name. With one file it
    // returns only the full path, even in multi-select mode, so the text after the first
    // terminator is empty.
    if (multiple && *second) {
        *result = MultipleChoiceList(first, second, shell.settings.currentFolder);
    } else {
        *result = MakeRelative(first, shell.settings.currentFolder);
    }
    return true;
}
