// The scheduler's command line: an optional list file, /D to work on it as
// the default list (loaded if it exists, saved when the scheduler closes), and
// the shell's /#HANDLE, which the scheduler does not need.
#pragma once

#include <string>

struct SchedulerArguments {
    std::string listFile;
    bool defaultList = false;  // /D
};

// The text after the program's name, names with blanks in double quotes.
SchedulerArguments ParseSchedulerArguments(const std::string &commandTail);
