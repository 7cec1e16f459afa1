/*
 * Reads the command tail word by word: /D or /d sets defaultList, words starting with /# are
 * skipped, and the first other word becomes the list file, later ones being ignored.
 */
#include "tools/ozmbatch/scheduler_arguments.h"

#include "tools/common/command_tail_words.h"

SchedulerArguments ParseSchedulerArguments(const std::string &commandTail) {
    SchedulerArguments arguments;
    for (const std::string &word : SplitCommandTail(commandTail)) {
        if (word == "/D" || word == "/d")
            arguments.defaultList = true;
        else if (word.size() >= 2 && word[0] == '/' && word[1] == '#')
            continue;
        else if (arguments.listFile.empty())
            arguments.listFile = word;
    }
    return arguments;
}
