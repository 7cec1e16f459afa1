/*
 * Builds OzmAna's command from the text after the program name. A /#HANDLE word sets the window,
 * and exactly one parsed file makes the command valid.
 */
#include "tools/ozmana/core/analyser_command_line.h"

#include "tools/common/command_tail_words.h"
#include "tools/common/tool_window.h"

AnalyserCommand ParseAnalyserCommand(const std::string &commandTail) {
    AnalyserCommand command;
    for (const std::string &word : SplitCommandTail(commandTail)) ParseToolWindowSwitch(word, &command.window);
    // The files are read as OzmInfo reads them.
    std::vector<InfoFile> files = ParseInfoArguments(commandTail);
    command.valid = files.size() == 1;
    if (command.valid) command.file = files[0];
    return command;
}
