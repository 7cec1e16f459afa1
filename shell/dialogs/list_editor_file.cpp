// Loading a list editor's source and writing its list file.
#include <algorithm>

#include "shell/dialogs/list_editor.h"
#include "shell/launch/choosers.h"
#include "shell/launch/name_list.h"
#include "shell/launch/sequence.h"
#include "shell/main/messages.h"
#include "shell/util/disk_files.h"
#include "shell/util/file_names.h"
#include "shell/util/text.h"

namespace {

constexpr int kListOutputType = 2;  // list files in the save dialog's types

bool FoldedLess(const std::string &a, const std::string &b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(FoldAscii(x)) < static_cast<unsigned char>(FoldAscii(y));
    });
}

// Takes the next name off the front of the list.
std::string TakeFirstName(std::string *list) {
    std::string name;
    const char *next = TakeNextName(list->c_str(), &name);
    *list = next ? next : "";
    return name;
}

void ClearList(ListEditor *editor) {
    editor->listName.clear();
    editor->entries.clear();
    editor->selected = -1;
    editor->modified = false;
}

void LoadListFile(const Shell &shell, ListEditor *editor, const std::string &name) {
    std::string path = ExpandFileName(name, shell.settings.currentFolder);
    editor->listFolder = GetFilePieces(path, true, true, false, false);
    AddBackslash(&editor->listFolder);
    OzmFile *file = OzmFileOpen(1024, path.c_str(), 250);
    if (!file) return;
    char line[kListLineSize];
    while (!OzmFileAtEnd(file) && OzmFileGetLine(file, line, kListLineSize)) {
        editor->entries.push_back(EntryFromLine(line, editor->listFolder));
    }
    OzmFileClose(file);
    editor->listName = path;
}

// Names that belong to a run found for an earlier name carry the sequence mark;
// the user has answered for the whole run already.
void BuildListFromNames(const Shell &shell, ListEditor *editor, std::string first, std::string rest) {
    editor->listFolder = shell.settings.currentFolder;
    AddBackslash(&editor->listFolder);
    for (std::string name = first; !name.empty(); name = TakeFirstName(&rest)) {
        if (name[0] == kSequenceMark) {
            name.erase(0, 1);
        } else {
            AskSequenceInList(shell, &name, &rest);
        }
        editor->entries.push_back(name);
    }
    editor->modified = true;
}

bool WriteListFile(const ListEditor &editor) {
    OzmFile *file = OzmFileCreate(1024, editor.listName.c_str());
    if (!file) return false;
    bool written = true;
    for (const std::string &entry : editor.entries) {
        std::string line = LineFromEntry(entry, editor.listFolder) + "\r\n";
        written = OzmFilePut(file, line.data(), line.size()) && written;
    }
    OzmFileClose(file);
    return written;
}

}  // namespace

void SortNameList(std::string *list) {
    std::vector<std::string> names;
    std::string rest = *list;
    for (std::string name = TakeFirstName(&rest); !name.empty(); name = TakeFirstName(&rest)) names.push_back(name);
    std::stable_sort(names.begin(), names.end(), FoldedLess);
    list->clear();
    for (const std::string &name : names) *list += "\"" + name + "\" ";
}

std::string EntryFromLine(const std::string &line, const std::string &listFolder) {
    return MakeRelative(line, listFolder);
}

std::string LineFromEntry(const std::string &entry, const std::string &listFolder) {
    // Only the name decides whether the entry is relative: a switch value such
    // as a time of "0:10" must not keep the folder away from a bare name. File
    // names cannot hold "/", so the name ends where the first switch begins.
    std::string name = entry.substr(0, entry.find(" /"));
    bool relative = !name.empty() && name.find_first_of("\\:") == std::string::npos;
    return relative ? listFolder + entry : entry;
}

void LoadListSource(const Shell &shell, ListEditor *editor, const std::string &source) {
    ClearList(editor);
    std::string list = source;
    if (CountNames(list.c_str(), 3) >= 3) SortNameList(&list);
    std::string first = TakeFirstName(&list);
    if (first.empty()) {
        editor->listFolder = shell.settings.currentFolder;
        AddBackslash(&editor->listFolder);
        return;
    }
    if (IsListFileName(first.c_str())) {
        LoadListFile(shell, editor, first);
    } else {
        BuildListFromNames(shell, editor, first, list);
    }
}

std::string ListEditorWindowText(const ListEditor &editor) {
    return "List file editor - " + (editor.listName.empty() ? std::string("Untitled.lst") : editor.listName);
}

bool SaveList(const Shell &shell, ListEditor *editor, WindowId owner) {
    if (!WriteListFile(*editor)) {
        // Closing as if saved would lose the user's edits without a word.
        std::string text = Format("The list file \"%s\" could not be written.", editor->listName.c_str());
        shell.port.messageBox(shell.port.context, owner, text.c_str(), kNoticeCaption, BOX_ICON_ERROR);
        return false;
    }
    editor->modified = false;
    return true;
}

std::string ProposedListName(const Shell &shell, const ListEditor &editor) {
    if (!editor.listName.empty()) return editor.listName;
    std::string name = shell.settings.currentFolder;
    char last = name.empty() ? 0 : name.back();
    if (last != ':' && last != '\\') name += '\\';
    return name + "untitled";
}

bool SaveListAs(const Shell &shell, ListEditor *editor, WindowId owner) {
    std::string name = ProposedListName(shell, *editor);
    if (!ChooseOutputFile(shell, &name, kListOutputType, "Choose the output list filename...", owner)) return false;
    editor->listName = name;
    return SaveList(shell, editor, owner);
}
