#pragma once
// The video-to-executable compiler "OZM2EXE": joins a player stub with the
// play list's videos and the player switches through OZM2EXE.EXE.
#include <string>
#include <vector>

#include "shell/dialogs/compiler_ids.h"
#include "shell/dialogs/dialog_host.h"
#include "shell/main/shell_state.h"

enum CompilerTarget { TARGET_WIN32 = 0, TARGET_WIN16 = 1, TARGET_DOS = 2 };

struct CompilerDialog {
    Shell *shell = nullptr;
    WindowId player = 0;   // the player dialog that opened the compiler
    std::string playList;  // as the player dialog has it, offsets included
    std::string input;     // the play list without offsets
    std::string output;    // the executable, or the output folder in batch mode
    std::string switches;  // enclosed in double quotes
    bool overwrite = false;
    int target = TARGET_WIN32;
    bool quarv = true;
    bool batch = false;
};

extern const DialogProcedureTable kCompilerDialog;

// The player stub's name for the target and kind.
const char *PlayerStub(int target, bool quarv);
void LoadCompilerControls(const CompilerDialog &dialog, const DialogControls &controls);
// Reads the boxes back into the record.
void ReadCompilerControls(CompilerDialog *dialog, const DialogControls &controls);
std::string CompilerCommand(const CompilerDialog &dialog);
// The batch jobs, without the leading "cd".
std::vector<std::string> CompilerJobs(const CompilerDialog &dialog);
// "List..." starts the stub with /? so that it lists its own switches.
std::string StubListCommand(const CompilerDialog &dialog, WindowId compiler);

// Opened by "Make &EXE" of a player dialog.
void OpenCompiler(Shell *shell, WindowId player, const std::string &playList, const std::string &switches, bool quarv);

// The overwrite flag and target live while the program runs; a fresh start
// forgets them.
void ForgetCompilerChoices();

extern const char kCompilerBatchQuestion[];
