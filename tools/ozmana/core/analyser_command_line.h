// OzmAna's command line as the shell writes it: the file, "NAME" or, for a
// video inside a self-playing program, "NAME|OFFSET"; and /#HANDLE, the
// window its failures are shown over, as the tools take it.
#pragma once

#include <cstdint>
#include <string>

#include "tools/ozminfo/info_arguments.h"

struct AnalyserCommand {
    bool valid = false;  // exactly one file named
    InfoFile file;
    uintptr_t window = 0;  // 0: none named
};

// The text after the program's name.
AnalyserCommand ParseAnalyserCommand(const std::string &commandTail);
