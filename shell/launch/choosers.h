#pragma once
// The system's file and folder choosers as the tools' dialogs use them.
#include <string>

#include "shell/main/shell_state.h"

// The system flag values the choosers set.
constexpr unsigned kSaveDialogFlags = 0xA8080E;  // sizing, long names, Explorer, path must exist,
                                                 // no folder change, hide read-only, overwrite prompt
constexpr unsigned kOpenDialogFlags = 0xA81804;  // sizing, long names, Explorer, file and path must
                                                 // exist, hide read-only
constexpr unsigned kAllowMultiSelect = 0x200;
constexpr unsigned kMultipleChoice = 0x80000000u;

// Proposes the name with the type's extension (never the name itself) and
// shows the save dialog; true with the chosen name in *name.
bool ChooseOutputFile(const Shell &shell, std::string *name, int type, const char *title, WindowId owner);
bool ChooseFolder(const Shell &shell, WindowId owner, const char *title, std::string *path);
// The top bit of choice asks for several files, the rest is the filter index of
// the main dialog's list. One file comes back relative to CurrentFolder,
// several as a NameList.
bool ChooseInputFiles(const Shell &shell, unsigned choice, std::string *result, const char *title, WindowId owner);
// The NameList of a multiple choice: the dialog's folder, then the names.
std::string MultipleChoiceList(const char *folder, const char *names, const std::string &currentFolder);
